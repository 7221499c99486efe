// Checking the mailbox and deleting the ticked messages, without blocking the window.
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include <utility>

#include "datastore/formats.h"
#include "datastore/scramble.h"
#include "drovik/mail/mail_page.h"
#include "drovik/monitor/running_session.h"
#include "drovik/shell/notices.h"
#include "drovik/mail/mail_headers.h"
#include "drovik/mail/mail_logic.h"
#include "drovik/shell/timers.h"

namespace {

// Translated where it is set and where it is compared: this is made before the interface's
// catalogue is loaded.
const char *const kNoNewMail = QT_TRANSLATE_NOOP("MailPage", "\rНовых сообщений нет");

QByteArray password_of(const datastore::ProviderRecord &providers)
{
    const std::string plain =
        datastore::scramble(datastore::pop3_password(providers).bytes(), "947", datastore::ScrambleDirection::Backward);
    // Typed as Russian or Latin text; servers of today take it in UTF-8.
    return datastore::from_cp1251(plain).toUtf8();
}

// Mail is reached through a dial-up session or, when the user says so, through the network card.
bool mail_reachable(bool online, const datastore::SettingsRecord &settings, QLabel &status)
{
    if (online || settings.mail_via_lan != 0)
        return true;
    status.setText(QCoreApplication::translate("MailPage", "Проверка почты: нет связи - модем не подключен, а "
                                                           "\"Соединение через сетевую карту\" не отмечено."));
    return false;
}

} // namespace

bool MailPage::new_mail(std::unique_ptr<platform::Pop3Dialogue> dialogue,
                      std::function<void(const platform::Pop3Dialogue &)> done)
{
    if (mail_busy())
        return false;
    check_status_label_->setText(tr("Проверка почты: соединение с сервером... Подождите"));
    const auto port = mail_port(settings().pop3_port.text());
    if (!port) {
        mail_failed(tr("порт \"%1\" - не число от 1 до 65535").arg(settings().pop3_port.text()));
        return false;
    }
    const platform::Pop3Endpoint endpoint{datastore::pop3_server(data_.providers).text(), *port, mail_security(*port),
                                          36000};
    mail_dialogue_ = std::move(dialogue);
    svc_.pop3.run(endpoint, *mail_dialogue_, [this, done = std::move(done)](const QString &error) {
        // Not busy any more when `done` runs: it may start the next conversation.
        const std::unique_ptr<platform::Pop3Dialogue> finished = std::move(mail_dialogue_);
        if (!error.isEmpty())
            mail_failed(error);
        else
            done(*finished);
    });
    return true;
}

void MailPage::mail_failed(const QString &reason)
{
    mail_status_ = tr("\rОшибка проверки почты!");
    check_status_label_->setText(tr("Проверка почты: ошибка соединения с сервером!\n") +
                                 reason.left(1).toUpper() + reason.mid(1) + std::exchange(mail_note_, QString()));
    // What was listed may be another mailbox's by now, or gone: nothing stays to be ticked and deleted.
    mail_rows_->assign({});
    listing_rows_ = {};
}

void MailPage::start_mail_check()
{
    if (!session_.online && settings().mail_via_lan == 0)
        return;
    auto dialogue = std::make_unique<platform::Pop3Dialogue>(platform::Pop3Dialogue::listing(
        datastore::pop3_user(data_.providers).text().toUtf8(), password_of(data_.providers), true));
    dialogue->on_mailbox_open([this] {
        check_status_label_->setText(tr("Проверка почты: обработка принятых писем... Подождите"));
    });
    // Each message becomes a row as it comes, and its headers are let go.
    dialogue->on_message([this, own = datastore::mail_address(data_.providers).text()](platform::ListedMessage m) {
        listing_rows_.add(mail_row(parse_headers(m.headers), m.size, own), m.uidl);
    });
    // The handlers that start a check raise the flag as soon as it has begun; the count box goes by
    // the flag as the check found it.
    const bool count_box = !session_.clock_hint_active;
    new_mail(std::move(dialogue),
             [this, count_box](const platform::Pop3Dialogue &listing) { show_listing(listing, count_box); });
}

void MailPage::show_listing(const platform::Pop3Dialogue &listing, bool count_box)
{
    mail_rows_->assign(std::exchange(listing_rows_, {}));
    const QString note = std::exchange(mail_note_, QString());
    if (listing.count() <= 0) {
        mail_status_ = QCoreApplication::translate("MailPage", kNoNewMail);
        check_status_label_->setText(tr("Проверка почты: новых писем на сервере нет") + note);
        return;
    }
    fit_columns();
    const QString count = QString::number(listing.count());
    if (count_box)
        notices_.inform(tr("Сообщений на сервере: %1").arg(count), platform::MessageIcon::None);
    mail_status_ = tr("\rСообщений на сервере: %1").arg(count);
    const bool numbered = !mail_rows_->rows().identified();
    check_status_label_->setText(
        tr("Проверка почты: обработка закончена.") +
        (numbered ? tr("\nСервер не сообщает идентификаторы писем (UIDL): отмеченные письма "
                       "будут удалены по их номерам, если число писем не изменится.")
                  : QString()) +
        note);
    emit listing_shown();
}

void MailPage::mail_session_ended()
{
    if (mail_busy())
        svc_.pop3.cancel();
    mail_.stop();
    check_status_label_->setText(tr("Проверка почты: неактивна"));
    mail_rows_->assign({});
    mail_note_.clear();
    mail_status_.clear();
}

void MailPage::check_mail_in_session()
{
    const bool on = settings().mail_check == 1;
    if (on && datastore::Formats::russian().time_text(session_.session_duration) == QStringLiteral("0:00:02"))
        start_mail_check();
    set_running(&mail_, on);
}

void MailPage::on_check_now_clicked()
{
    if (mail_reachable(session_.online, settings(), *check_status_label_)) {
        start_mail_check();
        session_.clock_hint_active = true;
    }
}

void MailPage::on_delete_ticked_clicked()
{
    // Only what the last check listed can be deleted.
    if (mail_status_ == QCoreApplication::translate("MailPage", kNoNewMail) || mail_rows_->rowCount() == 0 ||
        mail_busy() || !mail_reachable(session_.online, settings(), *check_status_label_))
        return;
    const platform::Answer answer =
        svc_.dialogs.message(tr("Восстановить сообщения будет невозможно. Продолжить?"),
                             platform::MessageIcon::Confirmation, platform::MessageButtons::YesNo);
    if (answer != platform::Answer::Yes)
        return;
    // Each ticked row with the identity the server gave its message at the listing.
    std::vector<platform::Pop3Dialogue::Ticked> ticked;
    const MailRows &rows = mail_rows_->rows();
    for (int r = 0; r < rows.size(); ++r) {
        if (rows.ticked(r))
            ticked.push_back({r + 1, rows.id(r)});
    }
    auto dialogue = std::make_unique<platform::Pop3Dialogue>(platform::Pop3Dialogue::deletion(
        datastore::pop3_user(data_.providers).text().toUtf8(), password_of(data_.providers), true, std::move(ticked),
        mail_rows_->rowCount()));
    dialogue->on_mailbox_open([this] {
        check_status_label_->setText(tr("Проверка почты: Идет удаление писем с сервера... Подождите"));
    });
    new_mail(std::move(dialogue), [this](const platform::Pop3Dialogue &deletion) {
        // The listing and its ticks stay: the user may try again, or check afresh.
        if (deletion.uidl_missing()) {
            check_status_label_->setText(
                tr("Проверка почты: ничего не удалено - сервер не сообщил идентификаторы писем "
                   "(UIDL), а без них нельзя убедиться, что удаляются те же письма, что в "
                   "списке."));
            return;
        }
        if (deletion.count_changed()) {
            mail_note_ = tr("\nЧисло сообщений изменилось.");
            start_mail_check();
            return;
        }
        if (deletion.skipped() > 0)
            mail_note_ = tr("\nНе удалены письма, которые сдвинулись после проверки: %1")
                             .arg(QString::number(deletion.skipped()));
        start_mail_check();
        session_.clock_hint_active = true;
    });
}
