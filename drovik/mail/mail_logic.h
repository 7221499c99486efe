#pragma once

#include <optional>

#include <QString>

#include "platform/pop3.h"

// A listed message as a row of the mail page.
struct MailRow {
    QString to;
    QString from; // "address<< name"
    QString sender;
    QString subject;
    QString size; // kilobytes with three decimals
    bool ticked = false;
};

// Ticked when it is addressed to someone else than `own_address` (in lower case), or sent by a
// Sender other than its From. A message without a To is not ticked for that reason: nothing says
// it is someone else's.
MailRow mail_row(const platform::MailHeaders &headers, qint64 size, const QString &own_address);

// The port a user typed: a whole number 1..65535, else nothing.
std::optional<int> mail_port(const QString &text);
// Port 995 is POP3 over TLS from the first byte; any other upgrades with STLS where offered.
platform::Pop3Security mail_security(int port);

// The password box shows as many "*" as the password has characters; a typed text holding a "*"
// is taken for that mask and changes nothing.
QString masked(const QString &text);
bool is_mask(const QString &text);

// Shown text: markup and control characters from a message's headers are shown inert.
QString inert(const QString &text);
