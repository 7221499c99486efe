// Reading a POP3 server's replies from the bytes as they arrive.
#include <gtest/gtest.h>

#include "platform/pop3_replies.h"

using namespace platform;

TEST(Pop3Replies, StatusLinesAndBlocksInAnyPieces)
{
    // Five replies in one stream: a greeting, a status, a block whose ".." line is unstuffed and
    // whose lone "." ends it, an error to a block command, and a last line ended by a bare line
    // feed.
    const QByteArray server = "+OK ready\r\n"
                              "+OK 2 320\r\n"
                              "+OK headers follow\r\nSubject: x\r\n..dot first\r\n\r\n.\r\n"
                              "-ERR no such message\r\n"
                              "+OK 2 120\n";
    // Fed one byte at a time, three at a time and all at once (1000 is past the stream's length),
    // the reader must give the same five replies.
    for (const int piece : {1, 3, 1000}) {
        Pop3ReplyReader reader;
        // One expectation per reply, in order: the third and fourth are block commands, so the
        // -ERR line alone must end the fourth.
        for (const bool multi : {false, false, true, true, false})
            reader.expect(multi);
        for (qsizetype i = 0; i < server.size(); i += piece)
            reader.feed(server.mid(i, piece));
        std::vector<Pop3Reply> replies;
        while (auto r = reader.next())
            replies.push_back(*r);
        ASSERT_EQ(replies.size(), 5u) << piece;
        EXPECT_TRUE(replies[0].ok);
        EXPECT_EQ(replies[1].text, QByteArray("2 320"));
        EXPECT_EQ(replies[2].lines, (std::vector<QByteArray>{"Subject: x", ".dot first", ""})) << "dot-unstuffed";
        EXPECT_FALSE(replies[3].ok) << "an error answers a block command in one line";
        EXPECT_TRUE(replies[3].lines.empty());
        EXPECT_EQ(replies[4].text, QByteArray("2 120")) << "a bare line feed ends a line too";
        EXPECT_FALSE(reader.broken());
    }
}

TEST(Pop3Replies, WhatNoServerSendsBreaksTheStream)
{
    Pop3ReplyReader garbage;
    garbage.expect(false);
    // A line that starts with neither "+OK" nor "-ERR" breaks the reader, and a broken reader
    // gives no reply.
    garbage.feed("HTTP/1.1 400 Bad Request\r\n");
    EXPECT_TRUE(garbage.broken());
    EXPECT_FALSE(garbage.next().has_value());

    Pop3ReplyReader endless;
    endless.expect(true);
    endless.feed("+OK\r\n");
    // 70 KiB with no line end breaks the stream even though expect was given no limit.
    endless.feed(QByteArray(70 * 1024, 'a'));
    EXPECT_TRUE(endless.broken());
}

TEST(Pop3Replies, EachMultiLineReplyHasItsLimit)
{
    constexpr qsizetype kLimit = 1 << 20;
    const QByteArray filler = QByteArray("X-Filler: ").append(QByteArray(90, 'x')).append("\r\n");
    {
        Pop3ReplyReader reader;
        reader.expect(true, kLimit);
        // 2100 lines of 102 bytes make 214200 bytes, well under the 1 MiB limit.
        reader.feed(QByteArray("+OK\r\n").append(filler.repeated(2100)).append(".\r\n"));
        const auto reply = reader.next();
        ASSERT_TRUE(reply.has_value()) << "a 200 KB header block is within the limit";
        EXPECT_EQ(reply->lines.size(), 2100u);
    }
    // Without its closing line: ended once past the limit, whatever the lines are like.
    for (const QByteArray &line : {filler, QByteArray("a\r\n"), QByteArray("\r\n")}) {
        Pop3ReplyReader reader;
        reader.expect(true, kLimit);
        reader.feed("+OK\r\n");
        qsizetype fed = 0;
        // Each chunk holds only whole lines, near 64 KiB: 642 filler lines, 21845 "a" lines or
        // 32768 empty ones.
        const QByteArray chunk = line.repeated(64 * 1024 / line.size());
        // The 64 MiB cap ends the loop even for a reader that never breaks; the checks below then
        // require it broke within one chunk past the limit.
        while (!reader.broken() && fed < 64 * kLimit) {
            reader.feed(chunk);
            fed += chunk.size();
        }
        EXPECT_EQ(reader.fault(), Pop3ReplyReader::Fault::TooLong) << line.size();
        EXPECT_LE(fed, kLimit + chunk.size()) << line.size();
        EXPECT_FALSE(reader.next().has_value());
    }
}

TEST(Pop3Replies, BytesNoCommandAskedForAreNeverAnAnswer)
{
    Pop3ReplyReader reader;
    reader.expect(false);
    // Only the first line answers the one command asked; what follows came unasked, so the reader
    // marks it stray.
    reader.feed("+OK Begin TLS\r\n+OK\r\n+OK 2 0\r\n");
    ASSERT_TRUE(reader.next().has_value());
    EXPECT_TRUE(reader.stray());
    EXPECT_FALSE(reader.next().has_value()) << "the rest is not read before a command asks";

    Pop3ReplyReader half;
    half.expect(false);
    // "+O" is an unfinished line after the answer.
    half.feed("+OK\r\n+O");
    ASSERT_TRUE(half.next().has_value());
    EXPECT_TRUE(half.stray()) << "a part of a line too";

    Pop3ReplyReader asked;
    asked.expect(false);
    asked.feed("+OK\r\n");
    ASSERT_TRUE(asked.next().has_value());
    EXPECT_FALSE(asked.stray());
}
