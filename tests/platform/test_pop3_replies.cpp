// Reading a POP3 server's replies from the bytes as they arrive.
#include <gtest/gtest.h>

#include "platform/pop3_replies.h"

using namespace platform;

TEST(Pop3Replies, StatusLinesAndBlocksInAnyPieces)
{
    const QByteArray server = "+OK ready\r\n"
                              "+OK 2 320\r\n"
                              "+OK headers follow\r\nSubject: x\r\n..dot first\r\n\r\n.\r\n"
                              "-ERR no such message\r\n"
                              "+OK 2 120\n";
    for (const int piece : {1, 3, 1000}) {
        Pop3ReplyReader reader;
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
    garbage.feed("HTTP/1.1 400 Bad Request\r\n");
    EXPECT_TRUE(garbage.broken());
    EXPECT_FALSE(garbage.next().has_value());

    Pop3ReplyReader endless;
    endless.expect(true);
    endless.feed("+OK\r\n");
    endless.feed(QByteArray(70 * 1024, 'a'));
    EXPECT_TRUE(endless.broken());
}
