/*
 * Drives one POP3 conversation at a time over a QSslSocket and turns its failures into texts for
 * the user. run resets the state of the conversation, trusts only the authority bundle under
 * root_, and connects. Bytes go through on_bytes into the reply reader, and each complete reply
 * goes to the dialogue. act carries out the step the dialogue returns: it sends a command,
 * upgrades to TLS or ends the conversation. One single-shot timer, set by arm, enforces both the
 * silence allowed per reply and the overall ceiling, and at_ceiling_ records which of the two its
 * expiry means. A conversation ends in finish, which clears dialogue_, discards the socket and
 * calls the stored callback once.
 */
#include "linux_pop3.h"

#include <algorithm>

#include <QSslConfiguration>

namespace platform {

namespace {

// Wraps a value in guillemets so that names and hosts stand apart from the words around them.
QString quoted(const QString &text)
{
    return QStringLiteral("«") + text + QStringLiteral("»");
}

// Who the certificate names and who vouched for it, where it says.
QString holder_and_issuer(const QSslCertificate &certificate)
{
    if (certificate.isNull())
        return {};
    // Several common names are joined with spaces and passed through in_brief before quoting.
    const QString holder = certificate.subjectInfo(QSslCertificate::CommonName).join(u' ');
    const QString issuer = certificate.issuerInfo(QSslCertificate::CommonName).join(u' ');
    return QCoreApplication::translate("LinuxPop3Client", ": выдан для %1, заверен %2")
        .arg(quoted(in_brief(holder)), quoted(in_brief(issuer)));
}

QString names_of(const QSslCertificate &certificate)
{
    if (certificate.isNull())
        return {};
    // Subject alternative names come first because host names are matched against them; the common
    // name is shown only when none are listed.
    QStringList names = certificate.subjectAlternativeNames().values();
    if (names.isEmpty())
        names = certificate.subjectInfo(QSslCertificate::CommonName);
    return QCoreApplication::translate("LinuxPop3Client", ", а для %1")
        .arg(quoted(in_brief(names.join(QStringLiteral(", ")))));
}

// Whole seconds, rounded up, in hours, minutes and seconds as far as they go.
QString duration(qint64 ms)
{
    // Rounds up so that any remainder counts: 1 ms gives 1 s, and 61001 ms gives 62 s, shown as "1
    // мин 2 с".
    const qint64 s = (ms + 999) / 1000;
    QStringList parts;
    if (s >= 3600)
        parts << QCoreApplication::translate("LinuxPop3Client", "%1 ч").arg(QString::number(s / 3600));
    if (s % 3600 >= 60)
        parts << QCoreApplication::translate("LinuxPop3Client", "%1 мин").arg(QString::number(s % 3600 / 60));
    // Seconds appear when there are any, or alone for zero so the text is never empty; 3600 s
    // gives only the hours part.
    if (s % 60 > 0 || s == 0)
        parts << QCoreApplication::translate("LinuxPop3Client", "%1 с").arg(QString::number(s % 60));
    return parts.join(u' ');
}

QString day_of(const QDateTime &when, bool known)
{
    // The date comes with a leading space, ready to append, or as nothing when the certificate is
    // missing.
    return known ? QLatin1Char(' ') + when.toLocalTime().toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

} // namespace

QString certificate_refusal(const QList<QSslError> &errors, const QString &host)
{
    if (errors.isEmpty())
        return QCoreApplication::translate("LinuxPop3Client", "сертификат сервера не принят");
    // The most telling first: a name or a date the user can check before an authority.
    const QSslError::SslError order[] = {
        QSslError::HostNameMismatch, QSslError::CertificateExpired, QSslError::CertificateNotYetValid,
        QSslError::CertificateRevoked, QSslError::SelfSignedCertificate, QSslError::SelfSignedCertificateInChain,
        QSslError::UnableToGetLocalIssuerCertificate, QSslError::UnableToGetIssuerCertificate,
        QSslError::UnableToVerifyFirstCertificate, QSslError::CertificateUntrusted, QSslError::CertificateRejected};
    // Defaults to the first error when none of the listed kinds occurs, and the default case then
    // shows it.
    QSslError chosen = errors.front();
    // Chooses by the order of the table, not the order of the errors: a certificate that is
    // expired and also has a wrong name is reported as the name mismatch.
    for (const QSslError::SslError kind : order) {
        const auto found =
            std::find_if(errors.begin(), errors.end(), [kind](const QSslError &e) { return e.error() == kind; });
        if (found != errors.end()) {
            chosen = *found;
            break;
        }
    }
    const QSslCertificate certificate = chosen.certificate();
    switch (chosen.error()) {
    case QSslError::HostNameMismatch:
        return QCoreApplication::translate("LinuxPop3Client", "сертификат сервера выдан не для %1").arg(quoted(host)) +
               names_of(certificate);
    case QSslError::CertificateExpired:
        return QCoreApplication::translate("LinuxPop3Client", "срок действия сертификата сервера истек") +
               day_of(certificate.expiryDate(), !certificate.isNull());
    case QSslError::CertificateNotYetValid:
        return QCoreApplication::translate("LinuxPop3Client", "сертификат сервера еще не действует") +
               (certificate.isNull() ? QString()
                                     : QCoreApplication::translate("LinuxPop3Client", ": он с") +
                                           day_of(certificate.effectiveDate(), true));
    case QSslError::CertificateRevoked:
        return QCoreApplication::translate("LinuxPop3Client", "сертификат сервера отозван");
    // All trust-chain kinds share one message, with the holder and the issuer appended when the
    // certificate is present.
    case QSslError::SelfSignedCertificate:
    case QSslError::SelfSignedCertificateInChain:
    case QSslError::UnableToGetLocalIssuerCertificate:
    case QSslError::UnableToGetIssuerCertificate:
    case QSslError::UnableToVerifyFirstCertificate:
    case QSslError::CertificateUntrusted:
    case QSslError::CertificateRejected:
        return QCoreApplication::translate("LinuxPop3Client",
                                           "сертификат сервера не заверен известным удостоверяющим центром (возможно, "
                                           "самоподписанный)") +
               holder_and_issuer(certificate);
    default:
        return QCoreApplication::translate("LinuxPop3Client", "сертификат сервера не принят: %1")
            .arg(chosen.errorString());
    }
}

QString LinuxPop3Client::connection_failure(QAbstractSocket::SocketError error) const
{
    const QString port = QString::number(port_);
    switch (error) {
    case QAbstractSocket::ConnectionRefusedError:
        return tr("сервер %1 отказал в соединении на порту %2").arg(quoted(host_), port);
    case QAbstractSocket::HostNotFoundError:
        return tr("сервер %1 не найден: проверьте его имя").arg(quoted(host_));
    case QAbstractSocket::RemoteHostClosedError:
        // heard_ picks out a server that closed before sending anything, so that the message names
        // the missing greeting.
        return heard_ ? tr("сервер закрыл соединение") : tr("сервер закрыл соединение, не прислав приветствия POP3");
    case QAbstractSocket::NetworkError:
    case QAbstractSocket::SocketTimeoutError:
        return tr("нет связи с сервером %1").arg(quoted(host_));
    case QAbstractSocket::SslHandshakeFailedError:
        // The library's words say which part of the handshake failed.
        if (implicit_ && !heard_)
            return tr("сервер на порту %1 не начал защищенное соединение (TLS): возможно, этот порт для соединений "
                      "без шифрования (%2)")
                .arg(port, socket_->errorString());
        return tr("не удалось начать защищенное соединение (TLS) с сервером (%1)").arg(socket_->errorString());
    default: return tr("ошибка соединения с сервером (%1)").arg(socket_->errorString());
    }
}

QString LinuxPop3Client::time_out() const
{
    const QString port = QString::number(port_);
    // Not connected by the deadline means the connection itself was never established.
    if (socket_ == nullptr || socket_->state() != QAbstractSocket::ConnectedState)
        return tr("сервер %1 не ответил на попытку соединения на порту %2").arg(quoted(host_), port);
    // A plain or STLS port that connected but stayed silent: the message suggests that the port
    // expects TLS from the start.
    if (!heard_ && !implicit_)
        return tr("сервер на порту %1 не прислал приветствия POP3: возможно, этот порт только для защищенных "
                  "соединений (TLS), а их программа ведет на порту 995")
            .arg(port);
    // Reached only with implicit TLS: connected, but neither encrypted nor heard, so the handshake
    // stalled.
    if (!heard_ && !socket_->isEncrypted())
        return tr("сервер на порту %1 не начал защищенное соединение (TLS)").arg(port);
    return tr("сервер не ответил вовремя");
}

QString LinuxPop3Client::over_ceiling() const
{
    // The ceiling depends on the message count the dialogue knows, the same figure that arm uses
    // for the timer.
    const int count = dialogue_->count();
    return tr("сервер передает данные слишком медленно: проверка не уложилась в отведенные ей %1")
               .arg(duration(ceiling_.for_count(count))) +
           (count > 0 ? tr(" (писем на сервере: %1)").arg(QString::number(count)) : QString());
}

LinuxPop3Client::LinuxPop3Client(std::filesystem::path root) : root_(std::move(root))
{
    deadline_.setSingleShot(true);
    // The lambda's context object is deadline_, so it cannot fire after the client is destroyed.
    QObject::connect(&deadline_, &QTimer::timeout, &deadline_, [this] {
        // A server silent after QUIT has ended the conversation as well as one that closes.
        if (dialogue_ != nullptr) {
            if (const auto step = dialogue_->on_closed()) {
                act(*step);
                return;
            }
        }
        finish(at_ceiling_ ? over_ceiling() : time_out());
    });
}

LinuxPop3Client::~LinuxPop3Client()
{
    // socket_ is non-null here only while a conversation runs, since finish hands the socket to
    // deleteLater and clears the pointer.
    delete socket_;
}

void LinuxPop3Client::run(const Pop3Endpoint &endpoint, Pop3Dialogue &dialogue, std::function<void(const QString &)> done)
{
    // A second run while busy is refused through its own callback, and the current conversation
    // goes on untouched.
    if (busy()) {
        done(tr("идет другая проверка почты"));
        return;
    }
    dialogue_ = &dialogue;
    done_ = std::move(done);
    // A fresh reader keeps leftovers of an earlier conversation from being read as this one's
    // replies.
    reader_ = Pop3ReplyReader();
    reader_.expect(false); // the greeting
    reply_timeout_ms_ = endpoint.reply_timeout_ms;
    ceiling_ = endpoint.ceiling;
    logged_in_ = false;
    heard_ = false;
    host_ = endpoint.host;
    port_ = endpoint.port;
    implicit_ = endpoint.security == Pop3Security::Implicit;
    delete socket_;
    socket_ = new QSslSocket;
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    const QString authorities = QString::fromStdString((root_ / "etc/ssl/certs/ca-certificates.crt").string());
    // setCaCertificates replaces the default authorities, so only the bundle under root_ is
    // trusted; if the file is missing or empty, every server certificate fails verification.
    tls.setCaCertificates(QSslCertificate::fromPath(authorities));
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    socket_->setSslConfiguration(tls);
    // Each handler uses socket_ as its context, so disconnect() in finish drops all of them at
    // once.
    QObject::connect(socket_, &QSslSocket::readyRead, socket_, [this] { on_bytes(); });
    QObject::connect(socket_, &QSslSocket::errorOccurred, socket_, [this](QAbstractSocket::SocketError) {
        if (dialogue_ == nullptr)
            return;
        // After QUIT a closed connection is the server's way of ending, also after a refusal.
        if (const auto step = dialogue_->on_closed()) {
            act(*step);
            return;
        }
        finish(connection_failure(socket_->error()));
    });
    QObject::connect(socket_, &QSslSocket::sslErrors, socket_, [this](const QList<QSslError> &errors) {
        // Any certificate error ends the conversation; ignoreSslErrors is never called, so the
        // handshake does not go on.
        finish(certificate_refusal(errors, host_));
    });
    // since_start_ starts before arm, which measures the remaining ceiling from it.
    since_start_.start();
    // The first limit covers connecting and logging in; the limit per reply is used only once
    // logged_in_ is set.
    arm(endpoint.timeout_ms);
    if (endpoint.security == Pop3Security::Implicit)
        socket_->connectToHostEncrypted(endpoint.host, static_cast<quint16>(endpoint.port));
    else
        socket_->connectToHost(endpoint.host, static_cast<quint16>(endpoint.port));
}

void LinuxPop3Client::cancel()
{
    finish(tr("проверка прервана"));
}

void LinuxPop3Client::on_bytes()
{
    if (socket_ == nullptr)
        return;
    const QByteArray bytes = socket_->readAll();
    heard_ = heard_ || !bytes.isEmpty();
    reader_.feed(bytes);
    // Incoming bytes restart the silence window only after log-in, so a slow trickle before log-in
    // cannot stretch the first limit.
    if (logged_in_)
        arm(reply_timeout_ms_);
    // Loops because one read may carry several replies; it stops at an incomplete reply, or when a
    // step has ended the conversation and cleared dialogue_.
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
        // and before a TLS handshake they may be anyone's. Once nothing more is to be sent they
        // can change nothing: a deletion the server confirmed at QUIT is done.
        const bool sends = step.action == Pop3Step::Send || step.action == Pop3Step::StartTls;
        if (sends && reader_.stray()) {
            act(dialogue_->on_broken(Pop3ReplyReader::Fault::NotPop3));
            return;
        }
        act(step);
    }
}

void LinuxPop3Client::send(const Pop3Step &step)
{
    reader_.expect(step.multi_line, step.reply_limit);
    // logged_in_ turns on once the dialogue reports a log-in and then stays on until the next run.
    logged_in_ = logged_in_ || dialogue_->logged_in();
    if (logged_in_)
        arm(reply_timeout_ms_);
    socket_->write(step.command + "\r\n");
    // After an error (a refused log-in, say) nothing waits on the answer to QUIT.
    if (step.command == "QUIT" && dialogue_->failing()) {
        // flush pushes QUIT onto the line before on_closed's step leads to finish, which aborts
        // the socket.
        socket_->flush();
        act(*dialogue_->on_closed());
    }
}

void LinuxPop3Client::arm(int silence_ms)
{
    // Remaining ceiling, never negative; for example, a ceiling of 60000 ms with 58000 ms elapsed
    // and a silence of 10000 ms leaves 2000, so the timer is set to 2000 ms and at_ceiling_
    // becomes true.
    const qint64 left = std::max<qint64>(0, ceiling_.for_count(dialogue_->count()) - since_start_.elapsed());
    // Equal values count as the ceiling, so a deadline that falls on both is reported as over the
    // ceiling.
    at_ceiling_ = left <= silence_ms;
    deadline_.start(static_cast<int>(std::min<qint64>(silence_ms, left)));
}

void LinuxPop3Client::act(const Pop3Step &step)
{
    switch (step.action) {
    case Pop3Step::Send: send(step); return;
    case Pop3Step::StartTls:
        // Bytes already buffered, or read beyond the STLS reply, would be plaintext mixed into the
        // TLS stream, so the upgrade is refused as not POP3.
        if (reader_.stray() || socket_->bytesAvailable() > 0) {
            act(dialogue_->on_broken(Pop3ReplyReader::Fault::NotPop3));
            return;
        }
        // Once the handshake completes, control goes back to the dialogue for its next step over
        // TLS.
        QObject::connect(socket_, &QSslSocket::encrypted, socket_, [this] {
            if (dialogue_ != nullptr)
                act(dialogue_->tls_started());
        });
        socket_->startClientEncryption();
        return;
    // Success reaches the callback as an empty error string.
    case Pop3Step::Finished: finish({}); return;
    case Pop3Step::Failed:
    case Pop3Step::Drop: finish(step.error); return;
    }
}

void LinuxPop3Client::finish(const QString &error)
{
    if (dialogue_ == nullptr)
        return;
    // Clearing dialogue_ first makes repeated calls and late signals return early at the check
    // above.
    deadline_.stop();
    dialogue_ = nullptr;
    if (socket_ != nullptr) {
        // Disconnecting before abort keeps abort's own signals out of the handlers; deleteLater is
        // used because finish may be running inside one of the socket's own signal handlers.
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
