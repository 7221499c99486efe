// The POP3 client against a real server (a private Dovecot on loopback, with TLS both ways) and
// against hostile ones scripted in the test.
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <gtest/gtest.h>

#include "platform/linux/linux_pop3.h"
#include "platform/linux/mail_module.h"
#include "support/dovecot.h"
#include "support/wait.h"
#include "support/qt_print.h"

using namespace platform;

namespace {

// The body's second line begins with a dot, which POP3 has to dot-stuff on the way.
QByteArray message(const char *subject, const char *to = "user@localhost")
{
    return QByteArray("From: Ivan <ivan@mail.ru>\r\nTo: ") + to + "\r\nSubject: " + subject +
           "\r\n\r\nbody line one\r\n.starts with a dot\r\n";
}

// Runs a dialogue to its end; the error text, or nothing when it never ended.
std::optional<QString> converse(Pop3Client &client, const Pop3Endpoint &endpoint, Pop3Dialogue &dialogue)
{
    // Waits up to 20 seconds. The callback's argument is stored, so success (an empty string) and
    // no callback at all (nullopt) stay distinct.
    std::optional<QString> result;
    client.run(endpoint, dialogue, [&](const QString &error) { result = error; });
    wait_until([&] { return result.has_value(); }, 20000);
    return result;
}

// A POP3 server on loopback that answers each command the client sends from a script, on a later
// turn of the event loop (or after `delay_ms`). The script writes to the peer, or closes it, or
// leaves it silent.
class ScriptedServer {
public:
    using Script = std::function<void(QTcpSocket &peer, const QByteArray &command)>;
    // Each reply is scheduled with QTimer::singleShot with the peer as context, so pending replies
    // are dropped if the socket is destroyed. A delay of 0 still defers the reply to a later turn
    // of the event loop.
    explicit ScriptedServer(Script script, QByteArray greeting = "+OK ready\r\n", int delay_ms = 0)
        : script_(std::move(script))
    {
        // Port 0 lets the system pick a free port; endpoint() reads it back.
        server_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this, greeting, delay_ms] {
            QTcpSocket *peer = server_.nextPendingConnection();
            QTimer::singleShot(delay_ms, peer, [peer, greeting] { peer->write(greeting); });
            QObject::connect(peer, &QTcpSocket::readyRead, peer, [this, peer, delay_ms] {
                while (peer->canReadLine()) {
                    // Commands are read line by line and stripped of CRLF. received keeps them in
                    // the order they arrived, so tests can check what the client sent.
                    const QByteArray command = peer->readLine().trimmed();
                    received.push_back(command);
                    QTimer::singleShot(delay_ms, peer, [this, peer, command] { script_(*peer, command); });
                }
            });
        });
    }
    Pop3Endpoint endpoint(int login_ms = 10000, int reply_ms = 10000) const
    {
        // Every scripted endpoint is on loopback, asks for STLS, and carries its own log-in limit
        // and per-reply limit.
        return {QStringLiteral("127.0.0.1"), server_.serverPort(), Pop3Security::StartTls, login_ms, reply_ms};
    }
    std::vector<QByteArray> received;

private:
    QTcpServer server_;
    Script script_;
};

// Writes `bytes` a byte every `interval_ms` (a turn of the event loop by default), then closes
// when told.
void trickle(QTcpSocket &peer, const QByteArray &bytes, bool close, int interval_ms = 1)
{
    // The recursion ends when no bytes remain. Only then is the close done, after the last byte
    // has been written.
    if (bytes.isEmpty()) {
        if (close)
            peer.disconnectFromHost();
        return;
    }
    peer.write(bytes.left(1));
    peer.flush();
    // The timer's context is the peer, so the chain stops if the socket goes away. The flush above
    // pushes each single byte out before the next turn.
    QTimer::singleShot(interval_ms, &peer, [&peer, rest = bytes.mid(1), close, interval_ms] {
        trickle(peer, rest, close, interval_ms);
    });
}

// What a test makes its server do in place of the mailbox's answer; false: the mailbox answers.
using Override = std::function<bool(QTcpSocket &peer, const QByteArray &command)>;

// The answers of a small mailbox of `count` messages, whole or a byte at a time.
ScriptedServer::Script mailbox(int count, Override first = {}, bool byte_by_byte = false)
{
    // The override runs first and may answer any command itself. Otherwise STAT reports count
    // messages of 100 octets each, UIDL lists "n uidn", TOP returns a "message n" subject, LIST
    // gives size 100, QUIT answers and then closes, and any other command gets a bare +OK.
    return [count, first, byte_by_byte](QTcpSocket &peer, const QByteArray &command) {
        if (first && first(peer, command))
            return;
        const QList<QByteArray> words = command.split(' ');
        const QByteArray verb = words.front().toUpper();
        QByteArray answer = "+OK\r\n";
        // CAPA offers USER and UIDL, but not STLS.
        if (verb == "CAPA")
            answer = "+OK\r\nUSER\r\nUIDL\r\n.\r\n";
        else if (verb == "STAT")
            answer = "+OK " + QByteArray::number(count) + " " + QByteArray::number(count * 100) + "\r\n";
        else if (verb == "UIDL") {
            answer = "+OK\r\n";
            for (int n = 1; n <= count; ++n)
                answer += QByteArray::number(n) + " uid" + QByteArray::number(n) + "\r\n";
            answer += ".\r\n";
        } else if (verb == "TOP")
            answer = "+OK\r\nSubject: message " + words.value(1) + "\r\nTo: user@localhost\r\n.\r\n";
        else if (verb == "LIST")
            answer = "+OK " + words.value(1) + " 100\r\n";
        else if (verb == "QUIT")
            answer = "+OK bye\r\n";
        if (byte_by_byte) {
            trickle(peer, answer, verb == "QUIT");
            return;
        }
        peer.write(answer);
        if (verb == "QUIT")
            peer.disconnectFromHost();
    };
}

// Builds a client whose trust root is a fresh, empty directory; the directory is removed when the
// call returns.
std::optional<QString> list_from(const Pop3Endpoint &endpoint, Pop3Dialogue &listing)
{
    QTemporaryDir root;
    LinuxPop3Client client(root.path().toStdString());
    return converse(client, endpoint, listing);
}

// Runs a private Dovecot. The test is skipped when why_not gives a reason and fails when the
// server does not start.
class RealPop3 : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!PrivateDovecot::why_not().empty())
            GTEST_SKIP() << PrivateDovecot::why_not();
        ASSERT_TRUE(server.ok()) << "a private Dovecot must start";
    }
    Pop3Endpoint plain() const { return {QStringLiteral("127.0.0.1"), server.port(), Pop3Security::StartTls, 10000}; }
    // The implicit endpoint uses the name localhost, the name the refusal text below shows on the
    // server's certificate; plain uses the address.
    Pop3Endpoint implicit() const { return {QStringLiteral("localhost"), server.tls_port(), Pop3Security::Implicit, 10000}; }

    PrivateDovecot server;
    // This client trusts the authority that signed the server's certificate.
    LinuxPop3Client client{server.trust_root()};
};

} // namespace

// The same listing runs over STLS on the plain port and over implicit TLS. Each message comes back
// with its headers only, a UIDL and a size.
TEST_F(RealPop3, ListsOverStlsAndOverImplicitTls)
{
    server.deliver(message("first"));
    server.deliver(message("second"));
    for (const Pop3Endpoint &endpoint : {plain(), implicit()}) {
        auto listing = Pop3Dialogue::listing("user", "secret", true);
        EXPECT_EQ(converse(client, endpoint, listing), QString()) << endpoint.port;
        ASSERT_EQ(listing.messages().size(), 2u);
        EXPECT_TRUE(listing.messages()[0].headers.contains("Subject: first"));
        EXPECT_FALSE(listing.messages()[0].headers.contains("body")) << "headers only";
        EXPECT_FALSE(listing.messages()[0].uidl.isEmpty());
        EXPECT_GT(listing.messages()[1].size, 50);
    }
}

TEST_F(RealPop3, DeletesTheTickedMessageAndOnlyIt)
{
    server.deliver(message("keep"));
    server.deliver(message("delete me"));
    auto listing = Pop3Dialogue::listing("user", "secret", true);
    ASSERT_EQ(converse(client, plain(), listing), QString());
    ASSERT_EQ(listing.messages().size(), 2u);
    // The deletion names message 2 by its number and the UIDL the listing found, with 2 as the
    // count. A fresh listing afterwards must find only the kept message.
    auto deletion = Pop3Dialogue::deletion("user", "secret", true, {{2, listing.messages()[1].uidl}}, 2);
    EXPECT_EQ(converse(client, plain(), deletion), QString());
    EXPECT_EQ(deletion.deleted(), 1);

    auto after = Pop3Dialogue::listing("user", "secret", true);
    ASSERT_EQ(converse(client, plain(), after), QString());
    ASSERT_EQ(after.count(), 1) << "a fresh STAT";
    EXPECT_TRUE(after.messages()[0].headers.contains("Subject: keep"));
}

// A refused log-in is explained in Russian and quotes the server's own words.
TEST_F(RealPop3, RefusalsAreToldInRussianWithTheServersWords)
{
    auto wrong = Pop3Dialogue::listing("user", "wrong", true);
    EXPECT_EQ(converse(client, plain(), wrong),
              QStringLiteral("сервер не принял имя пользователя или пароль. Ответ сервера: [AUTH] Authentication failed."));

    // A client that trusts another authority refuses the server's certificate, STLS and POP3S.
    QTemporaryDir elsewhere;
    // An empty trust root cannot verify the server's chain. The refusal names the certificate's
    // subject and issuer, and the log-in never happens.
    LinuxPop3Client stranger(elsewhere.path().toStdString());
    for (const Pop3Endpoint &endpoint : {plain(), implicit()}) {
        auto listing = Pop3Dialogue::listing("user", "secret", true);
        EXPECT_EQ(converse(stranger, endpoint, listing),
                  QStringLiteral("сертификат сервера не заверен известным удостоверяющим центром (возможно, "
                                 "самоподписанный): выдан для «localhost», заверен «Velmora test authority»"))
            << endpoint.port;
        EXPECT_EQ(listing.count(), 0) << "never logged in";
    }

    // The POP3S port taken for a plain one: it waits for TLS, the client for a greeting.
    Pop3Endpoint tls_only = plain();
    // STLS against the TLS port: the server waits for a TLS hello and the client waits for a
    // greeting. After 1000 ms the error suggests that the port needs TLS.
    tls_only.port = server.tls_port();
    tls_only.timeout_ms = 1000;
    auto listing = Pop3Dialogue::listing("user", "secret", true);
    EXPECT_EQ(converse(client, tls_only, listing),
              QStringLiteral("сервер на порту %1 не прислал приветствия POP3: возможно, этот порт только для "
                             "защищенных соединений (TLS), а их программа ведет на порту 995")
                  .arg(server.tls_port()));

    // And the plain port taken for POP3S.
    Pop3Endpoint plain_only = implicit();
    // Implicit TLS against the plain port: the server sends a plain greeting and the handshake
    // fails. Only the opening of the error is checked.
    plain_only.port = server.port();
    auto handshake = Pop3Dialogue::listing("user", "secret", true);
    const auto no_tls = converse(client, plain_only, handshake);
    ASSERT_TRUE(no_tls.has_value());
    EXPECT_TRUE(no_tls->startsWith(QStringLiteral("сервер на порту %1 не начал защищенное соединение (TLS): возможно, "
                                                  "этот порт для соединений без шифрования")
                                       .arg(server.port())))
        << no_tls->toStdString();
}

TEST(Pop3Client, ConnectionFailuresAreToldInRussian)
{
    QTemporaryDir root;
    LinuxPop3Client client(root.path().toStdString());
    int closed_port = 0;
    {
        // The server is closed when it goes out of scope, so the port is free and a connection to
        // it is refused.
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        closed_port = probe.serverPort();
    }
    auto refused = Pop3Dialogue::listing("user", "secret", true);
    EXPECT_EQ(converse(client, {QStringLiteral("127.0.0.1"), closed_port, Pop3Security::StartTls, 5000}, refused),
              QStringLiteral("сервер «127.0.0.1» отказал в соединении на порту %1").arg(closed_port));

    // A server that takes the connection and closes it without a word.
    QTcpServer closing;
    ASSERT_TRUE(closing.listen(QHostAddress::LocalHost, 0));
    // Closes each accepted connection at once, before any greeting.
    QObject::connect(&closing, &QTcpServer::newConnection, &closing,
                     [&] { closing.nextPendingConnection()->disconnectFromHost(); });
    auto hung_up = Pop3Dialogue::listing("user", "secret", true);
    EXPECT_EQ(converse(client, {QStringLiteral("127.0.0.1"), closing.serverPort(), Pop3Security::StartTls, 5000}, hung_up),
              QStringLiteral("сервер закрыл соединение, не прислав приветствия POP3"));
}

// The program's client is the mail module's, loaded beside the program by the first check; a
// module that is not there ends each check with the reason, and nothing is decoded.
TEST(Pop3Client, TheProgramsClientIsTheMailModulesLoadedByTheFirstCheck)
{
    // The module's file is absent from the empty directory. The check ends with a load error that
    // names the file, the client is not left busy, and header decoding returns nothing.
    QTemporaryDir root;
    QTemporaryDir empty;
    MailModule missing(empty.path());
    OnDemandPop3Client without(root.path().toStdString(), missing);
    auto dialogue = Pop3Dialogue::listing("user", "secret", true);
    const auto error = converse(without, {QStringLiteral("127.0.0.1"), 110, Pop3Security::StartTls, 5000}, dialogue);
    ASSERT_TRUE(error);
    EXPECT_TRUE(error->startsWith(QStringLiteral("Не удалось загрузить модуль почты: "))) << error->toStdString();
    EXPECT_TRUE(error->contains(QStringLiteral("velmora-mail.so"))) << error->toStdString();
    EXPECT_FALSE(without.busy());
    EXPECT_FALSE(missing.headers("Subject: x\r\n"));

    // The module is loaded from the build's binary directory. The server refuses every command
    // except QUIT, so a non-empty error together with a non-empty received log shows that the
    // module's client reached it.
    MailModule beside(QStringLiteral(VELMORA_BIN_DIR));
    OnDemandPop3Client client(root.path().toStdString(), beside);
    ScriptedServer server([](QTcpSocket &peer, const QByteArray &command) {
        peer.write(command == "QUIT" ? "+OK bye\r\n" : "-ERR no\r\n");
    });
    auto refused = Pop3Dialogue::listing("user", "secret", true);
    const auto told = converse(client, server.endpoint(), refused);
    ASSERT_TRUE(told);
    EXPECT_FALSE(told->isEmpty()) << "the module's client spoke to the server and was refused";
    EXPECT_FALSE(server.received.empty());
    // A subject written as an RFC 2047 encoded word must come back decoded, and From must give
    // only the address, without the display name.
    const auto headers = beside.headers("Subject: =?UTF-8?B?0J/RgNC40LLQtdGC?=\r\nFrom: Ivan <ivan@mail.ru>\r\n");
    ASSERT_TRUE(headers);
    EXPECT_EQ(headers->subject, QStringLiteral("Привет"));
    EXPECT_EQ(headers->from_address, QStringLiteral("ivan@mail.ru"));
}

TEST(Pop3Client, CertificateRefusalsAreToldInRussian)
{
    // Four verification errors share the text for an unknown authority. Expiry, not yet valid,
    // host name mismatch and revocation each get their own text, and the mismatch names the host
    // that was asked for.
    struct Case {
        QSslError::SslError error;
        QString text;
    };
    const QString untrusted =
        QStringLiteral("сертификат сервера не заверен известным удостоверяющим центром (возможно, самоподписанный)");
    for (const Case &c : {Case{QSslError::SelfSignedCertificate, untrusted},
                          Case{QSslError::SelfSignedCertificateInChain, untrusted},
                          Case{QSslError::UnableToGetLocalIssuerCertificate, untrusted},
                          Case{QSslError::CertificateUntrusted, untrusted},
                          Case{QSslError::CertificateExpired, QStringLiteral("срок действия сертификата сервера истек")},
                          Case{QSslError::CertificateNotYetValid, QStringLiteral("сертификат сервера еще не действует")},
                          Case{QSslError::HostNameMismatch, QStringLiteral("сертификат сервера выдан не для «pop.home.ru»")},
                          Case{QSslError::CertificateRevoked, QStringLiteral("сертификат сервера отозван")}}) {
        EXPECT_EQ(certificate_refusal({QSslError(c.error)}, QStringLiteral("pop.home.ru")), c.text) << c.error;
    }
    // The most telling of several: the name before the authority.
    EXPECT_EQ(certificate_refusal({QSslError(QSslError::SelfSignedCertificate), QSslError(QSslError::HostNameMismatch)},
                                  QStringLiteral("pop.home.ru")),
              QStringLiteral("сертификат сервера выдан не для «pop.home.ru»"));
}

TEST(Pop3Client, ACertificateWithManyNamesIsToldInAFewLines)
{
    // Hundreds of alternative names and common names, as a shared host's certificate may carry.
    QTemporaryDir dir;
    // openssl writes a self-signed EC certificate into the temporary directory, with 400
    // alternative names and 40 common names, valid for two days.
    QStringList names, subject;
    for (int n = 0; n < 400; ++n)
        names << QStringLiteral("DNS:mail%1.hosting-customer.example.net").arg(n);
    for (int n = 0; n < 40; ++n)
        subject << QStringLiteral("CN=customer%1.shared-hosting.example.net").arg(n);
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
                   QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                   QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
                   QLatin1Char('/') + subject.join(QLatin1Char('/')), QStringLiteral("-addext"),
                   QStringLiteral("subjectAltName=") + names.join(QLatin1Char(',')), QStringLiteral("-keyout"),
                   dir.filePath(QStringLiteral("key.pem")), QStringLiteral("-out"), dir.filePath(QStringLiteral("cert.pem"))});
    // Fails here if openssl is missing or rejects these arguments.
    ASSERT_TRUE(openssl.waitForFinished(30000) && openssl.exitCode() == 0) << openssl.readAllStandardError().toStdString();
    const auto certificates = QSslCertificate::fromPath(dir.filePath(QStringLiteral("cert.pem")));
    ASSERT_EQ(certificates.size(), 1);
    ASSERT_EQ(certificates[0].subjectAlternativeNames().size(), 400);

    struct Case {
        QSslError::SslError error;
        QString start;
    };
    for (const Case &c : {Case{QSslError::HostNameMismatch, QStringLiteral("сертификат сервера выдан не для «pop.home.ru», а для «mail")},
                          Case{QSslError::SelfSignedCertificate,
                               QStringLiteral("сертификат сервера не заверен известным удостоверяющим центром (возможно, "
                                              "самоподписанный): выдан для «customer")}}) {
        // The error carries the certificate, so its names can be quoted. The text must stay under
        // 1000 characters, and the cut list must end with "…»".
        const QString text = certificate_refusal({QSslError(c.error, certificates[0])}, QStringLiteral("pop.home.ru"));
        EXPECT_TRUE(text.startsWith(c.start)) << text.left(300).toStdString();
        EXPECT_LT(text.size(), 1000) << c.error;
        EXPECT_TRUE(text.contains(QStringLiteral("…»"))) << "cut, and said to be";
    }
}

// The server listens but never accepts or writes, so the connection opens and no greeting ever
// arrives. The 1000 ms limit must end the check with the no-greeting error.
TEST(Pop3Client, AServerThatNeverAnswersMeetsTheTimeLimit)
{
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
    QTemporaryDir root;
    LinuxPop3Client client(root.path().toStdString());
    auto listing = Pop3Dialogue::listing("user", "secret", true);
    const Pop3Endpoint endpoint{QStringLiteral("127.0.0.1"), silent.serverPort(), Pop3Security::StartTls, 1000};
    // A client that blocked while it waited would let no tick run before it was done.
    int ticks_while_waiting = 0;
    QTimer ticking;
    // Counts only ticks that fire while the client is busy; a client that blocked would leave the
    // count at 0.
    QObject::connect(&ticking, &QTimer::timeout, [&] { ticks_while_waiting += client.busy() ? 1 : 0; });
    ticking.start(100);
    const auto error = converse(client, endpoint, listing);
    ASSERT_TRUE(error.has_value());
    EXPECT_TRUE(error->contains(QStringLiteral("не прислал приветствия POP3"))) << error->toStdString();
    EXPECT_GT(ticks_while_waiting, 0) << "the event loop kept running meanwhile";
    EXPECT_FALSE(client.busy());
}

TEST(Pop3Client, EachReplyHasItsCap)
{
    // A reply that never ends: short lines, sent as fast as the client takes them.
    constexpr qint64 kStream = 32 << 20; // far beyond the cap and what the sockets between hold
    struct Case {
        QByteArray command;
        QString error;
    };
    for (const Case &endless_reply : {Case{"TOP 1 0", QStringLiteral("ответ сервера на TOP длиннее 1024 КБ")},
                                      Case{"UIDL", QStringLiteral("ответ сервера на UIDL длиннее 64 КБ")}}) {
        qint64 streamed = 0;
        ScriptedServer endless(mailbox(2, [&](QTcpSocket &peer, const QByteArray &command) {
            if (command != endless_reply.command)
                return false;
            // Each write is 16384 lines of "a\r\n", 49152 bytes.
            const QByteArray lines = QByteArray("a\r\n").repeated(16 * 1024);
            peer.write("+OK\r\n");
            // streamed is captured by reference. Both it and the server that holds this lambda
            // live until the end of the loop iteration.
            auto more = [&peer, &streamed, lines] {
                // Writes more only while less than one chunk is waiting to go out, so writing
                // keeps pace with the client's reading. streamed ending below 32 MiB shows that
                // the client stopped at its cap.
                while (peer.bytesToWrite() < lines.size() && streamed < kStream) {
                    peer.write(lines);
                    streamed += lines.size();
                }
            };
            QObject::connect(&peer, &QTcpSocket::bytesWritten, &peer, more);
            more();
            return true;
        }));
        auto listing = Pop3Dialogue::listing("user", "secret", true);
        EXPECT_EQ(list_from(endless.endpoint(), listing), endless_reply.error);
        EXPECT_LT(streamed, kStream) << "ended once past the cap, not at the end of the stream";
        EXPECT_TRUE(listing.messages().empty() || listing.messages().back().headers.isEmpty());
    }

    // A big but finished header block still lists.
    const QByteArray big = QByteArray("X-Filler: ").append(QByteArray(90, 'x')).append("\r\n").repeated(2100);
    // 2100 lines of 102 bytes make 214200 bytes. That is above the 204800 (200 KB) checked below
    // and below the 1024 KB cap on TOP.
    ScriptedServer generous(mailbox(1, [&](QTcpSocket &peer, const QByteArray &command) {
        if (command != "TOP 1 0")
            return false;
        peer.write("+OK\r\n" + big + "Subject: big\r\n.\r\n");
        return true;
    }));
    auto big_listing = Pop3Dialogue::listing("user", "secret", true);
    EXPECT_EQ(list_from(generous.endpoint(), big_listing), QString());
    ASSERT_EQ(big_listing.messages().size(), 1u);
    EXPECT_GT(big_listing.messages()[0].headers.size(), 200 * 1024);
    // The terminating "." line and the final CRLF are not kept in the headers.
    EXPECT_TRUE(big_listing.messages()[0].headers.endsWith("Subject: big"));
}

// The server answers STLS with "+OK Begin TLS" and, in the same write, three more replies that
// arrive before TLS starts. The check must refuse them rather than keep them for later commands,
// and the client sends nothing after STLS.
TEST(Pop3Client, NothingSentBeforeTheTlsHandshakeIsBelieved)
{
    ScriptedServer injecting(mailbox(2, [](QTcpSocket &peer, const QByteArray &command) {
        if (command == "CAPA")
            peer.write("+OK\r\nSTLS\r\nUSER\r\n.\r\n");
        else if (command == "STLS")
            peer.write("+OK Begin TLS\r\n+OK\r\n+OK\r\n+OK 2 0\r\n");
        return command == "CAPA" || command == "STLS";
    }));
    auto listing = Pop3Dialogue::listing("user", "secret", true);
    EXPECT_EQ(list_from(injecting.endpoint(), listing),
              QStringLiteral("сервер прислал данные прежде начала TLS: соединение могли подменить"));
    EXPECT_EQ(listing.count(), 0) << "no forged STAT taken";
    EXPECT_EQ(injecting.received, (std::vector<QByteArray>{"CAPA", "STLS"}));
}

TEST(Pop3Client, TheLogInHasItsLimitAndEachReplyItsOwn)
{
    {
        // Each reply in 50 ms: 40 messages take far longer than the log-in limit, and list.
        ScriptedServer slow(mailbox(40), "+OK ready\r\n", 50);
        // Forty TOP replies at 50 ms each take 2000 ms, past the 1500 ms log-in limit. The listing
        // still succeeds, so that limit cannot cover the replies after the log-in, each of which
        // has its own 3000 ms.
        auto listing = Pop3Dialogue::listing("user", "secret", true);
        EXPECT_EQ(list_from(slow.endpoint(1500, 3000), listing), QString());
        EXPECT_EQ(listing.messages().size(), 40u);
    }
    {
        // Quiet after the log-in for longer than a reply may take.
        ScriptedServer quiet(mailbox(3, [](QTcpSocket &, const QByteArray &command) {
            // STAT is never answered, so the 300 ms reply limit ends the check long before the
            // 30000 ms log-in limit.
            return command == "STAT";
        }));
        auto listing = Pop3Dialogue::listing("user", "secret", true);
        EXPECT_EQ(list_from(quiet.endpoint(30000, 300), listing), QStringLiteral("сервер не ответил вовремя"));
    }
}

TEST(Pop3Client, TheWholeChecksCeilingGrowsWithTheCount)
{
    // Two minutes, and per message 16.25 KB at 2880 octets a second and two round trips of 300 ms.
    struct Case {
        int count;
        qint64 ms;
    };
    // Per message, 16640 bytes at 2880 bytes/s is 5777.8 ms; adding 600 ms of round trips gives
    // 6377.8 ms, expected as 6378. So 1 message gives 126378 ms, and 255 give 120000 + 1626390 =
    // 1746390 ms. Results stop at INT_MAX. For comparison, 255 × 8192 bytes take 725333 ms.
    for (const Case &c : {Case{0, 120000}, Case{1, 126378}, Case{255, 1746390}, Case{200000, 1275720000},
                          Case{std::numeric_limits<int>::max(), std::numeric_limits<int>::max()}})
        EXPECT_EQ(Pop3Ceiling{}.for_count(c.count), c.ms) << c.count;
    // A real slow mailbox fits: 255 header blocks of 8 KB take 12 minutes over that line.
    EXPECT_GT(Pop3Ceiling{}.for_count(255), 255 * 8192 * 1000LL / 2880);
}

TEST(Pop3Client, AServerDrippingBytesMeetsTheCeiling)
{
    // A byte every 100 ms, well within each reply's second of silence, to STAT before the count
    // is known or to TOP after it; the ceiling two seconds and one more a message.
    struct Case {
        QByteArray dripped;
        QString error;
    };
    const QString slow = QStringLiteral("сервер передает данные слишком медленно: проверка не уложилась в отведенные ей ");
    for (const Case &c : {Case{"STAT", slow + QStringLiteral("2 с")},
                          Case{"TOP", slow + QStringLiteral("3 с (писем на сервере: 1)")}}) {
        ScriptedServer dripping(mailbox(1, [&c](QTcpSocket &peer, const QByteArray &command) {
            if (!command.startsWith(c.dripped))
                return false;
            // The header block is 5 + 65 + 3 = 73 bytes, or 7.3 s at one byte per 100 ms, over the
            // 3 s ceiling for one message. The 34-byte STAT line takes 3.4 s, over the 2 s
            // ceiling.
            const QByteArray headers = "+OK\r\n" + QByteArray("X-Filler: x\r\n").repeated(5) + ".\r\n";
            trickle(peer, c.dripped == "STAT" ? QByteArray("+OK 1 100 octets, counted slowly\r\n") : headers, false, 100);
            return true;
        }));
        Pop3Endpoint endpoint = dripping.endpoint(10000, 1000);
        // The texts above give this ceiling's meaning: 2 s while STAT has not yet given the count,
        // and one more second for each message.
        endpoint.ceiling = {2000, 1000};
        auto listing = Pop3Dialogue::listing("user", "secret", true);
        EXPECT_EQ(list_from(endpoint, listing), c.error) << c.dripped.toStdString();
    }
}

// The refused log-in must be reported with the server's words whether the server closes right
// after refusing, closes at QUIT, or stays open and never answers QUIT.
TEST(Pop3Client, ARefusedLogInIsToldAtOnce)
{
    // The server closes after its refusal, or at QUIT, or never, without answering QUIT.
    enum Leaving { AtOnce, AtQuit, Never };
    for (const Leaving leaving : {AtOnce, AtQuit, Never}) {
        ScriptedServer refusing(mailbox(1, [leaving](QTcpSocket &peer, const QByteArray &command) {
            if (command.startsWith("PASS")) {
                peer.write("-ERR wrong password\r\n");
                if (leaving == AtOnce)
                    peer.disconnectFromHost();
                return true;
            }
            if (command == "QUIT") {
                if (leaving == AtQuit)
                    peer.disconnectFromHost();
                return true;
            }
            return false;
        }));
        auto listing = Pop3Dialogue::listing("user", "wrong", true);
        EXPECT_EQ(list_from(refusing.endpoint(15000, 15000), listing),
                  QStringLiteral("сервер не принял имя пользователя или пароль. Ответ сервера: wrong password"))
            << leaving;
    }
}

// What broke the client once, kept so that it stays mended.
TEST(Pop3Client, HostileServers)
{
    {
        // Every reply a byte at a time.
        ScriptedServer trickling(mailbox(3, {}, true));
        auto listing = Pop3Dialogue::listing("user", "secret", true);
        EXPECT_EQ(list_from(trickling.endpoint(), listing), QString());
        ASSERT_EQ(listing.messages().size(), 3u);
        EXPECT_EQ(listing.messages()[2].uidl, QByteArray("uid3"));
        EXPECT_EQ(listing.messages()[2].size, 100);
    }
    {
        // A reply not asked for: PASS is never sent on a forged answer.
        ScriptedServer eager(mailbox(1, [](QTcpSocket &peer, const QByteArray &command) {
            // USER is answered with two +OK lines in one write. The second belongs to no command,
            // and the client must not send PASS on the strength of it.
            if (!command.startsWith("USER"))
                return false;
            peer.write("+OK\r\n+OK logged in\r\n");
            return true;
        }));
        auto listing = Pop3Dialogue::listing("user", "secret", true);
        EXPECT_EQ(list_from(eager.endpoint(), listing), QStringLiteral("сервер ответил не по протоколу POP3"));
        for (const QByteArray &command : eager.received)
            EXPECT_FALSE(command.startsWith("PASS")) << command.toStdString();
    }
    {
        // QUIT answered with more than asked in the same segment: the server has committed by
        // then, and the listing and the deletion stand.
        auto chatty = [] {
            // Answers QUIT, adds a line nobody asked for, then closes. QUIT has been acknowledged
            // by then, so the listing or deletion must still stand.
            return mailbox(2, [](QTcpSocket &peer, const QByteArray &command) {
                if (command != "QUIT")
                    return false;
                peer.write("+OK bye\r\n* and something more\r\n");
                peer.disconnectFromHost();
                return true;
            });
        };
        ScriptedServer listing_server(chatty());
        auto listing = Pop3Dialogue::listing("user", "secret", true);
        EXPECT_EQ(list_from(listing_server.endpoint(), listing), QString());
        EXPECT_EQ(listing.messages().size(), 2u);
        ScriptedServer deletion_server(chatty());
        auto deletion = Pop3Dialogue::deletion("user", "secret", true, {{2, "uid2"}}, 2);
        EXPECT_EQ(list_from(deletion_server.endpoint(), deletion), QString());
        EXPECT_EQ(deletion.deleted(), 1);
        // QUIT is the last command received, so the deletion ended with a QUIT.
        EXPECT_EQ(deletion_server.received.back(), QByteArray("QUIT"));
    }
    {
        // QUIT never answered: the listing was whole, and stands.
        ScriptedServer mute(mailbox(2, [](QTcpSocket &, const QByteArray &command) { return command == "QUIT"; }));
        auto listing = Pop3Dialogue::listing("user", "secret", true);
        // QUIT goes unanswered until the 1000 ms reply limit passes, yet the listing is returned.
        EXPECT_EQ(list_from(mute.endpoint(15000, 1000), listing), QString());
        EXPECT_EQ(listing.messages().size(), 2u);
    }
    {
        // The connection closed in the middle of a header block: told at once, nothing listed.
        ScriptedServer closing(mailbox(2, [](QTcpSocket &peer, const QByteArray &command) {
            if (command != "TOP 2 0")
                return false;
            // The headers stop before "." and the connection closes. The error must not be the
            // timeout text, so the close is noticed without waiting out the 15 s limit.
            peer.write("+OK\r\nSubject: half\r\n");
            peer.disconnectFromHost();
            return true;
        }));
        auto listing = Pop3Dialogue::listing("user", "secret", true);
        const auto error = list_from(closing.endpoint(15000, 15000), listing);
        ASSERT_TRUE(error.has_value());
        EXPECT_FALSE(error->isEmpty());
        EXPECT_NE(error, QStringLiteral("сервер не ответил вовремя"));
    }
}
