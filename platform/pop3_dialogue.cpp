#include "pop3_dialogue.h"

#include <algorithm>
#include <limits>

#include <QList>

namespace platform {

namespace {

// A message's header block: far beyond any real one, small enough to hold many of.
constexpr qsizetype kHeaderLimit = 1 << 20;
// Capabilities, and what a multi-line reply has beyond its lines.
constexpr qsizetype kSmallLimit = 64 * 1024;
// A UIDL line: a message number of up to 10 digits, a space and an id of up to 70 octets.
constexpr qsizetype kLongestUidlLine = 81;
// All that one conversation keeps: the UIDL list and every listed message's headers.
constexpr qsizetype kKeptBudget = 64 << 20;
// What a listed message takes beyond its headers.
constexpr qsizetype kMessageCost = 256;

// Less room than this left in the budget is taken as none: few header blocks fit in less, and
// a reply refused for want of it would be told as one too long.
constexpr qsizetype kLeastHeaderRoom = 64 * 1024;
// The most quoted from a server in a status line.
constexpr qsizetype kBriefLength = 300;

QString server_said(const QByteArray &text)
{
    return in_brief(QString::fromUtf8(text));
}

QString server_said(const Pop3Reply &reply)
{
    return server_said(reply.text);
}

QString budget_spent()
{
    return QCoreApplication::translate("Pop3Dialogue",
                                       "писем на сервере больше, чем можно показать: их заголовки превысили %1 МБ")
        .arg(QString::number(kKeptBudget >> 20));
}

// A refusal in the user's words, then the server's own. `what` is marked for the catalogue where
// it is written and translated here.
QString refused(const char *what, const Pop3Reply &reply)
{
    const QString said = server_said(reply).trimmed();
    return QCoreApplication::translate("Pop3Dialogue", what) +
           (said.isEmpty() ? QString() : QCoreApplication::translate("Pop3Dialogue", ". Ответ сервера: %1").arg(said));
}

QList<QByteArray> words(const QByteArray &text)
{
    return text.simplified().split(' ');
}

// Decimal digits only, and a value that `Int` holds; a sign, a blank or an overflow is no number.
template <typename Int>
std::optional<Int> whole_number(const QByteArray &word)
{
    if (word.isEmpty() || word.size() > 19 ||
        !std::all_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    bool ok = false;
    const qulonglong n = word.toULongLong(&ok);
    if (!ok || n > static_cast<qulonglong>(std::numeric_limits<Int>::max()))
        return std::nullopt;
    return static_cast<Int>(n);
}

} // namespace

QString in_brief(const QString &said)
{
    if (said.size() <= kBriefLength)
        return said;
    qsizetype end = kBriefLength;
    // Never half of a character outside the basic plane.
    if (said.at(end - 1).isHighSurrogate())
        --end;
    return said.left(end) + QStringLiteral("…");
}

Pop3Dialogue::Pop3Dialogue(Goal goal, QByteArray user, QByteArray password, bool offer_stls)
    : goal_(goal), user_(std::move(user)), password_(std::move(password)), offer_stls_(offer_stls)
{
}

Pop3Dialogue Pop3Dialogue::listing(QByteArray user, QByteArray password, bool offer_stls)
{
    return {Goal::List, std::move(user), std::move(password), offer_stls};
}

Pop3Dialogue Pop3Dialogue::deletion(QByteArray user, QByteArray password, bool offer_stls, std::vector<Ticked> ticked,
                                    int listed_count)
{
    Pop3Dialogue d(Goal::Delete, std::move(user), std::move(password), offer_stls);
    d.ticked_ = std::move(ticked);
    d.listed_count_ = listed_count;
    return d;
}

Pop3Step Pop3Dialogue::send(State next, QByteArray command, qsizetype reply_limit)
{
    state_ = next;
    if (reply_limit > 0) {
        asked_ = command.split(' ').front();
        asked_limit_ = reply_limit;
    }
    return {Pop3Step::Send, std::move(command), reply_limit > 0, {}, reply_limit};
}

Pop3Step Pop3Dialogue::login()
{
    return send(State::User, "USER " + user_);
}

Pop3Step Pop3Dialogue::quit_with(const QString &error)
{
    failure_ = error;
    return send(State::Quit, "QUIT");
}

Pop3Step Pop3Dialogue::not_pop3(const char *command, const QByteArray &said)
{
    return quit_with(
        tr("%1: сервер ответил не по протоколу POP3: \"%2\"").arg(QString::fromLatin1(command), server_said(said)));
}

Pop3Step Pop3Dialogue::tls_started()
{
    return login();
}

Pop3Step Pop3Dialogue::on_broken(Pop3ReplyReader::Fault fault) const
{
    if (state_ == State::Tls)
        return {Pop3Step::Drop, {}, false,
                tr("сервер прислал данные прежде начала TLS: соединение могли подменить")};
    // Headers cut short by the budget, not by their own limit: the budget is what ran out.
    if (fault == Pop3ReplyReader::Fault::TooLong && asked_ == "TOP" && asked_limit_ < kHeaderLimit)
        return {Pop3Step::Drop, {}, false, budget_spent()};
    if (fault == Pop3ReplyReader::Fault::TooLong)
        return {Pop3Step::Drop, {}, false,
                tr("ответ сервера на %1 длиннее %2 КБ")
                    .arg(QString::fromLatin1(asked_), QString::number(asked_limit_ / 1024))};
    return {Pop3Step::Drop, {}, false, tr("сервер ответил не по протоколу POP3")};
}

std::optional<Pop3Step> Pop3Dialogue::on_closed() const
{
    // Some servers close at once after an error, or after QUIT without a word.
    if (state_ != State::Quit)
        return std::nullopt;
    if (!failure_.isEmpty())
        return Pop3Step{Pop3Step::Failed, {}, false, failure_};
    if (goal_ == Goal::List)
        return Pop3Step{Pop3Step::Finished, {}, false, {}};
    return Pop3Step{Pop3Step::Failed, {}, false, tr("QUIT: сервер закрыл соединение, не подтвердив удаление")};
}

Pop3Step Pop3Dialogue::on_reply(const Pop3Reply &reply)
{
    // The reader holds each reply to its limit; the budget holds with any reader.
    if (!reply.lines.empty()) {
        qsizetype cost = 0;
        for (const QByteArray &line : reply.lines)
            cost += line.size() + Pop3ReplyReader::kLineCost;
        if (cost > asked_limit_)
            return on_broken(Pop3ReplyReader::Fault::TooLong);
    }
    switch (state_) {
    case State::Greeting:
        if (!reply.ok)
            return {Pop3Step::Failed, {}, false,
                    refused(QT_TRANSLATE_NOOP("Pop3Dialogue", "сервер отказался начать сеанс"), reply)};
        return offer_stls_ ? send(State::Capa, "CAPA", kSmallLimit) : login();
    case State::Capa:
        if (reply.ok) {
            for (const QByteArray &line : reply.lines) {
                if (line.trimmed().toUpper() == "STLS")
                    return send(State::Stls, "STLS");
            }
        }
        // Nothing better offered: the plain log-in that small providers' mailboxes still use.
        return login();
    case State::Stls:
        // Never on in plain text once an upgrade was offered and failed.
        if (!reply.ok)
            return {Pop3Step::Failed, {}, false, QStringLiteral("STLS: ") + server_said(reply)};
        state_ = State::Tls;
        return {Pop3Step::StartTls, {}, false, {}};
    case State::Tls:
        // Whatever came before the handshake may come from anyone on the way.
        return on_broken(Pop3ReplyReader::Fault::NotPop3);
    case State::User:
        if (!reply.ok)
            return quit_with(
                refused(QT_TRANSLATE_NOOP("Pop3Dialogue", "сервер не принял имя пользователя"), reply));
        return send(State::Pass, "PASS " + password_);
    case State::Pass:
        if (!reply.ok)
            return quit_with(
                refused(QT_TRANSLATE_NOOP("Pop3Dialogue", "сервер не принял имя пользователя или пароль"), reply));
        logged_in_ = true;
        return send(State::Stat, "STAT");
    case State::Stat: {
        if (!reply.ok)
            return quit_with(QStringLiteral("STAT: ") + server_said(reply));
        const auto count = whole_number<int>(words(reply.text).value(0));
        if (!count)
            return not_pop3("STAT", reply.text);
        count_ = *count;
        if (goal_ == Goal::List && count_ == 0)
            return send(State::Quit, "QUIT");
        if (mailbox_open_)
            mailbox_open_();
        const qsizetype per_message = kLongestUidlLine + Pop3ReplyReader::kLineCost;
        return send(State::Uidl, "UIDL", std::min<qsizetype>(count_ * per_message + kSmallLimit, kKeptBudget));
    }
    case State::Uidl:
        // A server without UIDL answers with an error: the listing goes on without them.
        if (reply.ok) {
            if (auto failed = take_uidls(reply))
                return *failed;
        }
        return after_uidl();
    case State::Top:
        if (!reply.ok)
            return quit_with(QStringLiteral("TOP: ") + server_said(reply));
        messages_.back().headers = QList<QByteArray>(reply.lines.begin(), reply.lines.end()).join("\r\n");
        kept_ += messages_.back().headers.size() + kMessageCost;
        return send(State::List, "LIST " + QByteArray::number(messages_.back().number));
    case State::List: {
        if (!reply.ok)
            return quit_with(QStringLiteral("LIST: ") + server_said(reply));
        // "+OK n size", about the message asked for
        const QList<QByteArray> said = words(reply.text);
        const auto size = whole_number<qint64>(said.value(1));
        if (whole_number<int>(said.value(0)) != messages_.back().number || !size)
            return not_pop3("LIST", reply.text);
        messages_.back().size = *size;
        if (take_message_) {
            take_message_(std::move(messages_.back()));
            messages_.pop_back();
        }
        return next_message();
    }
    case State::Dele:
        // A refused deletion: leave without QUIT, so the server carries out none of the others.
        if (!reply.ok)
            return {Pop3Step::Drop, {}, false, QStringLiteral("DELE: ") + server_said(reply)};
        ++deleted_;
        return next_deletion();
    case State::Quit:
        state_ = State::Done;
        if (!failure_.isEmpty())
            return {Pop3Step::Failed, {}, false, failure_};
        if (!reply.ok)
            return {Pop3Step::Failed, {}, false, QStringLiteral("QUIT: ") + server_said(reply)};
        return {Pop3Step::Finished, {}, false, {}};
    case State::Done: break;
    }
    return {Pop3Step::Drop, {}, false, QStringLiteral("unexpected reply")};
}

// The ids by message number; a number that is not one of the mailbox's ends the conversation,
// as a message taken for another could be deleted in its place.
std::optional<Pop3Step> Pop3Dialogue::take_uidls(const Pop3Reply &reply)
{
    for (const QByteArray &line : reply.lines) {
        const QList<QByteArray> said = words(line);
        const auto n = whole_number<int>(said.value(0));
        if (!n || *n < 1 || *n > count_ || said.size() < 2 || said[1].isEmpty())
            return not_pop3("UIDL", line);
        uidls_[*n] = said[1];
        kept_ += line.size() + Pop3ReplyReader::kLineCost;
    }
    return std::nullopt;
}

Pop3Step Pop3Dialogue::after_uidl()
{
    if (goal_ == Goal::List)
        return next_message();
    // Without fresh UIDLs only a number is left, and another program may have put another message
    // under it since the listing: numbers stand only where the listing had no UIDLs either, and
    // the count is unchanged.
    const bool listed_ids =
        std::any_of(ticked_.begin(), ticked_.end(), [](const Ticked &t) { return !t.uidl.isEmpty(); });
    if (uidls_.empty() && (listed_ids || count_ != listed_count_)) {
        (count_ != listed_count_ ? count_changed_ : uidl_missing_) = true;
        skipped_ = static_cast<int>(ticked_.size());
        return send(State::Quit, "QUIT");
    }
    return next_deletion();
}

Pop3Step Pop3Dialogue::next_message()
{
    const int n = listed_number_ + 1;
    if (n > count_)
        return send(State::Quit, "QUIT");
    const qsizetype left = kKeptBudget - kept_ - kMessageCost;
    if (left < kLeastHeaderRoom)
        return quit_with(budget_spent());
    const auto uidl = uidls_.find(n);
    listed_number_ = n;
    messages_.push_back({n, uidl != uidls_.end() ? uidl->second : QByteArray(), {}, 0});
    return send(State::Top, "TOP " + QByteArray::number(n) + " 0", std::min(kHeaderLimit, left));
}

Pop3Step Pop3Dialogue::next_deletion()
{
    while (next_ticked_ < ticked_.size()) {
        const Ticked &t = ticked_[next_ticked_++];
        const auto now = uidls_.find(t.number);
        const bool same = uidls_.empty() ? t.number <= count_ : now != uidls_.end() && now->second == t.uidl;
        if (!same) {
            ++skipped_;
            continue;
        }
        return send(State::Dele, "DELE " + QByteArray::number(t.number));
    }
    return send(State::Quit, "QUIT");
}

} // namespace platform
