#pragma once

#include <functional>
#include <memory>

#include <QWidget>

#include "datastore/data_files.h"
#include "drovik/mail/mail_list_model.h"
#include "platform/pop3_dialogue.h"
#include "platform/services.h"

class Notices;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QTimer;
struct RunningSession;

// "Почта": the mailbox's settings, its listing and the deletion of ticked messages. A check
// runs without blocking the window; while one runs, another check, a deletion and the mail
// timer are refused.
class MailPage : public QWidget {
    Q_OBJECT

public:
    // `mail` is the frame's timer of checks during a session.
    MailPage(datastore::DataSet &data, const platform::Services &services, Notices &notices,
             RunningSession &session, QTimer &mail, QWidget *parent = nullptr);

    // The stored options, into the page's boxes without running their handlers.
    void restore_option_boxes();
    // A tick of the session: the first check two seconds in, then the timer while checks are on.
    void check_mail_in_session();
    // The session ended: a running check is cancelled and the listing forgotten.
    void mail_session_ended();
    // What the last check found, for the forecast's balloon ("\rСообщений на сервере: 3").
    const QString &mail_status() const { return mail_status_; }
    bool mail_busy() const { return mail_dialogue_ != nullptr; }

    void on_page_shown();
    void on_save_settings_clicked();
    void start_mail_check();
    void on_check_now_clicked();
    void on_delete_ticked_clicked();
    void on_via_lan_clicked();
    void on_mail_in_session_clicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    // A check listed messages: the page comes to the front.
    void listing_shown();

private:
    void build();
    // Starts a conversation with the mail server; false (and told) when none can start.
    bool new_mail(std::unique_ptr<platform::Pop3Dialogue> dialogue,
                  std::function<void(const platform::Pop3Dialogue &)> done);
    void mail_failed(const QString &reason);
    void show_listing(const platform::Pop3Dialogue &listing, bool count_box);
    // Each column as wide as its texts, within limits.
    void fit_columns();
    datastore::SettingsRecord &settings() { return data_.settings; }

    datastore::DataSet &data_;
    platform::Services svc_;
    Notices &notices_;
    RunningSession &session_;
    QTimer &mail_;
    std::unique_ptr<platform::Pop3Dialogue> mail_dialogue_;
    MailRows listing_rows_; // of the listing under way, shown once it has ended well
    QString mail_note_; // messages a deletion skipped: said when the listing after it ends, however it ends
    QString mail_status_;

    QLineEdit *server_edit_;
    QLineEdit *user_edit_;
    QLineEdit *password_edit_; // the password, shown as stars once stored
    QLineEdit *port_edit_;
    QLineEdit *own_address_edit_; // the user's own address, whose messages are ticked for deletion
    QPushButton *save_settings_button_;
    QLabel *check_status_label_; // how the last check went, with the server's words
    QCheckBox *via_lan_check_; // mail is reached through the network card
    QCheckBox *mail_in_session_check_;
    QPushButton *check_now_button_;
    QPushButton *delete_ticked_button_;
    QTableView *messages_table_;
    MailListModel *mail_rows_; // their rows, as messages_table_ shows them
};
