#include "linux_pop3.h"

#include <QSslConfiguration>

namespace platform {

LinuxPop3Client::LinuxPop3Client(std::filesystem::path root) : root_(std::move(root))
{
    deadline_.setSingleShot(true);
    QObject::connect(&deadline_, &QTimer::timeout, &deadline_, [this] {
        // A server silent after QUIT has ended the conversation as well as one that closes.
        if (dialogue_ != nullptr) {
            if (const auto step = dialogue_->on_closed()) {
                act(*step);
                return;
            }
        }
        finish(QStringLiteral("сервер не ответил вовремя"));
    });
}

LinuxPop3Client::~LinuxPop3Client()
{
    delete socket_;
}

void LinuxPop3Client::run(const Pop3Endpoint &endpoint, Pop3Dialogue &dialogue, std::function<void(const QString &)> done)
{
    if (busy()) {
        done(QStringLiteral("идет другая проверка почты"));
        return;
    }
    dialogue_ = &dialogue;
    done_ = std::move(done);
    reader_ = Pop3ReplyReader();
    reader_.expect(false); // the greeting
    reply_timeout_ms_ = endpoint.reply_timeout_ms;
    logged_in_ = false;
    delete socket_;
    socket_ = new QSslSocket;
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    const QString authorities = QString::fromStdString((root_ / "etc/ssl/certs/ca-certificates.crt").string());
    tls.setCaCertificates(QSslCertificate::fromPath(authorities));
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    socket_->setSslConfiguration(tls);
    QObject::connect(socket_, &QSslSocket::readyRead, socket_, [this] { on_bytes(); });
    QObject::connect(socket_, &QSslSocket::errorOccurred, socket_, [this](QAbstractSocket::SocketError) {
        if (dialogue_ == nullptr)
            return;
        // After QUIT a closed connection is the server's way of ending, also after a refusal.
        if (const auto step = dialogue_->on_closed()) {
            act(*step);
            return;
        }
        finish(socket_->errorString());
    });
    QObject::connect(socket_, &QSslSocket::sslErrors, socket_, [this](const QList<QSslError> &errors) {
        finish(errors.isEmpty() ? QStringLiteral("TLS") : errors.front().errorString());
    });
    deadline_.start(endpoint.timeout_ms);
    if (endpoint.security == Pop3Security::Implicit)
        socket_->connectToHostEncrypted(endpoint.host, static_cast<quint16>(endpoint.port));
    else
        socket_->connectToHost(endpoint.host, static_cast<quint16>(endpoint.port));
}

void LinuxPop3Client::cancel()
{
    finish(QStringLiteral("проверка прервана"));
}

void LinuxPop3Client::on_bytes()
{
    if (socket_ == nullptr)
        return;
    reader_.feed(socket_->readAll());
    if (logged_in_)
        deadline_.start(reply_timeout_ms_);
    while (dialogue_ != nullptr) {
        if (reader_.broken()) {
            act(dialogue_->on_broken(reader_.fault()));
            return;
        }
        const auto reply = reader_.next();
        if (!reply)
            return;
        const Pop3Step step = dialogue_->on_reply(*reply);
        // A server answers only what it was asked: bytes beyond this reply are not its answers,
        // and before a TLS handshake they may be anyone's.
        if (reader_.stray()) {
            act(dialogue_->on_broken(Pop3ReplyReader::Fault::NotPop3));
            return;
        }
        act(step);
    }
}

void LinuxPop3Client::send(const Pop3Step &step)
{
    reader_.expect(step.multi_line, step.reply_limit);
    logged_in_ = logged_in_ || dialogue_->logged_in();
    if (logged_in_)
        deadline_.start(reply_timeout_ms_);
    socket_->write(step.command + "\r\n");
    // After an error (a refused log-in, say) nothing waits on the answer to QUIT.
    if (step.command == "QUIT" && dialogue_->failing()) {
        socket_->flush();
        act(*dialogue_->on_closed());
    }
}

void LinuxPop3Client::act(const Pop3Step &step)
{
    switch (step.action) {
    case Pop3Step::Send: send(step); return;
    case Pop3Step::StartTls:
        if (reader_.stray() || socket_->bytesAvailable() > 0) {
            act(dialogue_->on_broken(Pop3ReplyReader::Fault::NotPop3));
            return;
        }
        QObject::connect(socket_, &QSslSocket::encrypted, socket_, [this] {
            if (dialogue_ != nullptr)
                act(dialogue_->tls_started());
        });
        socket_->startClientEncryption();
        return;
    case Pop3Step::Finished: finish({}); return;
    case Pop3Step::Failed:
    case Pop3Step::Drop: finish(step.error); return;
    }
}

void LinuxPop3Client::finish(const QString &error)
{
    if (dialogue_ == nullptr)
        return;
    deadline_.stop();
    dialogue_ = nullptr;
    if (socket_ != nullptr) {
        socket_->disconnect();
        socket_->abort();
        socket_->deleteLater();
        socket_ = nullptr;
    }
    // `done` may start the next conversation.
    const auto done = std::move(done_);
    done_ = nullptr;
    if (done)
        done(error);
}

} // namespace platform
