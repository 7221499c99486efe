#pragma once

#include <QByteArray>

#include "platform/pop3.h"

// The headers of one message as the mail page lists them, from the raw header block that
// "TOP n 0" returns: the first recipient's address, the sender's address and name, the Sender
// address (empty when the message has none) and the decoded subject. RFC 2047 words in any
// charset are decoded; raw 8-bit text is read as UTF-8 when it is valid, else as Windows-1251.
platform::MailHeaders parse_headers(const QByteArray &raw);
