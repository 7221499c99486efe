// The POP3 client against a real server: a private Dovecot on loopback, with TLS both ways.
#include <QTcpServer>
#include <QTest>

#include <gtest/gtest.h>

#include "platform/linux/linux_pop3.h"
#include "support/dovecot.h"
#include "support/wait.h"
#include "support/qt_print.h"

using namespace platform;

namespace {

QByteArray message(const char *subject, const char *to = "user@localhost")
{
    return QByteArray("From: Ivan <ivan@mail.ru>\r\nTo: ") + to + "\r\nSubject: " + subject +
           "\r\n\r\nbody line one\r\n.starts with a dot\r\n";
}

// Runs a dialogue to its end; the error text, or nothing when it never ended.
std::optional<QString> converse(Pop3Client &client, const Pop3Endpoint &endpoint, Pop3Dialogue &dialogue)
{
    std::optional<QString> result;
    client.run(endpoint, dialogue, [&](const QString &error) { result = error; });
    wait_until([&] { return result.has_value(); }, 20000);
    return result;
}

class RealPop3 : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server.ok()) << "a private Dovecot must start"; }
    Pop3Endpoint plain() const { return {QStringLiteral("127.0.0.1"), server.port(), Pop3Security::StartTls, 10000}; }
    Pop3Endpoint implicit() const { return {QStringLiteral("localhost"), server.tls_port(), Pop3Security::Implicit, 10000}; }

    PrivateDovecot server;
    LinuxPop3Client client{server.trust_root()};
};

} // namespace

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
    auto deletion = Pop3Dialogue::deletion("user", "secret", true, {{2, listing.messages()[1].uidl}}, 2);
    EXPECT_EQ(converse(client, plain(), deletion), QString());
    EXPECT_EQ(deletion.deleted(), 1);

    auto after = Pop3Dialogue::listing("user", "secret", true);
    ASSERT_EQ(converse(client, plain(), after), QString());
    ASSERT_EQ(after.count(), 1) << "a fresh STAT";
    EXPECT_TRUE(after.messages()[0].headers.contains("Subject: keep"));
}

TEST_F(RealPop3, RefusalsAreTold)
{
    auto wrong = Pop3Dialogue::listing("user", "wrong", true);
    const auto refused = converse(client, plain(), wrong);
    ASSERT_TRUE(refused.has_value());
    EXPECT_FALSE(refused->isEmpty());

    // A client that trusts another authority refuses the server's certificate, STLS and POP3S.
    QTemporaryDir elsewhere;
    LinuxPop3Client stranger(elsewhere.path().toStdString());
    for (const Pop3Endpoint &endpoint : {plain(), implicit()}) {
        auto listing = Pop3Dialogue::listing("user", "secret", true);
        const auto error = converse(stranger, endpoint, listing);
        ASSERT_TRUE(error.has_value());
        EXPECT_FALSE(error->isEmpty()) << endpoint.port;
        EXPECT_EQ(listing.count(), 0) << "never logged in";
    }
}

TEST(Pop3Client, AServerThatNeverAnswersMeetsTheTimeLimit)
{
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
    QTemporaryDir root;
    LinuxPop3Client client(root.path().toStdString());
    auto listing = Pop3Dialogue::listing("user", "secret", true);
    const Pop3Endpoint endpoint{QStringLiteral("127.0.0.1"), silent.serverPort(), Pop3Security::StartTls, 1000};
    int ticks = 0;
    QTimer ticking;
    QObject::connect(&ticking, &QTimer::timeout, [&] { ++ticks; });
    ticking.start(100);
    EXPECT_EQ(converse(client, endpoint, listing), QStringLiteral("сервер не ответил вовремя"));
    EXPECT_GE(ticks, 5) << "the event loop kept running meanwhile";
    EXPECT_FALSE(client.busy());
}
