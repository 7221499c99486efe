#include "pop3_dialogue.h"

#include <QList>

namespace platform {

namespace {

QString server_said(const Pop3Reply &reply)
{
    return QString::fromUtf8(reply.text);
}

// The first number of "n size" or "n uidl" replies and lines; -1 when there is none.
std::pair<qint64, QByteArray> number_and_rest(const QByteArray &text)
{
    const QList<QByteArray> parts = text.simplified().split(' ');
    bool ok = false;
    const qint64 n = parts.isEmpty() ? -1 : parts[0].toLongLong(&ok);
    return {ok ? n : -1, parts.size() > 1 ? parts[1] : QByteArray()};
}

} // namespace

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

Pop3Step Pop3Dialogue::send(State next, QByteArray command, bool multi_line)
{
    state_ = next;
    return {Pop3Step::Send, std::move(command), multi_line, {}};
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

Pop3Step Pop3Dialogue::tls_started()
{
    return login();
}

Pop3Step Pop3Dialogue::on_reply(const Pop3Reply &reply)
{
    switch (state_) {
    case State::Greeting:
        if (!reply.ok)
            return {Pop3Step::Failed, {}, false, server_said(reply)};
        return offer_stls_ ? send(State::Capa, "CAPA", true) : login();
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
        state_ = State::User;
        return {Pop3Step::StartTls, {}, false, {}};
    case State::User:
        if (!reply.ok)
            return quit_with(server_said(reply));
        return send(State::Pass, "PASS " + password_);
    case State::Pass:
        if (!reply.ok)
            return quit_with(server_said(reply));
        return send(State::Stat, "STAT");
    case State::Stat: {
        const qint64 count = reply.ok ? number_and_rest(reply.text).first : -1;
        if (count < 0)
            return quit_with(QStringLiteral("STAT: ") + server_said(reply));
        count_ = static_cast<int>(count);
        if (goal_ == Goal::List && count_ == 0)
            return send(State::Quit, "QUIT");
        if (mailbox_open_)
            mailbox_open_();
        return send(State::Uidl, "UIDL", true);
    }
    case State::Uidl:
        // A server without UIDL answers with an error: the listing goes on without them.
        if (reply.ok) {
            for (const QByteArray &line : reply.lines) {
                const auto [n, uidl] = number_and_rest(line);
                if (n > 0)
                    uidls_[static_cast<int>(n)] = uidl;
            }
        }
        return after_uidl();
    case State::Top:
        if (!reply.ok)
            return quit_with(QStringLiteral("TOP: ") + server_said(reply));
        messages_.back().headers = QList<QByteArray>(reply.lines.begin(), reply.lines.end()).join("\r\n");
        return send(State::List, "LIST " + QByteArray::number(messages_.back().number));
    case State::List: {
        if (!reply.ok)
            return quit_with(QStringLiteral("LIST: ") + server_said(reply));
        // "+OK n size"
        messages_.back().size = number_and_rest(reply.text).second.toLongLong();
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

Pop3Step Pop3Dialogue::after_uidl()
{
    if (goal_ == Goal::List)
        return next_message();
    // Without UIDL only the count can tell that the mailbox changed.
    if (uidls_.empty() && count_ != listed_count_) {
        count_changed_ = true;
        skipped_ = static_cast<int>(ticked_.size());
        return send(State::Quit, "QUIT");
    }
    return next_deletion();
}

Pop3Step Pop3Dialogue::next_message()
{
    const int n = messages_.empty() ? 1 : messages_.back().number + 1;
    if (n > count_)
        return send(State::Quit, "QUIT");
    const auto uidl = uidls_.find(n);
    messages_.push_back({n, uidl != uidls_.end() ? uidl->second : QByteArray(), {}, 0});
    return send(State::Top, "TOP " + QByteArray::number(n) + " 0", true);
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
