// The POP3 conversations of the mail page against scripted servers.
#include <gtest/gtest.h>

#include "platform/pop3_dialogue.h"
#include "support/qt_print.h"

using namespace platform;

namespace {

Pop3Reply ok(const char *text = "", std::vector<QByteArray> lines = {}) { return {true, text, std::move(lines)}; }
Pop3Reply err(const char *text) { return {false, text, {}}; }

// Plays the server's replies in order and keeps what the client sent and did.
struct Script {
    std::vector<QByteArray> sent;
    Pop3Step last;
    void play(Pop3Dialogue &d, const std::vector<Pop3Reply> &replies)
    {
        for (const Pop3Reply &r : replies) {
            last = d.on_reply(r);
            if (last.action == Pop3Step::StartTls)
                last = d.tls_started();
            if (last.action == Pop3Step::Send)
                sent.push_back(last.command);
            else
                break;
        }
    }
};

} // namespace

TEST(Pop3Dialogue, ListsHeadersAndSizesAfterAnUpgradeToTls)
{
    auto d = Pop3Dialogue::listing("me", "secret", true);
    Script run;
    run.play(d, {ok("ready"), ok("", {"USER", "STLS", "UIDL"}), ok("go ahead"), ok(), ok("logged in"), ok("2 3000"),
                 ok("", {"1 aaa", "2 bbb"}), ok("", {"Subject: one", "To: me@x.ru"}), ok("1 2048"),
                 ok("", {"Subject: two"}), ok("2 952"), ok("bye")});
    EXPECT_EQ(run.sent, (std::vector<QByteArray>{"CAPA", "STLS", "USER me", "PASS secret", "STAT", "UIDL", "TOP 1 0",
                                                  "LIST 1", "TOP 2 0", "LIST 2", "QUIT"}));
    EXPECT_EQ(run.last.action, Pop3Step::Finished);
    ASSERT_EQ(d.messages().size(), 2u);
    EXPECT_EQ(d.messages()[0].uidl, QByteArray("aaa"));
    EXPECT_EQ(d.messages()[0].headers, QByteArray("Subject: one\r\nTo: me@x.ru"));
    EXPECT_EQ(d.messages()[0].size, 2048);
    EXPECT_EQ(d.messages()[1].size, 952);
}

TEST(Pop3Dialogue, LogInRules)
{
    {
        // No STLS offered: the plain log-in.
        auto d = Pop3Dialogue::listing("me", "secret", true);
        Script run;
        run.play(d, {ok(), ok("", {"USER", "UIDL"}), ok(), ok(), ok("0 0"), ok()});
        EXPECT_EQ(run.sent, (std::vector<QByteArray>{"CAPA", "USER me", "PASS secret", "STAT", "QUIT"}));
        EXPECT_EQ(run.last.action, Pop3Step::Finished) << "an empty mailbox";
    }
    {
        // An upgrade offered and refused: never on in plain text.
        auto d = Pop3Dialogue::listing("me", "secret", true);
        Script run;
        run.play(d, {ok(), ok("", {"STLS"}), err("TLS not available")});
        EXPECT_EQ(run.sent, (std::vector<QByteArray>{"CAPA", "STLS"}));
        EXPECT_EQ(run.last.action, Pop3Step::Failed);
    }
    {
        auto d = Pop3Dialogue::listing("me", "wrong", false);
        Script run;
        run.play(d, {ok(), ok(), err("[AUTH] Authentication failed."), ok()});
        EXPECT_EQ(run.sent, (std::vector<QByteArray>{"USER me", "PASS wrong", "QUIT"}));
        EXPECT_EQ(run.last.action, Pop3Step::Failed);
        EXPECT_EQ(run.last.error, QStringLiteral("[AUTH] Authentication failed."));
    }
    {
        // An error after the log-in is told, the connection ended with QUIT.
        auto d = Pop3Dialogue::listing("me", "secret", false);
        Script run;
        run.play(d, {ok(), ok(), ok(), ok("1 10"), err("no UIDL"), err("no such message"), ok()});
        EXPECT_EQ(run.sent.back(), QByteArray("QUIT"));
        EXPECT_EQ(run.last.error, QStringLiteral("TOP: no such message"));
    }
}

TEST(Pop3Dialogue, DeletesOnlyTheMessagesStillWhereTheyWere)
{
    const std::vector<Pop3Dialogue::Ticked> ticked = {{1, "aaa"}, {2, "bbb"}, {3, "ccc"}};
    {
        // Message 2 was removed elsewhere and another arrived: the count is equal, the 2 differs.
        auto d = Pop3Dialogue::deletion("me", "secret", false, ticked, 3);
        Script run;
        run.play(d, {ok(), ok(), ok(), ok("3 30"), ok("", {"1 aaa", "2 ccc", "3 ddd"}), ok(), ok("bye")});
        EXPECT_EQ(run.sent, (std::vector<QByteArray>{"USER me", "PASS secret", "STAT", "UIDL", "DELE 1", "QUIT"}));
        EXPECT_EQ(run.last.action, Pop3Step::Finished);
        EXPECT_EQ(d.deleted(), 1);
        EXPECT_EQ(d.skipped(), 2);
    }
    {
        // A refused deletion: dropped without QUIT, so nothing is carried out.
        auto d = Pop3Dialogue::deletion("me", "secret", false, ticked, 3);
        Script run;
        run.play(d, {ok(), ok(), ok(), ok("3 30"), ok("", {"1 aaa", "2 bbb", "3 ccc"}), ok(), err("locked")});
        EXPECT_EQ(run.last.action, Pop3Step::Drop);
        EXPECT_EQ(run.sent.back(), QByteArray("DELE 2"));
    }
    {
        // Without UIDL the count decides: changed, nothing is deleted.
        auto d = Pop3Dialogue::deletion("me", "secret", false, {{1, {}}, {2, {}}}, 3);
        Script run;
        run.play(d, {ok(), ok(), ok(), ok("4 40"), err("unknown command"), ok()});
        EXPECT_EQ(run.sent.back(), QByteArray("QUIT"));
        EXPECT_EQ(d.deleted(), 0);
        EXPECT_EQ(d.skipped(), 2);
    }
}

TEST(Pop3Dialogue, TellsWhenTheMailboxIsOpen)
{
    int told = 0;
    auto d = Pop3Dialogue::listing("me", "secret", false);
    d.on_mailbox_open([&] { ++told; });
    Script run;
    run.play(d, {ok(), ok(), ok()});
    EXPECT_EQ(told, 0) << "not before the count";
    run.play(d, {ok("1 10")});
    EXPECT_EQ(told, 1);
}
