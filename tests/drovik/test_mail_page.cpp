// The "Почта" page on the real window over a scripted POP3 server.
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleOptionViewItem>
#include <QTableView>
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

// These build scripted POP3 answers: a success flag, the status text, and any multi-line body. The
// fixture scripts one answer per step of a conversation: greeting, CAPA, USER, PASS, STAT, UIDL,
// then for each message its header lines and a "number size" line, and finally QUIT.
Pop3Reply ok(const char *text = "", std::vector<QByteArray> lines = {}) { return {true, text, std::move(lines)}; }
Pop3Reply err(const char *text) { return {false, text, {}}; }

// The listed messages of a window's mail page, as its table shows them.
QTableView &mail_list(const QWidget &form) { return *child<QTableView>(form, "MailLV"); }
// Row and cell reads go through the table's model, so they see what the page holds whether or not
// the window is shown.
int rows(const QWidget &form) { return mail_list(form).model()->rowCount(); }
QModelIndex at(const QWidget &form, int r, int c) { return mail_list(form).model()->index(r, c); }
QString cell(const QWidget &form, int r, int c) { return at(form, r, c).data().toString(); }
// Only Qt::Checked counts as ticked, so a partially checked state reads as unticked.
bool ticked(const QWidget &form, int r) { return at(form, r, 0).data(Qt::CheckStateRole).toInt() == Qt::Checked; }
// This ticks through the model's setData with CheckStateRole, just as the view would, but without
// clicks or a shown window.
void set_tick(const QWidget &form, int r, bool on)
{
    mail_list(form).model()->setData(at(form, r, 0), on ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
}

// The status line shows its whole text: as tall as its text needs at its width, inside its page
// and clear of every other control there.
::testing::AssertionResult shows_whole(const QLabel &label)
{
    // Each failure names its cause: too short for the wrapped text, sticking out of the page, or
    // overlapping a named control.
    const QRect box = label.geometry();
    const QWidget &page = *label.parentWidget();
    // heightForWidth gives the height word wrap needs at the label's current width. A box any
    // shorter would cut off the last lines.
    if (label.heightForWidth(box.width()) > box.height())
        return ::testing::AssertionFailure() << box.height() << " px for " << label.heightForWidth(box.width());
    if (!page.rect().contains(box))
        return ::testing::AssertionFailure() << "outside its page";
    // Only direct, visible children of the page are compared, so hidden controls may share the
    // label's area.
    for (const QWidget *other : page.findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (other != &label && other->isVisible() && other->geometry().intersects(box))
            return ::testing::AssertionFailure() << "under " << other->objectName().toStdString();
    }
    return ::testing::AssertionSuccess();
}

// This fixture drives the real window's mail page over the fake POP3 server and fake dialogs from
// Monitor.
class Mail : public Monitor {
protected:
    // The provider's POP3 server, user, password and address, port 110 and mail over the network
    // card are set, so a check can start without a dial-up session. FailuresAreSaidOnThePage shows
    // that without the network card and without a session no check connects.
    void extra(DataSet &d) override
    {
        pop3_server(d.providers).assign(QStringLiteral("pop.home.ru"));
        pop3_user(d.providers).assign(QStringLiteral("me"));
        // The password is stored scrambled with the key "947". The tests expect the client to send
        // "PASS secret", so it is unscrambled before sending.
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
    // The fake server answers on later turns of the event loop: waits until it has said all.
    void settle() { ASSERT_TRUE(wait_until([&] { return !form->mail_page().mail_busy(); }, 5000)); }
    void check()
    {
        // suiButton16 is the page's check button. Clicking it only starts the conversation, so
        // settle must follow before any result is read.
        child<QPushButton>(*form, "suiButton16")->click();
        settle();
    }
    int rows() { return ::rows(*form); }
    QString cell(int r, int c) { return ::cell(*form, r, c); }
    bool ticked(int r) { return ::ticked(*form, r); }
    // These are the texts of every message box the fake dialogs recorded, in the order they were
    // raised.
    std::vector<QString> boxes()
    {
        std::vector<QString> texts;
        for (const auto &m : fakes.dialogs.messages)
            texts.push_back(m.text);
        return texts;
    }
};

// kFailed ends in a newline so that each test can append the reason, which the page is expected to
// put on the next line.
const QString kListed = QStringLiteral("Проверка почты: обработка закончена.");
const QString kFailed = QStringLiteral("Проверка почты: ошибка соединения с сервером!\n");

} // namespace

TEST_F(Mail, ListsTheMailboxWithItsTicks)
{
    three_messages();
    child<QPushButton>(*form, "suiButton16")->click();
    // Right after the click no reply has been read yet, so the table is still empty. This proves
    // the check does not block the click.
    EXPECT_EQ(rows(), 0) << "the server answers later";
    settle();
    ASSERT_EQ(rows(), 3);
    // Sent commands are indexed from 0: CAPA, "USER me", then "PASS secret", the unscrambled
    // stored password.
    EXPECT_EQ(fakes.pop3.sent.front(), QByteArray("CAPA"));
    EXPECT_EQ(fakes.pop3.sent[2], QByteArray("PASS secret"));
    EXPECT_EQ(fakes.pop3.endpoints[0].host, QStringLiteral("pop.home.ru"));
    // The endpoint records what the page asked the client for: the host and a 36000 ms timeout.
    EXPECT_EQ(fakes.pop3.endpoints[0].timeout_ms, 36000);
    EXPECT_TRUE(ticked(0)) << "to someone else";
    EXPECT_TRUE(ticked(1)) << "a Sender unlike its From";
    EXPECT_FALSE(ticked(2));
    EXPECT_EQ(cell(0, 3), QStringLiteral("Спам"));
    EXPECT_EQ(cell(0, 4), QStringLiteral("2.000"));
    // Columns are To, From, Sender, Subject, Size, as the captions below confirm. The From cell
    // shows the address, then "<< ", then the display name.
    EXPECT_EQ(cell(1, 1), QStringLiteral("ivan@mail.ru<< Ivan"));
    EXPECT_EQ(cell(1, 2), QStringLiteral("list@lists.ru"));
    EXPECT_EQ(cell(2, 3), QStringLiteral("<b>hi</b>")) << "shown as text";
    EXPECT_EQ(cell(2, 4), QStringLiteral("0"));
    const QTableView &table = mail_list(*form);
    for (int c = 0; c < 5; ++c) {
        // The cast reaches QAbstractItemView's public sizeHintForColumn, which QTableView
        // overrides as protected. The call still goes to the table's own override. Each column
        // must be at least as wide as its widest content, so no text is elided.
        EXPECT_LE(static_cast<const QAbstractItemView &>(table).sizeHintForColumn(c), table.columnWidth(c))
            << "no address or subject ends in ...";
        // Each cell's tooltip repeats its full text.
        EXPECT_EQ(at(*form, 1, c).data(Qt::ToolTipRole).toString(), cell(1, c));
    }
    QStringList captions;
    for (int c = 0; c < table.model()->columnCount(); ++c)
        captions << table.model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(captions, (QStringList{QStringLiteral("Кому"), QStringLiteral("От"), QStringLiteral("Отправитель"),
                                     QStringLiteral("Тема сообщения"), QStringLiteral("Размер")}));
    EXPECT_EQ(child<QLabel>(*form, "Label61")->text(), kListed);
    // The status kept for elsewhere begins with "\r" and carries the count of messages on the
    // server.
    EXPECT_EQ(form->mail_page().mail_status(), QStringLiteral("\rСообщений на сервере: 3"));
    // This first check began with the flag down, so the count was given in a box. The flag went up
    // only after the check had started.
    EXPECT_EQ(boxes(), std::vector<QString>{QStringLiteral("Сообщений на сервере: 3")})
        << "the button raised the flag only after the check began";
    // The check also switched the tab control to suiTabSheet5, the mail page.
    EXPECT_EQ(child<QTabWidget>(*form, "PageControl1")->currentWidget(), child<QWidget>(*form, "suiTabSheet5"));

    // The balloons are on: the count goes there, not into a box.
    three_messages();
    check();
    EXPECT_EQ(fakes.dialogs.messages.size(), 1u);
}

TEST_F(Mail, AClickOnTheBoxTicksAndUnticks)
{
    three_messages();
    // The window must be shown and on the mail tab so the table has real geometry for the clicks.
    form->show();
    child<QTabWidget>(*form, "PageControl1")->setCurrentWidget(child<QWidget>(*form, "suiTabSheet5"));
    check();
    QTableView &table = mail_list(*form);
    // Where the style draws the box of the third row, the one not ticked.
    QStyleOptionViewItem box;
    box.initFrom(&table);
    box.rect = table.visualRect(at(*form, 2, 0));
    box.features = QStyleOptionViewItem::HasCheckIndicator;
    const QPoint on_box = table.style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &box, &table).center();
    ASSERT_FALSE(ticked(2));
    QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, on_box);
    EXPECT_TRUE(ticked(2));
    QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, on_box);
    EXPECT_FALSE(ticked(2));
    // Elsewhere in the row a click selects it and ticks nothing.
    QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, table.visualRect(at(*form, 2, 3)).center());
    EXPECT_FALSE(ticked(2));
    EXPECT_TRUE(table.selectionModel()->isRowSelected(2));
}

// The listing from the keyboard: entered from "Удалить с сервера отмеченное" with its first row
// selected, so the first Down goes to the second; Space on any cell of a row ticks and unticks
// that row's box; Tab and Shift+Tab leave the table, and Tab comes round to the button again.
TEST_F(Mail, TheKeyboardEntersTheListingTicksRowsAndLeavesIt)
{
    three_messages();
    form->show();
    // Key clicks need an active window for focus changes to take effect, hence the wait for
    // activation.
    QApplication::setActiveWindow(form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    check();
    QTableView &table = mail_list(*form);
    auto *remove = child<QPushButton>(*form, "suiButton17");
    // suiButton17 is the delete button. Focus starts there, as it would when the user tabs through
    // the page.
    remove->setFocus(Qt::TabFocusReason);
    QTest::keyClick(remove, Qt::Key_Tab);
    ASSERT_TRUE(table.hasFocus());
    EXPECT_EQ(table.currentIndex().row(), 0);
    EXPECT_TRUE(table.selectionModel()->isRowSelected(0)) << "the row the focus is on is marked";
    QTest::keyClick(&table, Qt::Key_Down);
    EXPECT_EQ(table.currentIndex().row(), 1);

    ASSERT_FALSE(ticked(2));
    // Space must toggle the row's tick from every column, not only from the check-box column. Each
    // column ticks and then unticks again, so row 2 ends each pass unticked.
    for (int column = 0; column < table.model()->columnCount(); ++column) {
        SCOPED_TRACE(::testing::Message() << "column " << column);
        table.setCurrentIndex(at(*form, 2, column));
        QTest::keyClick(&table, Qt::Key_Space);
        EXPECT_TRUE(ticked(2));
        QTest::keyClick(&table, Qt::Key_Space);
        EXPECT_FALSE(ticked(2));
    }
    // Rows 0 and 1 were ticked by the check, and Space on row 2 must not have touched them.
    EXPECT_TRUE(ticked(0) && ticked(1)) << "the other rows as they were";

    // Shift+Tab from the last cell of a row: the table neither keeps the focus nor scrolls.
    table.setCurrentIndex(at(*form, 2, table.model()->columnCount() - 1));
    const int scrolled = table.horizontalScrollBar()->value();
    QTest::keyClick(&table, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(remove->hasFocus());
    EXPECT_EQ(table.horizontalScrollBar()->value(), scrolled);

    QTest::keyClick(remove, Qt::Key_Tab);
    ASSERT_TRUE(table.hasFocus());
    QStringList path;
    // Tabs are pressed until focus comes back to the delete button, capped at 40 so a focus loop
    // ends the test. The path of object names is printed if the button is never reached.
    for (int press = 0; press < 40 && !remove->hasFocus(); ++press) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        path << QApplication::focusWidget()->objectName();
    }
    EXPECT_TRUE(remove->hasFocus()) << path.join(u' ').toStdString();
    // path.value(0) is the first control after the table, and an empty string if the loop never
    // ran.
    EXPECT_NE(path.value(0), QStringLiteral("MailLV")) << "the first Tab leaves the table";
}

TEST_F(Mail, TheCountBoxGoesByTheFlagAsEachCheckFoundIt)
{
    three_messages();
    // This is the check from the tray's action. It raises clock_hint_active at once, before any
    // reply, as the check before settle shows.
    form->on_check_mail_triggered();
    EXPECT_TRUE(form->session().clock_hint_active);
    settle();
    EXPECT_EQ(boxes(), std::vector<QString>{QStringLiteral("Сообщений на сервере: 3")}) << "the tray's check";

    // A deletion begun with the flag down lists afresh with the box, and raises the flag after.
    form->session().clock_hint_active = false;
    // Two conversations are scripted. The deletion finds the same ids, deletes rows 0 and 1 with
    // two DELEs and quits. A fresh listing then finds one message.
    fakes.pop3.replies = {ok(), ok(), ok(), ok(), ok("3 5000"), ok("", {"1 a", "2 b", "3 c"}), ok(), ok(), ok("bye"),
                          ok(), ok(), ok(), ok(), ok("1 10"), ok("", {"1 c"}), ok("", {"To: me@home.ru"}), ok("1 10"),
                          ok("bye")};
    // The confirmation question is answered Yes. Its text is expected among the boxes, between the
    // two counts.
    fakes.dialogs.answers = {Answer::Yes};
    child<QPushButton>(*form, "suiButton17")->click();
    settle();
    EXPECT_EQ(fakes.pop3.sent.back(), QByteArray("QUIT"));
    // The fresh listing after the deletion began with the flag down, so its count of 1 also came
    // in a box.
    EXPECT_EQ(boxes(), (std::vector<QString>{QStringLiteral("Сообщений на сервере: 3"),
                                             QStringLiteral("Восстановить сообщения будет невозможно. Продолжить?"),
                                             QStringLiteral("Сообщений на сервере: 1")}));
    EXPECT_TRUE(form->session().clock_hint_active);
}

TEST_F(Mail, DeletesOnlyWhatIsStillWhereItWasListed)
{
    three_messages();
    check();
    // After these calls rows 0 and 2, listed with ids a and c, are ticked.
    set_tick(*form, 1, false);
    set_tick(*form, 2, true);
    // Since the listing message 1 went and another came: 3 is now someone else.
    fakes.pop3.replies = {ok(), ok(), ok(), ok(), ok("3 5000"), ok("", {"1 a", "2 b", "3 d"}), ok(), ok("bye"),
                          ok(), ok(), ok(), ok(), ok("0 0"), ok("bye")};
    fakes.pop3.sent.clear();
    fakes.dialogs.answers = {Answer::Yes};
    child<QPushButton>(*form, "suiButton17")->click();
    // The confirmation is asked as soon as the button is clicked, before any reply is read.
    EXPECT_EQ(fakes.dialogs.messages.back().text, QStringLiteral("Восстановить сообщения будет невозможно. Продолжить?"));
    settle();
    // The first seven commands are the whole deletion conversation. Commands of the relisting
    // follow them.
    const std::vector<QByteArray> deletion(fakes.pop3.sent.begin(), fakes.pop3.sent.begin() + 7);
    EXPECT_EQ(deletion, (std::vector<QByteArray>{"CAPA", "USER me", "PASS secret", "STAT", "UIDL", "DELE 1", "QUIT"}));
    EXPECT_EQ(child<QLabel>(*form, "Label61")->text(),
              QStringLiteral("Проверка почты: новых писем на сервере нет\nНе удалены письма, которые сдвинулись после проверки: 1"));

    // An empty mailbox: the delete button does nothing.
    const std::size_t shown = fakes.dialogs.messages.size();
    child<QPushButton>(*form, "suiButton17")->click();
    EXPECT_EQ(fakes.dialogs.messages.size(), shown);
}

TEST_F(Mail, ADeletionWithoutFreshIdsDeletesNothingAndSaysWhy)
{
    three_messages();
    check();
    // Listed with ids, and now the server refuses UIDL: messages 1 and 2 may be others by now.
    fakes.pop3.replies = {ok(), ok(), ok(), ok(), ok("3 5000"), err("unknown command"), ok("bye")};
    fakes.pop3.sent.clear();
    fakes.dialogs.answers = {Answer::Yes};
    child<QPushButton>(*form, "suiButton17")->click();
    settle();
    EXPECT_EQ(fakes.pop3.sent, (std::vector<QByteArray>{"CAPA", "USER me", "PASS secret", "STAT", "UIDL", "QUIT"}));
    EXPECT_EQ(child<QLabel>(*form, "Label61")->text(),
              QStringLiteral("Проверка почты: ничего не удалено - сервер не сообщил идентификаторы писем (UIDL), а без "
                             "них нельзя убедиться, что удаляются те же письма, что в списке."));
    // Nothing was deleted and the rows and ticks stay as listed, so the user can try again.
    EXPECT_EQ(rows(), 3) << "the listing stays for another try";
    EXPECT_TRUE(ticked(0));
}

TEST_F(Mail, AServerWithoutIdsDeletesByNumberAndThePageSaysSo)
{
    // When the server gives no ids, the page adds a note that ticked messages will be deleted by
    // number if their count is unchanged.
    const QString numbered = kListed + QStringLiteral("\nСервер не сообщает идентификаторы писем (UIDL): отмеченные "
                                                      "письма будут удалены по их номерам, если число писем не изменится.");
    // STAT says 2 messages and UIDL is refused. The first is to someone else and so is ticked.
    fakes.pop3.replies = {ok("ready"), ok("", {"USER"}), ok(), ok(), ok("2 200"), err("unknown command"),
                          ok("", {"To: other@home.ru"}), ok("1 100"), ok("", {"To: me@home.ru"}), ok("2 100"), ok("bye")};
    check();
    ASSERT_EQ(rows(), 2);
    EXPECT_EQ(child<QLabel>(*form, "Label61")->text(), numbered);
    EXPECT_TRUE(ticked(0));

    // STAT again says 2 messages, matching the listing, so deletion by number sends DELE 1. A
    // relisting without ids follows and finds 1 message.
    fakes.pop3.replies = {ok(), ok(), ok(), ok(), ok("2 200"), err("unknown command"), ok(), ok("bye"),
                          ok(), ok(), ok(), ok(), ok("1 100"), err("unknown command"), ok("", {"To: me@home.ru"}),
                          ok("1 100"), ok("bye")};
    fakes.pop3.sent.clear();
    fakes.dialogs.answers = {Answer::Yes};
    child<QPushButton>(*form, "suiButton17")->click();
    settle();
    const std::vector<QByteArray> deletion(fakes.pop3.sent.begin(), fakes.pop3.sent.begin() + 7);
    EXPECT_EQ(deletion, (std::vector<QByteArray>{"CAPA", "USER me", "PASS secret", "STAT", "UIDL", "DELE 1", "QUIT"}));
    EXPECT_EQ(rows(), 1);
    // The note about missing ids is repeated after the relisting, since it still holds.
    EXPECT_EQ(child<QLabel>(*form, "Label61")->text(), numbered);
}

TEST_F(Mail, ANoteOnSkippedDeletionsEndsWithItsConversation)
{
    three_messages();
    check();
    // Message 1 moved; the listing after the deletion is refused.
    fakes.pop3.replies = {ok(), ok(), ok(), ok(), ok("3 5000"), ok("", {"1 x", "2 b", "3 c"}), ok(), ok("bye"),
                          err("[IN-USE] mailbox locked")};
    fakes.dialogs.answers = {Answer::Yes};
    child<QPushButton>(*form, "suiButton17")->click();
    settle();
    // The page shows the refusal of the relisting, followed by the note that one message was not
    // deleted because it had moved.
    EXPECT_EQ(child<QLabel>(*form, "Label61")->text(), kFailed + QStringLiteral("Сервер отказался начать сеанс. Ответ сервера: [IN-USE] "
                                                              "mailbox locked\nНе удалены письма, которые сдвинулись "
                                                              "после проверки: 1"));

    three_messages();
    check();
    // A later successful check shows only its own result. The skipped-deletion note belonged to
    // the conversation that produced it.
    EXPECT_EQ(child<QLabel>(*form, "Label61")->text(), kListed) << "the note went with its conversation";
}

TEST_F(Mail, AFailedCheckClearsTheListing)
{
    three_messages();
    check();
    ASSERT_EQ(rows(), 3);
    // The connect error is given in lower case, and the page shows it with a capital first letter
    // after kFailed.
    fakes.pop3.connect_error = QStringLiteral("сервер «pop.home.ru» не найден");
    check();
    EXPECT_EQ(child<QLabel>(*form, "Label61")->text(), kFailed + QStringLiteral("Сервер «pop.home.ru» не найден"));
    // A failed check clears the old listing, so stale rows can't be ticked and deleted.
    EXPECT_EQ(rows(), 0);

    // Nothing left to delete: no question, no connection.
    const std::size_t runs = fakes.pop3.endpoints.size();
    fakes.dialogs.answers = {Answer::Yes};
    child<QPushButton>(*form, "suiButton17")->click();
    settle();
    // The one recorded box is the count from the first check. The delete button added no question
    // and started no conversation.
    EXPECT_EQ(fakes.dialogs.messages.size(), 1u);
    EXPECT_EQ(fakes.pop3.endpoints.size(), runs);
}

TEST_F(Mail, AListingCutShortLeavesNoRowsBehind)
{
    // Messages 1 and 2 are read, and then the headers of message 3 are refused. The failure is
    // reported with the command name before the server's text.
    fakes.pop3.replies = {ok("ready"), ok("", {"USER"}), ok(), ok(), ok("3 5000"), ok("", {"1 a", "2 b", "3 c"}),
                          ok("", {"To: x@y.ru"}), ok("1 10"), ok("", {"To: x@y.ru"}), ok("2 10"),
                          err("message 3 is gone"), ok("bye")};
    check();
    EXPECT_EQ(child<QLabel>(*form, "Label61")->text(), kFailed + QStringLiteral("TOP: message 3 is gone"));
    // The two rows already read are dropped with the failure.
    EXPECT_EQ(rows(), 0);
    three_messages();
    check();
    // A full check afterwards shows exactly the three new messages, with nothing from the cut
    // listing left before them.
    ASSERT_EQ(rows(), 3) << "two rows of the cut listing carried over";
    EXPECT_EQ(cell(0, 3), QStringLiteral("Спам"));
}

TEST_F(Mail, FailuresAreSaidOnThePage)
{
    // The answers are greeting, CAPA and USER, then PASS is refused. The last answer serves the
    // QUIT that follows.
    fakes.pop3.replies = {ok(), ok(), ok(), err("[AUTH] Authentication failed."), ok()};
    check();
    EXPECT_EQ(child<QLabel>(*form, "Label61")->text(), kFailed + QStringLiteral("Сервер не принял имя пользователя или пароль. Ответ "
                                                              "сервера: [AUTH] Authentication failed."));
    EXPECT_EQ(form->mail_page().mail_status(), QStringLiteral("\rОшибка проверки почты!"));

    // A server's refusal of 64 KB: the page says its own words and only the start of the server's.
    const QByteArray wordy = QByteArray("wordy ").repeated(64 * 1024 / 6);
    fakes.pop3.replies = {ok(), ok(), ok(), {false, wordy, {}}, ok()};
    check();
    const QString refused = child<QLabel>(*form, "Label61")->text();
    EXPECT_TRUE(refused.startsWith(kFailed + QStringLiteral("Сервер не принял имя пользователя или пароль. Ответ "
                                                           "сервера: wordy wordy")))
        << refused.left(200).toStdString();
    EXPECT_LT(refused.size(), 1000);

    // A port that is not a number must stop the check before any connection, and the page must
    // quote the bad value.
    form->settings().pop3_port.assign(QStringLiteral("11o"));
    const std::size_t runs = fakes.pop3.endpoints.size();
    check();
    EXPECT_EQ(fakes.pop3.endpoints.size(), runs) << "no connection";
    EXPECT_TRUE(child<QLabel>(*form, "Label61")->text().contains(QStringLiteral("11o")));

    form->settings().pop3_port.assign(QStringLiteral("995"));
    fakes.pop3.connect_error = QStringLiteral("refused");
    check();
    // Port 995 asks for implicit TLS from the start of the connection, even though this connection
    // is refused.
    EXPECT_EQ(fakes.pop3.endpoints.back().security, platform::Pop3Security::Implicit);

    // Neither a session nor the network card: nothing to check through, and the page says so.
    form->settings().mail_via_lan = 0;
    const std::size_t before = fakes.pop3.endpoints.size();
    check();
    EXPECT_EQ(fakes.pop3.endpoints.size(), before);
    EXPECT_EQ(child<QLabel>(*form, "Label61")->text(), QStringLiteral("Проверка почты: нет связи - модем не подключен, а \"Соединение через "
                                                    "сетевую карту\" не отмечено."));
}

TEST_F(Mail, TheStatusIsShownWholeAtAnyTypeSize)
{
    form->show();
    child<QTabWidget>(*form, "PageControl1")->setCurrentWidget(child<QWidget>(*form, "suiTabSheet5"));
    // A long connect error, so the label must wrap over several lines.
    fakes.pop3.connect_error =
        QStringLiteral("сертификат сервера не заверен известным удостоверяющим центром: выдан для «mail.example.org», "
                       "заверен «Example Intermediate Certification Authority G2»");
    // At each font size the label must fit its text. The wait gives the layout up to 2000 ms to
    // catch up after the font change.
    for (const double scale : {1.0, 1.5}) {
        QFont type = QApplication::font();
        type.setPointSizeF(type.pointSizeF() * scale);
        form->setFont(type);
        check();
        ASSERT_TRUE(wait_until([&] { return shows_whole(*child<QLabel>(*form, "Label61")); }, 2000)) << scale << " "
                                                                                    << shows_whole(*child<QLabel>(*form, "Label61")).message();
    }
}

TEST_F(Mail, ThePasswordBoxShowsStarsAndKeepsAMask)
{
    EXPECT_EQ(child<QLineEdit>(*form, "fsEdit3")->echoMode(), QLineEdit::Password) << "never shown while typed";
    // The box shows six stars whatever the stored password is.
    form->mail_page().on_page_shown();
    EXPECT_EQ(child<QLineEdit>(*form, "fsEdit3")->text(), QStringLiteral("******"));
    child<QLineEdit>(*form, "fsEdit3")->setText(QStringLiteral("new*pass"));
    // Saving with this text, which contains a star, must leave the stored password as it was.
    form->mail_page().on_save_settings_clicked();
    EXPECT_EQ(pop3_password(form->data().providers).bytes(), scramble("secret", "947", ScrambleDirection::Forward));
    child<QLineEdit>(*form, "fsEdit3")->setText(QStringLiteral("пароль"));
    child<QLineEdit>(*form, "Address")->setText(QStringLiteral("Me@Home.RU"));
    form->mail_page().on_save_settings_clicked();
    EXPECT_EQ(child<QLineEdit>(*form, "fsEdit3")->text(), QStringLiteral("******"));
    // A real new password is stored as its cp1251 bytes, scrambled with the same key, and the box
    // goes back to stars.
    EXPECT_EQ(scramble(pop3_password(form->data().providers).bytes(), "947", ScrambleDirection::Backward),
              to_cp1251(QStringLiteral("пароль")));
    // The mail address is saved in lower case.
    EXPECT_EQ(mail_address(form->data().providers).text(), QStringLiteral("me@home.ru"));
}

TEST_F(Mail, TheSessionChecksAtTwoSecondsAndClearsThePageAtItsEnd)
{
    // Automatic checks are on and the network card is off, so a check can only run inside the
    // dial-up session.
    form->settings().mail_check = 1;
    form->settings().mail_via_lan = 0;
    three_messages();
    connect_line();
    // One tick after connect_line is 2 s into the session, and that is when the first check must
    // start.
    tick(); // 2 s into the session after the provider check
    EXPECT_EQ(fakes.pop3.endpoints.size(), 1u);
    EXPECT_TRUE(child<QTimer>(*form, "mail")->isActive());
    settle();
    EXPECT_EQ(rows(), 3);
    // Dropping the connection ends the session on the next tick. That stops the "mail" timer,
    // clears the rows, marks the page inactive and empties the status.
    fakes.dialup.connections.clear();
    tick();
    EXPECT_FALSE(child<QTimer>(*form, "mail")->isActive());
    EXPECT_EQ(rows(), 0);
    EXPECT_EQ(child<QLabel>(*form, "Label61")->text(), QStringLiteral("Проверка почты: неактивна"));
    EXPECT_TRUE(form->mail_page().mail_status().isEmpty());
}

// A user's mailbox on a real server: listed with the right ticks over TLS, and only the ticked
// message deleted.
namespace {

// The window over the real client, its mail settings those of the private server's mailbox.
class RealMail : public FormTest {
protected:
    // This saves a data set pointed at the private server's port into the test folder, then builds
    // a new window over the given client. Any earlier window in form is replaced. Timer1 is
    // stopped, so nothing but the test drives the window.
    MainWindow &start_on(const PrivateDovecot &server, platform::Pop3Client &client, const QString &host)
    {
        auto data = make_data_set();
        pop3_server(data->providers).assign(host);
        pop3_user(data->providers).assign(QStringLiteral("user"));
        pop3_password(data->providers).assign_bytes(scramble("secret", "947", ScrambleDirection::Forward));
        mail_address(data->providers).assign(QStringLiteral("user@localhost"));
        data->settings.pop3_port.assign(QString::number(server.port()));
        data->settings.mail_via_lan = 1;
        EXPECT_TRUE(save_all(*data, folder()).empty());
        form = std::make_unique<MainWindow>(fakes.services({.pop3 = &client}), folder());
        child<QTimer>(*form, "Timer1")->stop();
        return *form;
    }
};

} // namespace

TEST_F(RealMail, AMailboxOnARealServerIsListedAndCleaned)
{
    // These tests run only where a private Dovecot server can be started, and are skipped with its
    // reason otherwise.
    if (!PrivateDovecot::why_not().empty())
        GTEST_SKIP() << PrivateDovecot::why_not();
    PrivateDovecot server;
    ASSERT_TRUE(server.ok());
    server.deliver("From: Ivan <ivan@mail.ru>\r\nTo: user@localhost\r\nSubject: mine\r\n\r\nbody\r\n");
    server.deliver("From: x@spam.ru\r\nTo: other@spam.ru\r\nSubject: junk\r\n\r\nbody\r\n");
    platform::LinuxPop3Client client(server.trust_root());
    MainWindow &f = start_on(server, client, QStringLiteral("127.0.0.1"));
    // The finished text is the only sign that a real check is done. The rows are read after it.
    const auto finished = [&] { return child<QLabel>(f, "Label61")->text() == QStringLiteral("Проверка почты: обработка закончена."); };

    child<QPushButton>(f, "suiButton16")->click();
    ASSERT_TRUE(wait_until(finished, 20000)) << child<QLabel>(f, "Label61")->text().toStdString();
    ASSERT_EQ(rows(f), 2);
    EXPECT_FALSE(ticked(f, 0));
    // The second message is to someone else, so it is listed ticked, while the user's own is not.
    EXPECT_TRUE(ticked(f, 1));
    EXPECT_EQ(cell(f, 1, 3), QStringLiteral("junk"));

    fakes.dialogs.answers = {Answer::Yes};
    child<QPushButton>(f, "suiButton17")->click();
    // Both conditions are needed, since the label's finished text also stood before the deletion's
    // relisting.
    ASSERT_TRUE(wait_until([&] { return finished() && rows(f) == 1; }, 20000))
        << child<QLabel>(f, "Label61")->text().toStdString();
    EXPECT_EQ(cell(f, 0, 3), QStringLiteral("mine"));
    EXPECT_EQ(server.messages(), 1);
}

TEST_F(RealMail, RefusalsAreSaidInRussianWithTheServersWords)
{
    if (!PrivateDovecot::why_not().empty())
        GTEST_SKIP() << PrivateDovecot::why_not();
    PrivateDovecot server;
    ASSERT_TRUE(server.ok());
    QTemporaryDir elsewhere;
    // The client trusts only an empty folder of roots, so the server's certificate fails
    // verification, and the page quotes who it was issued to and by.
    platform::LinuxPop3Client stranger(elsewhere.path().toStdString()); // trusts no authority
    MainWindow &f = start_on(server, stranger, QStringLiteral("localhost"));
    child<QPushButton>(f, "suiButton16")->click();
    ASSERT_TRUE(wait_until([&] { return !f.mail_page().mail_busy(); }, 20000));
    EXPECT_EQ(child<QLabel>(f, "Label61")->text(), QStringLiteral("Проверка почты: ошибка соединения с сервером!\nСертификат сервера не "
                                                "заверен известным удостоверяющим центром (возможно, самоподписанный): "
                                                "выдан для «localhost», заверен «Velmora test authority»"));

    platform::LinuxPop3Client client(server.trust_root());
    MainWindow &g = start_on(server, client, QStringLiteral("localhost"));
    // The wrong password is stored after the window is built, and the check reads it from the
    // window's data.
    pop3_password(g.data().providers).assign_bytes(scramble("wrong", "947", ScrambleDirection::Forward));
    child<QPushButton>(g, "suiButton16")->click();
    ASSERT_TRUE(wait_until([&] { return !g.mail_page().mail_busy(); }, 20000));
    EXPECT_EQ(child<QLabel>(g, "Label61")->text(), QStringLiteral("Проверка почты: ошибка соединения с сервером!\nСервер не принял имя "
                                                "пользователя или пароль. Ответ сервера: [AUTH] Authentication failed."));
}

TEST_F(RealMail, ABigMailboxIsListedWholeAndHalfOfItDeleted)
{
    if (!PrivateDovecot::why_not().empty())
        GTEST_SKIP() << PrivateDovecot::why_not();
    PrivateDovecot server;
    ASSERT_TRUE(server.ok());
    // There are 300 messages, each with its number as the subject.
    for (int i = 1; i <= 300; ++i)
        server.deliver("From: a@b.ru\r\nTo: user@localhost\r\nSubject: " + QByteArray::number(i) + "\r\n\r\nx\r\n");
    platform::LinuxPop3Client client(server.trust_root());
    MainWindow &f = start_on(server, client, QStringLiteral("localhost"));
    const auto listed = [&](int rows) {
        return wait_until([&] {
            return child<QLabel>(f, "Label61")->text() == QStringLiteral("Проверка почты: обработка закончена.") && ::rows(f) == rows;
        }, 30000);
    };
    child<QPushButton>(f, "suiButton16")->click();
    ASSERT_TRUE(listed(300)) << child<QLabel>(f, "Label61")->text().toStdString();
    // Even rows 0, 2, … 298 are ticked: 150 messages with the odd subjects 1, 3, … 299. Their
    // deletion leaves subject "2" at the top.
    for (int r = 0; r < 300; r += 2)
        set_tick(f, r, true);
    fakes.dialogs.answers = {Answer::Yes};
    child<QPushButton>(f, "suiButton17")->click();
    ASSERT_TRUE(listed(150)) << child<QLabel>(f, "Label61")->text().toStdString();
    EXPECT_EQ(cell(f, 0, 3), QStringLiteral("2"));
    EXPECT_EQ(server.messages(), 150);
}

TEST_F(FormTest, OneCheckAtATimeAndASessionEndStopsIt)
{
    // This server accepts connections but never answers, so a check stays busy until something
    // stops it.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
    auto data = make_data_set();
    // A provider "Дом" in slot 0 and a matching dial-up connection with stats let one monitor tick
    // bring the session online.
    provider_texts(data->providers, 1).name.assign(QStringLiteral("Дом"));
    data->providers.slot_map[0] = 1;
    pop3_server(data->providers).assign(QStringLiteral("127.0.0.1"));
    data->settings.pop3_port.assign(QString::number(silent.serverPort()));
    data->settings.mail_via_lan = 1;
    data->settings.provider_count = 1;
    ASSERT_TRUE(save_all(*data, folder()).empty());
    QTemporaryDir root;
    platform::LinuxPop3Client client(root.path().toStdString());
    MainWindow &f = *(form = std::make_unique<MainWindow>(fakes.services({.pop3 = &client}), folder()));
    child<QTimer>(f, "Timer1")->stop();
    fakes.dialup.entries = {QStringLiteral("Дом")};
    fakes.dialup.connections = {{QStringLiteral("Дом"), 3}};
    fakes.dialup.stats[3] = {100, 50, 57600};
    f.monitor().tick();
    ASSERT_TRUE(f.session().online);

    child<QPushButton>(f, "suiButton16")->click();
    ASSERT_TRUE(wait_until([&] { return silent.hasPendingConnections(); }, 5000));
    EXPECT_TRUE(f.mail_page().mail_busy());
    // A second click while a check runs must be ignored, so the label stays on its "connecting"
    // text for a full second.
    child<QPushButton>(f, "suiButton16")->click(); // refused while one runs
    const QString connecting = QStringLiteral("Проверка почты: соединение с сервером... Подождите");
    EXPECT_FALSE(wait_until([&] { return child<QLabel>(f, "Label61")->text() != connecting; }, 1000));

    // Ending the session on the next tick must drop the hanging connection and leave the page
    // inactive.
    fakes.dialup.connections.clear();
    f.monitor().tick();
    EXPECT_FALSE(f.mail_page().mail_busy()) << "the session's end dropped the connection";
    EXPECT_EQ(child<QLabel>(f, "Label61")->text(), QStringLiteral("Проверка почты: неактивна"));
}
