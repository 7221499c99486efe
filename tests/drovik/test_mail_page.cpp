// The "Почта" page on the real window over a scripted POP3 server.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include "datastore/scramble.h"
#include "monitor_fixture.h"
#include "platform/linux/linux_pop3.h"
#include "support/dovecot.h"
#include "support/wait.h"

using namespace datastore;
using platform::Answer;
using platform::Pop3Reply;

namespace {

Pop3Reply ok(const char *text = "", std::vector<QByteArray> lines = {}) { return {true, text, std::move(lines)}; }
Pop3Reply err(const char *text) { return {false, text, {}}; }

class MailPage : public Monitor {
protected:
    void extra(DataSet &d) override
    {
        pop3_server(d.providers).assign(QStringLiteral("pop.home.ru"));
        pop3_user(d.providers).assign(QStringLiteral("me"));
        pop3_password(d.providers).assign_bytes(scramble("secret", "947", ScrambleDirection::Forward));
        mail_address(d.providers).assign(QStringLiteral("me@home.ru"));
        d.settings.pop3_port.assign(QStringLiteral("110"));
        d.settings.mail_via_lan = 1;
    }
    // A server holding three messages: to someone else, from a list (Sender unlike From), and
    // one to the user.
    void three_messages()
    {
        fakes.pop3.replies = {ok("ready"), ok("", {"USER"}), ok(), ok(), ok("3 5000"), ok("", {"1 a", "2 b", "3 c"}),
                              ok("", {"From: x@spam.ru", "To: other@home.ru", "Subject: =?utf-8?B?0KHQv9Cw0Lw=?="}),
                              ok("1 2048"),
                              ok("", {"From: Ivan <ivan@mail.ru>", "Sender: list@lists.ru", "To: Me@Home.ru"}),
                              ok("2 1000"), ok("", {"From: ivan@mail.ru", "To: me@home.ru", "Subject: <b>hi</b>"}),
                              ok("3 0"), ok("bye")};
    }
    QString cell(int r, int c) { return form->MailLV->item(r, c)->text(); }
    bool ticked(int r) { return form->MailLV->item(r, 0)->checkState() == Qt::Checked; }
};

} // namespace

TEST_F(MailPage, ListsTheMailboxWithItsTicks)
{
    three_messages();
    form->suiButton16->click();
    ASSERT_EQ(form->MailLV->rowCount(), 3);
    EXPECT_EQ(fakes.pop3.sent.front(), QByteArray("CAPA"));
    EXPECT_EQ(fakes.pop3.sent[2], QByteArray("PASS secret"));
    EXPECT_EQ(fakes.pop3.endpoints[0].host, QStringLiteral("pop.home.ru"));
    EXPECT_EQ(fakes.pop3.endpoints[0].timeout_ms, 36000);
    EXPECT_TRUE(ticked(0)) << "to someone else";
    EXPECT_TRUE(ticked(1)) << "a Sender unlike its From";
    EXPECT_FALSE(ticked(2));
    EXPECT_EQ(cell(0, 3), QStringLiteral("Спам"));
    EXPECT_EQ(cell(0, 4), QStringLiteral("2.000"));
    EXPECT_EQ(cell(1, 1), QStringLiteral("ivan@mail.ru<< Ivan"));
    EXPECT_EQ(cell(1, 2), QStringLiteral("list@lists.ru"));
    EXPECT_EQ(cell(2, 3), QStringLiteral("<b>hi</b>")) << "shown as text";
    EXPECT_EQ(cell(2, 4), QStringLiteral("0"));
    EXPECT_EQ(form->Label61->text(), QStringLiteral("Проверка почты: обработка закончена."));
    EXPECT_EQ(form->mail_status, QStringLiteral("\rСообщений на сервере: 3"));
    ASSERT_EQ(fakes.dialogs.messages.size(), 1u);
    EXPECT_EQ(fakes.dialogs.messages[0].text, QStringLiteral("Сообщений на сервере: 3"));
    EXPECT_EQ(form->PageControl1->currentWidget(), form->suiTabSheet5);

    // The balloons are on: the count goes there, not into a box.
    three_messages();
    form->suiButton16->click();
    EXPECT_EQ(fakes.dialogs.messages.size(), 1u);
}

TEST_F(MailPage, DeletesOnlyWhatIsStillWhereItWasListed)
{
    three_messages();
    form->suiButton16->click();
    form->MailLV->item(1, 0)->setCheckState(Qt::Unchecked);
    form->MailLV->item(2, 0)->setCheckState(Qt::Checked);
    // Since the listing message 1 went and another came: 3 is now someone else.
    fakes.pop3.replies = {ok(), ok(), ok(), ok(), ok("3 5000"), ok("", {"1 a", "2 b", "3 d"}), ok(), ok("bye"),
                          ok(), ok(), ok(), ok(), ok("0 0"), ok("bye")};
    fakes.pop3.sent.clear();
    fakes.dialogs.answers = {Answer::Yes};
    form->suiButton17->click();
    EXPECT_EQ(fakes.dialogs.messages.back().text, QStringLiteral("Восстановить сообщения будет невозможно. Продолжить?"));
    const std::vector<QByteArray> deletion(fakes.pop3.sent.begin(), fakes.pop3.sent.begin() + 7);
    EXPECT_EQ(deletion, (std::vector<QByteArray>{"CAPA", "USER me", "PASS secret", "STAT", "UIDL", "DELE 1", "QUIT"}));
    EXPECT_EQ(form->Label61->text(),
              QStringLiteral("Проверка почты: новых писем на сервере нет\nНе удалены письма, которые сдвинулись после проверки: 1"));

    // An empty mailbox: the delete button does nothing.
    const std::size_t boxes = fakes.dialogs.messages.size();
    form->suiButton17->click();
    EXPECT_EQ(fakes.dialogs.messages.size(), boxes);
}

TEST_F(MailPage, FailuresAreSaidOnThePage)
{
    fakes.pop3.replies = {ok(), ok(), ok(), err("[AUTH] Authentication failed."), ok()};
    form->suiButton16->click();
    EXPECT_EQ(form->Label61->text(),
              QStringLiteral("Проверка почты: ошибка соединения с сервером!\n[AUTH] Authentication failed."));
    EXPECT_EQ(form->mail_status, QStringLiteral("\rОшибка проверки почты!"));

    form->settings().pop3_port.assign(QStringLiteral("11o"));
    const std::size_t runs = fakes.pop3.endpoints.size();
    form->suiButton16->click();
    EXPECT_EQ(fakes.pop3.endpoints.size(), runs) << "no connection";
    EXPECT_TRUE(form->Label61->text().contains(QStringLiteral("11o")));

    form->settings().pop3_port.assign(QStringLiteral("995"));
    fakes.pop3.connect_error = QStringLiteral("refused");
    form->suiButton16->click();
    EXPECT_EQ(fakes.pop3.endpoints.back().security, platform::Pop3Security::Implicit);
}

TEST_F(MailPage, ThePasswordBoxShowsStarsAndKeepsAMask)
{
    form->TabSheet5Show();
    EXPECT_EQ(form->fsEdit3->text(), QStringLiteral("******"));
    form->fsEdit3->setText(QStringLiteral("new*pass"));
    form->fsBitBtn11Click();
    EXPECT_EQ(pop3_password(form->data().providers).bytes(), scramble("secret", "947", ScrambleDirection::Forward));
    form->fsEdit3->setText(QStringLiteral("пароль"));
    form->Address->setText(QStringLiteral("Me@Home.RU"));
    form->fsBitBtn11Click();
    EXPECT_EQ(form->fsEdit3->text(), QStringLiteral("******"));
    EXPECT_EQ(scramble(pop3_password(form->data().providers).bytes(), "947", ScrambleDirection::Backward),
              to_cp1251(QStringLiteral("пароль")));
    EXPECT_EQ(mail_address(form->data().providers).text(), QStringLiteral("me@home.ru"));
}

TEST_F(MailPage, TheSessionChecksAtTwoSecondsAndClearsThePageAtItsEnd)
{
    form->settings().mail_check = 1;
    form->settings().mail_via_lan = 0;
    three_messages();
    connect_line();
    tick(); // 2 s into the session after the provider check
    EXPECT_EQ(fakes.pop3.endpoints.size(), 1u);
    EXPECT_TRUE(form->mail->isActive());
    EXPECT_EQ(form->MailLV->rowCount(), 3);
    fakes.dialup.connections.clear();
    tick();
    EXPECT_FALSE(form->mail->isActive());
    EXPECT_EQ(form->MailLV->rowCount(), 0);
    EXPECT_EQ(form->Label61->text(), QStringLiteral("Проверка почты: неактивна"));
    EXPECT_TRUE(form->mail_status.isEmpty());
}

// A user's mailbox on a real server: listed with the right ticks over TLS, and only the ticked
// message deleted.
namespace {

// The window over the real client, its mail settings those of the private server's mailbox.
class RealMail : public FormTest {
protected:
    TForm1 &start_on(const PrivateDovecot &server, platform::Pop3Client &client, const QString &host)
    {
        auto data = make_data_set();
        pop3_server(data->providers).assign(host);
        pop3_user(data->providers).assign(QStringLiteral("user"));
        pop3_password(data->providers).assign_bytes(scramble("secret", "947", ScrambleDirection::Forward));
        mail_address(data->providers).assign(QStringLiteral("user@localhost"));
        data->settings.pop3_port.assign(QString::number(server.port()));
        data->settings.mail_via_lan = 1;
        EXPECT_TRUE(save_all(*data, folder()).empty());
        form = std::make_unique<TForm1>(fakes.services({.pop3 = &client}), folder());
        form->Timer1->stop();
        return *form;
    }
};

} // namespace

TEST_F(RealMail, AMailboxOnARealServerIsListedAndCleaned)
{
    PrivateDovecot server;
    ASSERT_TRUE(server.ok());
    server.deliver("From: Ivan <ivan@mail.ru>\r\nTo: user@localhost\r\nSubject: mine\r\n\r\nbody\r\n");
    server.deliver("From: x@spam.ru\r\nTo: other@spam.ru\r\nSubject: junk\r\n\r\nbody\r\n");
    platform::LinuxPop3Client client(server.trust_root());
    TForm1 &f = start_on(server, client, QStringLiteral("127.0.0.1"));
    const auto finished = [&] { return f.Label61->text() == QStringLiteral("Проверка почты: обработка закончена."); };

    f.suiButton16->click();
    ASSERT_TRUE(wait_until(finished, 20000)) << f.Label61->text().toStdString();
    ASSERT_EQ(f.MailLV->rowCount(), 2);
    EXPECT_EQ(f.MailLV->item(0, 0)->checkState(), Qt::Unchecked);
    EXPECT_EQ(f.MailLV->item(1, 0)->checkState(), Qt::Checked);
    EXPECT_EQ(f.MailLV->item(1, 3)->text(), QStringLiteral("junk"));

    fakes.dialogs.answers = {Answer::Yes};
    f.suiButton17->click();
    ASSERT_TRUE(wait_until([&] { return finished() && f.MailLV->rowCount() == 1; }, 20000))
        << f.Label61->text().toStdString();
    EXPECT_EQ(f.MailLV->item(0, 3)->text(), QStringLiteral("mine"));
    EXPECT_EQ(server.messages(), 1);
}

TEST_F(RealMail, ABigMailboxIsListedWholeAndHalfOfItDeleted)
{
    PrivateDovecot server;
    ASSERT_TRUE(server.ok());
    for (int i = 1; i <= 300; ++i)
        server.deliver("From: a@b.ru\r\nTo: user@localhost\r\nSubject: " + QByteArray::number(i) + "\r\n\r\nx\r\n");
    platform::LinuxPop3Client client(server.trust_root());
    TForm1 &f = start_on(server, client, QStringLiteral("localhost"));
    const auto listed = [&](int rows) {
        return wait_until([&] {
            return f.Label61->text() == QStringLiteral("Проверка почты: обработка закончена.") && f.MailLV->rowCount() == rows;
        }, 30000);
    };
    f.suiButton16->click();
    ASSERT_TRUE(listed(300)) << f.Label61->text().toStdString();
    for (int r = 0; r < 300; r += 2)
        f.MailLV->item(r, 0)->setCheckState(Qt::Checked);
    fakes.dialogs.answers = {Answer::Yes};
    f.suiButton17->click();
    ASSERT_TRUE(listed(150)) << f.Label61->text().toStdString();
    EXPECT_EQ(f.MailLV->item(0, 3)->text(), QStringLiteral("2"));
    EXPECT_EQ(server.messages(), 150);
}

TEST_F(FormTest, OneCheckAtATimeAndASessionEndStopsIt)
{
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
    auto data = make_data_set();
    provider_texts(data->providers, 1).name.assign(QStringLiteral("Дом"));
    data->providers.slot_map[0] = 1;
    pop3_server(data->providers).assign(QStringLiteral("127.0.0.1"));
    data->settings.pop3_port.assign(QString::number(silent.serverPort()));
    data->settings.mail_via_lan = 1;
    data->settings.provider_count = 1;
    ASSERT_TRUE(save_all(*data, folder()).empty());
    QTemporaryDir root;
    platform::LinuxPop3Client client(root.path().toStdString());
    TForm1 &f = *(form = std::make_unique<TForm1>(fakes.services({.pop3 = &client}), folder()));
    f.Timer1->stop();
    fakes.dialup.entries = {QStringLiteral("Дом")};
    fakes.dialup.connections = {{QStringLiteral("Дом"), 3}};
    fakes.dialup.stats[3] = {100, 50, 57600};
    f.Timer1Timer();
    ASSERT_TRUE(f.online);

    f.suiButton16->click();
    ASSERT_TRUE(wait_until([&] { return silent.hasPendingConnections(); }, 5000));
    EXPECT_TRUE(f.mail_busy());
    f.suiButton16->click(); // refused while one runs
    QTest::qWait(100);
    EXPECT_EQ(f.Label61->text(), QStringLiteral("Проверка почты: соединение с сервером... Подождите"));

    fakes.dialup.connections.clear();
    f.Timer1Timer();
    EXPECT_FALSE(f.mail_busy()) << "the session's end dropped the connection";
    EXPECT_EQ(f.Label61->text(), QStringLiteral("Проверка почты: неактивна"));
}
