#pragma once

#include <functional>
#include <map>
#include <optional>
#include <vector>

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

#include "platform/pop3_replies.h"

namespace platform {

// What a server (or its certificate) says, cut to a few lines: the page's status line grows with
// its text, and a server may say 64 KB in one line.
QString in_brief(const QString &said);

// What a POP3 client does next, as the dialogue decides it from the server's last reply.
struct Pop3Step {
    enum Action {
        Send,     // send `command` (the client ends it with CR LF)
        StartTls, // upgrade the connection to TLS, then call tls_started()
        Finished, // the server answered QUIT: close
        Failed,   // `error` says why; the connection is closed (after QUIT where one was sent)
        Drop,     // close at once without QUIT, so that nothing marked is carried out
    };
    Action action = Send;
    QByteArray command;
    bool multi_line = false; // the reply to `command` comes in several lines
    QString error;
    qsizetype reply_limit = 0; // the most a multi-line reply may take (as Pop3ReplyReader counts)
};

// A message as the listing found it.
struct ListedMessage {
    int number = 0;
    QByteArray uidl; // empty when the server has no UIDL
    QByteArray headers;
    qint64 size = 0;
};

// One POP3 conversation of the mail page, as plain logic: a listing of every message's headers
// and size, or the deletion of the ticked ones. Each message to delete is checked by its UIDL
// first: one that moved since the listing is skipped, never deleted in its place. Once the listing
// had UIDLs, a deletion without fresh ones deletes nothing. Only where the listing had none either
// do message numbers stand for the messages, and then the count must be the listed one.
// Nothing a server sends is kept without a limit: each multi-line reply has its own, and all that
// a conversation keeps shares one budget, so a server lying about its count cannot outgrow it.
class Pop3Dialogue {
    Q_DECLARE_TR_FUNCTIONS(Pop3Dialogue)

public:
    struct Ticked {
        int number;
        QByteArray uidl;
    };
    // `offer_stls`: ask the server's capabilities and upgrade to TLS when it offers STLS.
    static Pop3Dialogue listing(QByteArray user, QByteArray password, bool offer_stls);
    static Pop3Dialogue deletion(QByteArray user, QByteArray password, bool offer_stls, std::vector<Ticked> ticked,
                                 int listed_count);

    // Told once the mailbox is open and its messages are being listed or deleted.
    void on_mailbox_open(std::function<void()> hook) { mailbox_open_ = std::move(hook); }
    // Hands each listed message over once it is whole, instead of keeping it in messages(). It
    // counts against the budget all the same: the taker keeps no more of it than its headers.
    void on_message(std::function<void(ListedMessage)> hook) { take_message_ = std::move(hook); }

    // The server's greeting first, then the reply to each command sent.
    Pop3Step on_reply(const Pop3Reply &reply);
    Pop3Step tls_started();
    // The replies can no longer be read: the reader's fault, or bytes that no command asked for.
    Pop3Step on_broken(Pop3ReplyReader::Fault fault) const;
    // The server closed the connection: what that means where the conversation stands, or nothing
    // when it is a failure of the connection.
    std::optional<Pop3Step> on_closed() const;
    // The server took the password; the log-in is over.
    bool logged_in() const { return logged_in_; }
    // An error was met: the QUIT sent now only takes leave, whatever its answer.
    bool failing() const { return !failure_.isEmpty(); }

    const std::vector<ListedMessage> &messages() const { return messages_; }
    int count() const { return count_; }
    int deleted() const { return deleted_; }
    int skipped() const { return skipped_; } // ticked messages that had moved
    // No fresh UIDLs and a count unlike the listing's: nothing was deleted.
    bool count_changed() const { return count_changed_; }
    // The listing had UIDLs and the server now gives none: nothing was deleted.
    bool uidl_missing() const { return uidl_missing_; }

private:
    enum class State { Greeting, Capa, Stls, Tls, User, Pass, Stat, Uidl, Top, List, Dele, Quit, Done };
    enum class Goal { List, Delete };
    Pop3Dialogue(Goal goal, QByteArray user, QByteArray password, bool offer_stls);

    Pop3Step send(State next, QByteArray command, qsizetype reply_limit = 0);
    Pop3Step login();
    // After the log-in an error reply is told and the connection ended with QUIT.
    Pop3Step quit_with(const QString &error);
    Pop3Step not_pop3(const char *command, const QByteArray &said);
    std::optional<Pop3Step> take_uidls(const Pop3Reply &reply);
    Pop3Step after_uidl();
    Pop3Step next_message();
    Pop3Step next_deletion();

    Goal goal_;
    QByteArray user_;
    QByteArray password_;
    bool offer_stls_;
    State state_ = State::Greeting;
    std::vector<Ticked> ticked_;
    int listed_count_ = 0;
    std::size_t next_ticked_ = 0;
    std::map<int, QByteArray> uidls_;
    std::vector<ListedMessage> messages_;
    int count_ = 0;
    int deleted_ = 0;
    int skipped_ = 0;
    bool count_changed_ = false;
    bool uidl_missing_ = false;
    bool logged_in_ = false;
    qsizetype kept_ = 0; // what the replies kept so far take, counted as the reader counts
    QByteArray asked_;   // the command of the multi-line reply awaited
    qsizetype asked_limit_ = 0;
    int listed_number_ = 0; // of the message listed last, or being listed
    std::function<void()> mailbox_open_;
    std::function<void(ListedMessage)> take_message_;
    QString failure_;
};

} // namespace platform
