/*
 * Stateless helpers for the mail page. They build a shown row from parsed headers and decide
 * whether it starts ticked. They also check a typed port, pick the TLS mode, mask the password,
 * and blank out control and format characters in shown text.
 */
#include "mail_logic.h"

#include "datastore/formats.h"

MailRow mail_row(const platform::MailHeaders &h, qint64 size, const QString &own_address)
{
    MailRow row{inert(h.to), inert(h.from_address + QStringLiteral("<< ") + h.from_name), inert(h.sender),
                inert(h.subject), datastore::realtostr(3, static_cast<double>(size) / 1024.0), false};
    const bool foreign = !h.to.isEmpty() && h.to.toLower() != own_address.toLower();
    const bool other_sender = !h.sender.isEmpty() && h.sender != h.from_address;
    row.ticked = foreign || other_sender;
    return row;
}

std::optional<int> mail_port(const QString &text)
{
    bool ok = false;
    // Trimmed first, so " 110 " gives 110, while "0", "70000" and "11a" give nothing.
    const int port = text.trimmed().toInt(&ok);
    if (!ok || port < 1 || port > 65535)
        return std::nullopt;
    return port;
}

platform::Pop3Security mail_security(int port)
{
    return port == 995 ? platform::Pop3Security::Implicit : platform::Pop3Security::StartTls;
}

QString masked(const QString &text)
{
    return QString(text.size(), u'*');
}

bool is_mask(const QString &text)
{
    return text.contains(u'*');
}

QString inert(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text)
        out += c.category() == QChar::Other_Control || c.category() == QChar::Other_Format ? QChar(u' ') : c;
    return out;
}
