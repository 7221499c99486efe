// The mail page's header parsing: addresses, names and subjects as mail programs send them.
#include <gtest/gtest.h>

#include "drovik/mail/mail_headers.h"
#include "support/qt_print.h"

TEST(MailHeaders, AddressesNamesAndEncodedSubjects)
{
    // The description string names the case so that a failure report shows which input broke.
    const struct {
        const char *what;
        QByteArray raw;
        platform::MailHeaders expected;
    } cases[] = {
        {"plain, no Sender",
         "Return-Path: <a@x.ru>\r\nFrom: Ivan <ivan@mail.ru>\r\nTo: me@home.ru, other@home.ru\r\nSubject: Hello\r\n",
         {QStringLiteral("me@home.ru"), QStringLiteral("ivan@mail.ru"), QStringLiteral("Ivan"), QString(),
          QStringLiteral("Hello")}},
        {"koi8-r word, Sender unlike From",
         "From: =?koi8-r?B?6dfBzg==?= <ivan@mail.ru>\r\nSender: list@lists.ru\r\nTo: <me@home.ru>\r\n"
         "Subject: =?KOI8-R?Q?=F0=D2=C9=D7=C5=D4?=\r\n",
         {QStringLiteral("me@home.ru"), QStringLiteral("ivan@mail.ru"), QStringLiteral("Иван"),
          QStringLiteral("list@lists.ru"), QStringLiteral("Привет")}},
        {"windows-1251 and utf-8 words",
         "From: =?windows-1251?B?yOLg7Q==?= <ivan@mail.ru>\r\nTo: me@home.ru\r\n"
         "Subject: =?utf-8?B?0J/RgNC40LLQtdGC?= =?utf-8?Q?_=D0=BC=D0=B8=D1=80?=\r\n",
         {QStringLiteral("me@home.ru"), QStringLiteral("ivan@mail.ru"), QStringLiteral("Иван"), QString(),
          QStringLiteral("Привет мир")}},
        {"raw 8-bit windows-1251",
         "From: \xC8\xE2\xE0\xED <ivan@mail.ru>\r\nTo: me@home.ru\r\nSubject: \xCF\xF0\xE8\xE2\xE5\xF2\r\n",
         {QStringLiteral("me@home.ru"), QStringLiteral("ivan@mail.ru"), QStringLiteral("Иван"), QString(),
          QStringLiteral("Привет")}},
        {"raw 8-bit utf-8, no To",
         "From: ivan@mail.ru\r\nSubject: \xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82\r\n",
         {QString(), QStringLiteral("ivan@mail.ru"), QString(), QString(), QStringLiteral("Привет")}},
        {"a group as the first recipient",
         "From: ivan@mail.ru\r\nTo: friends: a@x.ru, b@x.ru;\r\nSubject: x\r\n",
         {QStringLiteral("a@x.ru"), QStringLiteral("ivan@mail.ru"), QString(), QString(), QStringLiteral("x")}},
    };
    // The cases cover encoded words in several charsets, both B and Q encodings, unencoded 8-bit
    // bytes in two charsets, a missing To, and a To that opens with a group name.
    for (const auto &c : cases) {
        // Every check of one case fails under that case's description, so one bad case doesn't
        // hide the rest.
        SCOPED_TRACE(c.what);
        const platform::MailHeaders h = parse_headers(c.raw);
        // Absent headers are expected as a null QString, as in the no-To case, so an empty field
        // must stay empty rather than hold whitespace.
        EXPECT_EQ(h.to, c.expected.to);
        EXPECT_EQ(h.from_address, c.expected.from_address);
        EXPECT_EQ(h.from_name, c.expected.from_name);
        EXPECT_EQ(h.sender, c.expected.sender);
        // In the third case two encoded words are joined, and the second opens with "_", which Q
        // encoding reads as a space. That gives the space inside the expected subject.
        EXPECT_EQ(h.subject, c.expected.subject);
    }
}

// Inputs that are not headers must leave the address fields empty. The subject and from_name are
// not checked here.
TEST(MailHeaders, GarbageGivesEmptyFields)
{
    // The second input passes an explicit length of 4 because it begins with a NUL byte, which
    // would otherwise end it at length 0. The third is 5000 colons, a header name that is empty
    // and never ends.
    for (const QByteArray &raw : {QByteArray(), QByteArray("\x00\xFF\r\n", 4), QByteArray(5000, ':')}) {
        const platform::MailHeaders h = parse_headers(raw);
        EXPECT_TRUE(h.to.isEmpty() && h.from_address.isEmpty() && h.sender.isEmpty());
    }
}
