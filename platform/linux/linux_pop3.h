#pragma once

#include <filesystem>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QSslSocket>
#include <QTimer>

#include "platform/pop3.h"
#include "platform/pop3_dialogue.h"

namespace platform {

// Why the certificate a server showed for `host` was refused, in the user's words.
QString certificate_refusal(const QList<QSslError> &errors, const QString &host);

// POP3 over Qt Network: plain, STLS or implicit TLS, certificates checked against the
// authorities in etc/ssl/certs/ca-certificates.crt under `root`. A failed check or upgrade ends
// the conversation; it never goes on in plain text. The endpoint's first limit covers connecting
// and logging in; after that each reply may keep the line silent for the second limit, and the
// whole conversation ends at the endpoint's ceiling, which grows with the mailbox's count.
class LinuxPop3Client : public Pop3Client {
    Q_DECLARE_TR_FUNCTIONS(LinuxPop3Client)

public:
    explicit LinuxPop3Client(std::filesystem::path root);
    ~LinuxPop3Client() override;
    void run(const Pop3Endpoint &endpoint, Pop3Dialogue &dialogue, std::function<void(const QString &)> done) override;
    void cancel() override;
    bool busy() const override { return dialogue_ != nullptr; }

private:
    void on_bytes();
    void act(const Pop3Step &step);
    void send(const Pop3Step &step);
    void finish(const QString &error);
    // Sets the timer for the silence allowed now, or for what is left of the ceiling when less.
    void arm(int silence_ms);
    // What went wrong, in the user's words.
    QString connection_failure(QAbstractSocket::SocketError error) const;
    QString time_out() const;
    QString over_ceiling() const;

    std::filesystem::path root_;
    QSslSocket *socket_ = nullptr;
    QTimer deadline_;
    Pop3Dialogue *dialogue_ = nullptr;
    Pop3ReplyReader reader_;
    std::function<void(const QString &)> done_;
    int reply_timeout_ms_ = 0;
    Pop3Ceiling ceiling_;
    QElapsedTimer since_start_;
    bool at_ceiling_ = false; // the timer runs to the ceiling, not to the end of a silence
    bool logged_in_ = false;
    // For the texts of failures: where the conversation went, and whether the server spoke.
    QString host_;
    int port_ = 0;
    bool implicit_ = false;
    bool heard_ = false;
};

} // namespace platform
