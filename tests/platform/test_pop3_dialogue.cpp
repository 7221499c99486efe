// The POP3 conversations of the mail page against scripted servers.
#include <algorithm>
#include <iterator>

#include <gtest/gtest.h>

#include "platform/pop3_dialogue.h"
#include "support/qt_print.h"

using namespace platform;

namespace {

// The two helpers build a Pop3Reply as a success flag, the status-line text and the lines of a
// multi-line body; `err` always carries no body, and `ok` defaults to empty text and no lines.
Pop3Reply ok(const char *text = "", std::vector<QByteArray> lines = {}) { return {true, text, std::move(lines)}; }
Pop3Reply err(const char *text) { return {false, text, {}}; }

// Plays the server's replies in order and keeps what the client sent and did.
struct Script {
    // Only the commands of Send steps are collected, in the order the dialogue asked for them.
    std::vector<QByteArray> sent;
    // The last step returned, kept so a test can read its action, command, error and reply_limit
    // after playing.
    Pop3Step last;
    // Each reply answers the previous command. A StartTls step is followed at once by
    // tls_started(), as a client would do after its handshake, and the step that returns replaces
    // it. Any step other than Send stops the loop, so later replies are never fed. play can be
    // called again on the same dialogue to continue the conversation.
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

// The third argument is true, so CAPA follows the greeting, and STLS follows because the
// capabilities offer it. USER is only sent by tls_started(), after the upgrade.
TEST(Pop3Dialogue, ListsHeadersAndSizesAfterAnUpgradeToTls)
{
    auto d = Pop3Dialogue::listing("me", "secret", true);
    Script run;
    run.play(d, {ok("ready"), ok("", {"USER", "STLS", "UIDL"}), ok("go ahead"), ok(), ok("logged in"), ok("2 3000"),
                 ok("", {"1 aaa", "2 bbb"}), ok("", {"Subject: one", "To: me@x.ru"}), ok("1 2048"),
                 ok("", {"Subject: two"}), ok("2 952"), ok("bye")});
    // Traced reply by reply: the greeting leads to CAPA and the capabilities to STLS. The TLS
    // go-ahead leads through tls_started() to USER, then PASS, then STAT. The count "2 3000" leads
    // to UIDL, which maps number to id. Each message then gets TOP n 0 and LIST n, and the last
    // LIST reply leads to QUIT.
    EXPECT_EQ(run.sent, (std::vector<QByteArray>{"CAPA", "STLS", "USER me", "PASS secret", "STAT", "UIDL", "TOP 1 0",
                                                  "LIST 1", "TOP 2 0", "LIST 2", "QUIT"}));
    EXPECT_EQ(run.last.action, Pop3Step::Finished);
    ASSERT_EQ(d.messages().size(), 2u);
    EXPECT_EQ(d.messages()[0].uidl, QByteArray("aaa"));
    // The TOP body lines are joined with CRLF and have no trailing line end.
    EXPECT_EQ(d.messages()[0].headers, QByteArray("Subject: one\r\nTo: me@x.ru"));
    // The size is the second field of the LIST reply "1 2048".
    EXPECT_EQ(d.messages()[0].size, 2048);
    EXPECT_EQ(d.messages()[1].size, 952);
}

TEST(Pop3Dialogue, LogInRules)
{
    {
        // No STLS offered: the plain log-in.
        auto d = Pop3Dialogue::listing("me", "secret", true);
        Script run;
        // The count "0 0" leads straight to QUIT, with no UIDL or TOP.
        run.play(d, {ok(), ok("", {"USER", "UIDL"}), ok(), ok(), ok("0 0"), ok()});
        EXPECT_EQ(run.sent, (std::vector<QByteArray>{"CAPA", "USER me", "PASS secret", "STAT", "QUIT"}));
        EXPECT_EQ(run.last.action, Pop3Step::Finished) << "an empty mailbox";
    }
    {
        // An upgrade offered and refused: never on in plain text.
        auto d = Pop3Dialogue::listing("me", "secret", true);
        Script run;
        run.play(d, {ok(), ok("", {"STLS"}), err("TLS not available")});
        // No USER is sent, and no QUIT either: the refusal of STLS itself ends the dialogue with
        // Failed.
        EXPECT_EQ(run.sent, (std::vector<QByteArray>{"CAPA", "STLS"}));
        EXPECT_EQ(run.last.action, Pop3Step::Failed);
    }
    {
        // With the third argument false no CAPA is sent, and the greeting leads straight to USER.
        auto d = Pop3Dialogue::listing("me", "wrong", false);
        Script run;
        // The refused PASS is still followed by QUIT. The Failed step comes from the QUIT reply
        // and carries the server's words after a fixed prefix.
        run.play(d, {ok(), ok(), err("[AUTH] Authentication failed."), ok()});
        EXPECT_EQ(run.sent, (std::vector<QByteArray>{"USER me", "PASS wrong", "QUIT"}));
        EXPECT_EQ(run.last.action, Pop3Step::Failed);
        EXPECT_EQ(run.last.error, QStringLiteral("сервер не принял имя пользователя или пароль. Ответ сервера: [AUTH] "
                                                 "Authentication failed."));
    }
    {
        // An error after the log-in is told, the connection ended with QUIT.
        auto d = Pop3Dialogue::listing("me", "secret", false);
        Script run;
        // A refused UIDL does not end the listing; TOP 1 0 follows without ids. The refused TOP is
        // then reported as the command name followed by the server's text.
        run.play(d, {ok(), ok(), ok(), ok("1 10"), err("no UIDL"), err("no such message"), ok()});
        EXPECT_EQ(run.sent.back(), QByteArray("QUIT"));
        EXPECT_EQ(run.last.error, QStringLiteral("TOP: no such message"));
    }
}

TEST(Pop3Dialogue, DeletesOnlyTheMessagesStillWhereTheyWere)
{
    // Each entry pairs a message number with the id seen when the mailbox was listed. The last
    // argument of deletion() is the count seen then.
    const std::vector<Pop3Dialogue::Ticked> ticked = {{1, "aaa"}, {2, "bbb"}, {3, "ccc"}};
    {
        // Message 2 was removed elsewhere and another arrived: the count is equal, the 2 differs.
        auto d = Pop3Dialogue::deletion("me", "secret", false, ticked, 3);
        Script run;
        // Traced: number 1 still has id aaa, so DELE 1 is sent. Number 2 now has ccc instead of
        // bbb, and ccc is at 2 instead of 3, so both of those are skipped. Matching needs the same
        // number and the same id.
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
        // DELE 1 succeeds and DELE 2 is refused. Drop closes without QUIT, and POP3 only carries
        // out deletions after QUIT, so DELE 1 is undone as well.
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

TEST(Pop3Dialogue, MessageNumbersStandForMessagesOnlyWhereTheListingHadNoIds)
{
    const std::vector<Pop3Dialogue::Ticked> identified = {{1, "aaa"}, {2, "bbb"}};
    const std::vector<Pop3Dialogue::Ticked> numbered = {{1, {}}, {3, {}}};
    // The replies in from_stat start with the STAT reply; deleted lists the DELE commands expected
    // in order, and the two flags are the expected dialogue state.
    struct Case {
        const char *what;
        std::vector<Pop3Dialogue::Ticked> ticked;
        std::vector<Pop3Reply> from_stat;
        std::vector<QByteArray> deleted;
        bool uidl_missing;
        bool count_changed;
    };
    // The ids once known but now absent, through a refusal or an empty list, set uidl_missing and
    // block deletion even at the same count. With another count, count_changed is set instead.
    // Only entries that never had ids are deleted by number, and only at an unchanged count.
    const Case cases[] = {
        {"listed with ids, UIDL refused now", identified, {ok("3 30"), err("unknown command")}, {}, true, false},
        {"listed with ids, no ids now", identified, {ok("3 30"), ok("", {})}, {}, true, false},
        {"listed with ids, no ids and another count", identified, {ok("2 20"), err("unknown command")}, {}, false, true},
        {"never any ids, the same count", numbered, {ok("3 30"), err("unknown command"), ok(), ok()},
         {"DELE 1", "DELE 3"}, false, false},
    };
    for (const Case &c : cases) {
        auto d = Pop3Dialogue::deletion("me", "secret", false, c.ticked, 3);
        Script run;
        // Three replies answer the greeting, USER and PASS; "bye" answers the final QUIT.
        std::vector<Pop3Reply> replies = {ok(), ok(), ok()};
        replies.insert(replies.end(), c.from_stat.begin(), c.from_stat.end());
        replies.push_back(ok("bye"));
        run.play(d, replies);
        std::vector<QByteArray> deleted;
        // Only DELE commands are compared, so the rest of the conversation can differ between
        // cases.
        std::copy_if(run.sent.begin(), run.sent.end(), std::back_inserter(deleted),
                     [](const QByteArray &command) { return command.startsWith("DELE"); });
        EXPECT_EQ(deleted, c.deleted) << c.what;
        EXPECT_EQ(run.sent.back(), QByteArray("QUIT")) << c.what;
        EXPECT_EQ(run.last.action, Pop3Step::Finished) << c.what;
        EXPECT_EQ(d.uidl_missing(), c.uidl_missing) << c.what;
        EXPECT_EQ(d.count_changed(), c.count_changed) << c.what;
        // Every ticked entry is counted exactly once, as deleted or as skipped.
        EXPECT_EQ(d.deleted() + d.skipped(), 2) << c.what;
    }
}

TEST(Pop3Dialogue, TellsWhenTheMailboxIsOpen)
{
    int told = 0;
    auto d = Pop3Dialogue::listing("me", "secret", false);
    // The callback counts its calls so the test can see when, and how often, it fires.
    d.on_mailbox_open([&] { ++told; });
    Script run;
    // These replies cover the greeting, USER and PASS, leaving STAT sent but unanswered.
    run.play(d, {ok(), ok(), ok()});
    EXPECT_EQ(told, 0) << "not before the count";
    // The same Script resumes the dialogue: the STAT reply fires the callback once.
    run.play(d, {ok("1 10")});
    EXPECT_EQ(told, 1);
}

TEST(Pop3Dialogue, ANumberThatIsNoneOfTheMailboxsEndsTheConversation)
{
    // A lambda, so each case gets a fresh vector to append to.
    const auto logged_in = [] { return std::vector<Pop3Reply>{ok(), ok(), ok()}; };
    struct Case {
        const char *what;
        std::vector<Pop3Reply> after_login;
    };
    // The numbers must fit their types: the STAT count is a non-negative int, and the sizes must
    // not be negative or beyond 64 bits. A UIDL number lies between 1 and the count, and each line
    // needs an id. A LIST reply must name the message asked for. 4294967297 is 2^32 + 1, so
    // cutting it to 32 bits would give 1.
    const Case cases[] = {
        {"a count beyond an int", {ok("99999999999 0")}},
        {"a count below zero", {ok("-1 0")}},
        {"a count that is no number", {ok("2x 0")}},
        {"a message number beyond 32 bits", {ok("2 20"), ok("", {"4294967297 uid1", "2 uid2"})}},
        {"a message number beyond the count", {ok("2 20"), ok("", {"1 uid1", "3 uid3"})}},
        {"message number 0", {ok("2 20"), ok("", {"0 uid0"})}},
        {"a UIDL line without its id", {ok("2 20"), ok("", {"1"})}},
        {"a size below zero", {ok("1 10"), ok("", {"1 uid1"}), ok("", {"Subject: x"}), ok("1 -5")}},
        {"a size beyond 64 bits", {ok("1 10"), ok("", {"1 uid1"}), ok("", {"Subject: x"}), ok("1 99999999999999999999")}},
        {"the size of another message", {ok("1 10"), ok("", {"1 uid1"}), ok("", {"Subject: x"}), ok("2 100")}},
    };
    for (const Case &c : cases) {
        auto d = Pop3Dialogue::listing("me", "secret", false);
        Script run;
        std::vector<Pop3Reply> replies = logged_in();
        replies.insert(replies.end(), c.after_login.begin(), c.after_login.end());
        replies.push_back(ok("bye"));
        run.play(d, replies);
        // Each case still ends politely with QUIT, and the Failed step after "bye" names a
        // protocol violation.
        EXPECT_EQ(run.sent.back(), QByteArray("QUIT")) << c.what;
        EXPECT_EQ(run.last.action, Pop3Step::Failed) << c.what;
        EXPECT_TRUE(run.last.error.contains(QStringLiteral("не по протоколу POP3"))) << c.what;
    }

    // In a deletion the message the server numbers 4294967297 is never deleted as message 1.
    auto d = Pop3Dialogue::deletion("me", "secret", false, {{1, "uid1"}}, 2);
    Script run;
    run.play(d, {ok(), ok(), ok(), ok("2 20"), ok("", {"4294967297 uid1", "2 uid2"}), ok("bye")});
    // The bad UIDL line stops the deletion before any DELE, although uid1 was ticked as number 1.
    EXPECT_EQ(run.sent, (std::vector<QByteArray>{"USER me", "PASS secret", "STAT", "UIDL", "QUIT"}));
    EXPECT_EQ(d.deleted(), 0);
}

TEST(Pop3Dialogue, WhatTheRepliesKeepIsBounded)
{
    // Returns the reply_limit attached to the UIDL step, which is sized from the STAT count.
    auto limit_of = [](const char *count) {
        auto d = Pop3Dialogue::listing("me", "secret", false);
        Script run;
        run.play(d, {ok(), ok(), ok(), ok(count)});
        EXPECT_EQ(run.sent.back(), QByteArray("UIDL"));
        return run.last.reply_limit;
    };
    EXPECT_LT(limit_of("3 30"), 100 * 1024) << "a small mailbox's UIDL is small";
    // Worked: 100000 messages at 82 octets per UIDL line need 8,200,000 octets.
    EXPECT_GT(limit_of("100000 0"), 100000 * 82) << "room for the longest ids RFC 1939 allows";
    // 64 << 20 is 67,108,864 octets; the claimed count of two thousand million would need far
    // more.
    EXPECT_LE(limit_of("2000000000 0"), 64 << 20) << "a lying count does not lift the cap";

    // A server claiming two thousand million messages, each with a header block near the cap.
    auto d = Pop3Dialogue::listing("me", "secret", false);
    Script run;
    // The refused UIDL makes the dialogue walk message numbers with TOP.
    run.play(d, {ok(), ok(), ok(), ok("2000000000 0"), err("no UIDL")});
    // Each TOP reply is filled with 1000-octet lines, as many as its limit allows at the reader's
    // per-line cost, capped at 900. The LIST reply then repeats the number of the message just
    // listed so it passes the number check. The loop ends once the dialogue sends something other
    // than TOP.
    while (run.last.action == Pop3Step::Send && run.sent.back().startsWith("TOP")) {
        EXPECT_LE(run.last.reply_limit, 1 << 20);
        // As much as the reader lets through: 1000-octet lines up to the limit.
        const auto lines = std::size_t(std::min<qsizetype>(900, run.last.reply_limit / (1000 + Pop3ReplyReader::kLineCost)));
        run.play(d, {ok("", std::vector<QByteArray>(lines, QByteArray(1000, 'h')))});
        run.play(d, {{true, QByteArray::number(d.messages().back().number) + " 10", {}}});
    }
    // Kept headers stay under the 64 MiB total, yet more than 50 messages fit. The budget ending
    // the listing leads to QUIT, and the Failed step after "bye" names the limit.
    qsizetype kept = 0;
    for (const ListedMessage &m : d.messages())
        kept += m.headers.size();
    EXPECT_GT(d.messages().size(), 50u);
    EXPECT_LE(kept, qsizetype(64) << 20);
    EXPECT_EQ(run.sent.back(), QByteArray("QUIT"));
    run.play(d, {ok("bye")});
    EXPECT_EQ(run.last.action, Pop3Step::Failed);
    EXPECT_TRUE(run.last.error.contains(QStringLiteral("64 МБ"))) << run.last.error.toStdString();
}

TEST(Pop3Dialogue, HandsEachMessageOverAndCountsItAgainstTheBudget)
{
    std::vector<ListedMessage> taken;
    auto d = Pop3Dialogue::listing("me", "secret", false);
    // With this callback each message is handed over instead of kept, so messages() stays empty.
    d.on_message([&](ListedMessage m) { taken.push_back(std::move(m)); });
    Script run;
    run.play(d, {ok(), ok(), ok(), ok("2 3000"), ok("", {"1 aaa", "2 bbb"}), ok("", {"Subject: one"}), ok("1 2048"),
                 ok("", {"Subject: two", "To: me@x.ru"}), ok("2 952"), ok("bye")});
    EXPECT_EQ(run.last.action, Pop3Step::Finished);
    EXPECT_TRUE(d.messages().empty()) << "nothing kept twice";
    ASSERT_EQ(taken.size(), 2u);
    EXPECT_EQ(taken[1].number, 2);
    EXPECT_EQ(taken[1].uidl, QByteArray("bbb"));
    EXPECT_EQ(taken[1].headers, QByteArray("Subject: two\r\nTo: me@x.ru"));
    EXPECT_EQ(taken[1].size, 952);

    // A server claiming two thousand million messages, each with a header block near the cap: the
    // budget ends the listing though the dialogue keeps none of them.
    taken.clear();
    auto lying = Pop3Dialogue::listing("me", "secret", false);
    lying.on_message([&](ListedMessage m) { taken.push_back(std::move(m)); });
    Script lies;
    lies.play(lying, {ok(), ok(), ok(), ok("2000000000 0"), err("no UIDL")});
    // The round count bounds the loop in case the budget never ends it. Each round answers TOP
    // with a full block and LIST with number n.
    for (int n = 1; n < 1000 && lies.last.action == Pop3Step::Send && lies.sent.back().startsWith("TOP"); ++n) {
        const auto lines = std::size_t(lies.last.reply_limit / (1000 + Pop3ReplyReader::kLineCost));
        lies.play(lying, {ok("", std::vector<QByteArray>(lines, QByteArray(1000, 'h'))),
                          {true, QByteArray::number(n) + " 10", {}}});
    }
    // Handed-over headers still count against the total, so the listing stops after between 50 and
    // 100 large blocks.
    EXPECT_GT(taken.size(), 50u);
    EXPECT_LT(taken.size(), 100u);
    EXPECT_EQ(lies.sent.back(), QByteArray("QUIT"));
    lies.play(lying, {ok("bye")});
    EXPECT_TRUE(lies.last.error.contains(QStringLiteral("64 МБ"))) << lies.last.error.toStdString();
}

TEST(Pop3Dialogue, TheBudgetsEndIsToldAsSuch)
{
    // Lines of up to 1000 octets that the reader would count as `cost` at most.
    auto block_of = [](qsizetype cost) {
        std::vector<QByteArray> lines;
        // Each line costs its length plus kLineCost, so the lines total no more than `cost`; a
        // cost of kLineCost or less gives no lines at all.
        for (; cost > Pop3ReplyReader::kLineCost; cost -= 1000 + Pop3ReplyReader::kLineCost)
            lines.push_back(QByteArray(std::min<qsizetype>(1000, cost - Pop3ReplyReader::kLineCost), 'h'));
        return lines;
    };
    // Every header block takes all but a kilobyte of the room it is given, down to blocks of an
    // ordinary 4 KB: the room left for the last ones shrinks to almost nothing. Or, once the
    // budget bounds the room, a block a kilobyte larger than it.
    for (const bool overflowing : {false, true}) {
        auto d = Pop3Dialogue::listing("me", "secret", false);
        Script run;
        run.play(d, {ok(), ok(), ok(), ok("100000 0"), err("no UIDL")});
        while (run.last.action == Pop3Step::Send && run.sent.back().startsWith("TOP")) {
            const qsizetype room = run.last.reply_limit;
            // In the overflowing pass, once the room is under 1 MiB each block is 1024 octets over
            // its limit. Otherwise a block takes all but a kilobyte of its room, and at 5 KB of
            // room or less it is 4 KB.
            const qsizetype cost = overflowing && room < (1 << 20) ? room + 1024
                                   : room > 5 * 1024                ? room - 1024
                                                                    : 4 * 1024;
            run.play(d, {ok("", block_of(cost))});
            // A block over its limit can end the dialogue on the TOP reply itself, so LIST is only
            // answered while it still asks.
            if (run.last.action == Pop3Step::Send)
                run.play(d, {{true, QByteArray::number(d.messages().back().number) + " 10", {}}});
        }
        // If the dialogue chose QUIT, it is answered so the final step and its error become
        // visible.
        if (run.last.action == Pop3Step::Send && run.sent.back() == "QUIT")
            run.play(d, {ok("bye")});
        EXPECT_GT(d.messages().size(), 50u) << overflowing;
        EXPECT_NE(run.last.action, Pop3Step::Send) << overflowing;
        EXPECT_TRUE(run.last.error.contains(QStringLiteral("64 МБ"))) << overflowing << ": " << run.last.error.toStdString();
    }
}

TEST(Pop3Dialogue, TheServersWordsAreCutToAFewLines)
{
    // 64 KB of words: a server may say as much as the reader takes in one line.
    const QByteArray words = QByteArray("wordy ").repeated(64 * 1024 / 6);
    const Pop3Reply wordy_err{false, words, {}};
    // The count field parses, but the text after it makes the reply not POP3.
    const Pop3Reply wordy_count{true, "2 " + words + "x", {}};
    struct Case {
        const char *what;
        std::vector<Pop3Reply> replies;
        QString start;
    };
    const Case cases[] = {
        {"greeting", {wordy_err}, QStringLiteral("сервер отказался начать сеанс. Ответ сервера: wordy wordy")},
        {"STLS", {ok(), ok("", {"STLS"}), wordy_err}, QStringLiteral("STLS: wordy wordy")},
        {"PASS", {ok(), ok("", {"USER"}), ok(), wordy_err, ok()},
         QStringLiteral("сервер не принял имя пользователя или пароль. Ответ сервера: wordy wordy")},
        {"STAT", {ok(), ok("", {"USER"}), ok(), ok(), wordy_err, ok()}, QStringLiteral("STAT: wordy wordy")},
        {"STAT not POP3", {ok(), ok("", {"USER"}), ok(), ok(), Pop3Reply{true, "x" + words, {}}, ok()},
         QStringLiteral("STAT: сервер ответил не по протоколу POP3: \"xwordy wordy")},
        {"TOP", {ok(), ok("", {"USER"}), ok(), ok(), ok("1 10"), err("no UIDL"), wordy_err, ok()},
         QStringLiteral("TOP: wordy wordy")},
        {"LIST not POP3", {ok(), ok("", {"USER"}), ok(), ok(), ok("1 10"), err("no UIDL"), ok(), wordy_count, ok()},
         QStringLiteral("LIST: сервер ответил не по протоколу POP3: \"2 wordy wordy")},
        {"QUIT", {ok(), ok("", {"USER"}), ok(), ok(), ok("0 0"), wordy_err}, QStringLiteral("QUIT: wordy wordy")},
    };
    for (const Case &c : cases) {
        // TLS is requested, so each case supplies capabilities; in the PASS, STAT, TOP, LIST and
        // QUIT cases they offer USER only, so no STLS is sent.
        auto d = Pop3Dialogue::listing("me", "secret", true);
        Script run;
        run.play(d, c.replies);
        // ASSERT, since the checks below read an error that only exists once the conversation has
        // ended.
        ASSERT_NE(run.last.action, Pop3Step::Send) << c.what;
        EXPECT_TRUE(run.last.error.startsWith(c.start)) << c.what << ": " << run.last.error.left(200).toStdString();
        EXPECT_LT(run.last.error.size(), 1000) << c.what;
        // The quoted server text is cut below 1000 characters and marked with an ellipsis.
        EXPECT_TRUE(run.last.error.contains(QStringLiteral("…"))) << c.what << ": cut, and said to be";
    }
    auto deletion = Pop3Dialogue::deletion("me", "secret", false, {{1, "a"}}, 1);
    Script run;
    // The refused DELE drops the connection, and its error is cut the same way.
    run.play(deletion, {ok(), ok(), ok(), ok("1 10"), ok("", {"1 a"}), wordy_err});
    EXPECT_EQ(run.last.action, Pop3Step::Drop);
    EXPECT_TRUE(run.last.error.startsWith(QStringLiteral("DELE: wordy"))) << run.last.error.left(200).toStdString();
    EXPECT_LT(run.last.error.size(), 1000);
}

TEST(Pop3Dialogue, NoReplyIsTakenWhileTlsStarts)
{
    auto d = Pop3Dialogue::listing("me", "secret", true);
    EXPECT_EQ(d.on_reply(ok()).command, QByteArray("CAPA"));
    EXPECT_EQ(d.on_reply(ok("", {"STLS"})).command, QByteArray("STLS"));
    // The STLS go-ahead returns StartTls and waits for tls_started(), which this test never calls.
    EXPECT_EQ(d.on_reply(ok("Begin TLS")).action, Pop3Step::StartTls);
    // Any reply arriving before tls_started() would come over the unencrypted link; it is answered
    // with Drop and an error mentioning TLS.
    const Pop3Step forged = d.on_reply(ok());
    EXPECT_EQ(forged.action, Pop3Step::Drop);
    EXPECT_TRUE(forged.error.contains(QStringLiteral("TLS")));
    EXPECT_FALSE(d.logged_in());
}

TEST(Pop3Dialogue, AConnectionClosedAfterQuit)
{
    {
        // A refused password, and the server gone before it answers QUIT: the refusal is told.
        auto d = Pop3Dialogue::listing("me", "wrong", false);
        Script run;
        // The refused PASS leads to QUIT, which the server never answers.
        run.play(d, {ok(), ok(), err("wrong password")});
        ASSERT_EQ(run.sent.back(), QByteArray("QUIT"));
        // The close is handled by on_closed(), which gives a step only when the dialogue expected
        // one. Repeated calls here give the same failure.
        ASSERT_TRUE(d.on_closed().has_value());
        EXPECT_EQ(d.on_closed()->action, Pop3Step::Failed);
        EXPECT_EQ(d.on_closed()->error,
                  QStringLiteral("сервер не принял имя пользователя или пароль. Ответ сервера: wrong password"));
    }
    {
        // A listing read to its end stands; a deletion the server never confirmed does not.
        auto listing = Pop3Dialogue::listing("me", "secret", false);
        auto deletion = Pop3Dialogue::deletion("me", "secret", false, {{1, "a"}}, 1);
        Script list_run;
        list_run.play(listing, {ok(), ok(), ok(), ok("0 0")});
        Script delete_run;
        delete_run.play(deletion, {ok(), ok(), ok(), ok("1 10"), ok("", {"1 a"}), ok()});
        ASSERT_EQ(list_run.sent.back(), QByteArray("QUIT"));
        ASSERT_EQ(delete_run.sent.back(), QByteArray("QUIT"));
        // A listing that has reached QUIT is complete, so the close counts as Finished. The
        // deletion is Failed because its QUIT, which carries out the DELEs, was never confirmed.
        EXPECT_EQ(listing.on_closed()->action, Pop3Step::Finished);
        EXPECT_EQ(deletion.on_closed()->action, Pop3Step::Failed);
    }
    {
        // Closed in the middle: a failure of the connection, told by the client.
        auto d = Pop3Dialogue::listing("me", "secret", false);
        Script run;
        run.play(d, {ok(), ok(), ok(), ok("1 10")});
        // With STAT answered and UIDL pending, no step is given; the client reports the broken
        // connection itself.
        EXPECT_FALSE(d.on_closed().has_value());
    }
}
