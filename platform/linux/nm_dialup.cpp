// What the monitor and the provider page ask of NetworkManager's dial-up: answered from the cache
// and the interface counters, and the user's actions on a profile or a session.
#include <algorithm>

#include <QCoreApplication>
#include <QDBusPendingCallWatcher>
#include <QEventLoop>
#include <QProcess>
#include <QTimer>

#include <unistd.h>

#include "linux_dialup.h"
#include "nm_bus.h"
#include "nm_dialup.h"
#include "sysroot.h"

namespace platform {

using namespace nm;

namespace {

namespace fs = std::filesystem;

// The smallest speed: a session nobody gives a speed for is still logged.
constexpr std::int64_t kUnknownSpeed = 1;
// Long enough for a password typed into the desktop's authentication dialog.
constexpr int kAdministratorWaitMs = 300000;
// For calls that need no password, such as reading a profile's settings before a rename.
constexpr int kAnswerWaitMs = 10000;
// How long the first phonebook list and each projection lookup wait for outstanding answers before
// reading the cache as it stands.
constexpr int kFirstLoadMs = 3000;

// Translated where it is told: this is made before the interface's catalogue is loaded. Its
// context is the one tr() gives the class.
const char *const kNoEditor =
    QT_TRANSLATE_NOOP("platform::NetworkManagerDialup",
                      "Подключения NetworkManager правит программа nm-connection-editor. Установите её: "
                      "sudo apt install network-manager-gnome");

// Parses a counter or speed read from a file. A missing file, or text stoll cannot parse, gives
// -1, which callers take as unknown; leading digits are enough, so "1500\n" gives 1500.
std::int64_t number(const std::optional<std::string> &text)
{
    try {
        return text ? std::stoll(*text) : -1;
    } catch (...) {
        return -1;
    }
}

QString reason_of(const QDBusMessage &reply)
{
    // Prefers the readable error text, falling back on the error's D-Bus name when the text is
    // empty.
    return reply.errorMessage().isEmpty() ? reply.errorName() : reply.errorMessage();
}

} // namespace

NetworkManagerDialup::Session *NetworkManagerDialup::session_of(ConnectionHandle handle)
{
    // Linear search; returns the first session with that handle, or null.
    for (auto &[path, s] : sessions_) {
        if (s.handle == handle)
            return &s;
    }
    return nullptr;
}

const NetworkManagerDialup::Profile *NetworkManagerDialup::dialup_profile(const QString &connection) const
{
    const auto found = profiles_.find(connection);
    // A session's profile counts only when it is cached and was classed as dial-up; anything else
    // gives null.
    return found != profiles_.end() && found->second.dialup ? &found->second : nullptr;
}

const NetworkManagerDialup::Device *NetworkManagerDialup::device_of(const Session &session) const
{
    const auto found = devices_.find(session.device);
    return found != devices_.end() ? &found->second : nullptr;
}

const NetworkManagerDialup::Profile *NetworkManagerDialup::profile_named(const QString &name) const
{
    // Matched by id among dial-up profiles only, so a non-dial-up profile of the same name neither
    // blocks a new name nor can be edited here; with duplicate ids the first in path order wins.
    for (const auto &[path, p] : profiles_) {
        if (p.dialup && p.id == name)
            return &p;
    }
    return nullptr;
}

std::optional<std::pair<std::int64_t, std::int64_t>> NetworkManagerDialup::counters(const QString &interface) const
{
    // An empty name or one with '/' is refused, so the joined path stays one folder below
    // interfaces_: "ppp0" reads <root>/sys/class/net/ppp0/statistics/rx_bytes.
    if (interface.isEmpty() || interface.contains(u'/'))
        return std::nullopt;
    const std::string stats = interfaces_ + interface.toStdString() + "/statistics/";
    const std::int64_t in = number(read_text(stats + "rx_bytes"));
    const std::int64_t out = number(read_text(stats + "tx_bytes"));
    // Both counters must read; one missing gives no pair at all.
    if (in < 0 || out < 0)
        return std::nullopt;
    return std::make_pair(in, out);
}

void NetworkManagerDialup::forget_a_lost_bus()
{
    // A bus that went away tells nobody; asking the connection costs no call.
    if (present_ && !bus_.isConnected())
        forget();
}

void NetworkManagerDialup::drop_ended_held()
{
    std::erase_if(held_, [&](const Held &h) {
        const QString &link = h.device.ip_interface;
        // A link name containing '/' is dropped outright; otherwise the held session ends when
        // is_interface_up reports its interface down.
        return link.contains(u'/') || !is_interface_up(interfaces_ + link.toStdString());
    });
}

NetworkManagerDialup::Held *NetworkManagerDialup::held_of(ConnectionHandle handle)
{
    // Pruned first, so a handle whose interface went down is not found.
    drop_ended_held();
    const auto found = std::find_if(held_.begin(), held_.end(), [&](const Held &h) { return h.session.handle == handle; });
    return found != held_.end() ? &*found : nullptr;
}

std::vector<ActiveConnection> NetworkManagerDialup::active_connections()
{
    forget_a_lost_bus();
    drop_ended_held();
    std::vector<ActiveConnection> found;
    // Held sessions come first, with the handles they had before NetworkManager left.
    for (const Held &h : held_)
        found.push_back({h.profile.id, h.session.handle});
    for (const auto &[path, s] : sessions_) {
        if (s.state != kActivated)
            continue;
        // Until its interface is known, a session may yet turn out to be a held one going on.
        const Device *device = device_of(s);
        // While any session is held, an activated one whose device or IP interface is not yet
        // known is skipped: it may be the held one's successor, and listing both would show the
        // link twice until take_over_held merges them.
        if (!held_.empty() && (device == nullptr || device->ip_interface.isEmpty()))
            continue;
        if (const Profile *profile = dialup_profile(s.connection))
            found.push_back({profile->id, s.handle});
    }
    // Handles grow with each new session, so this is the order in which sessions were first seen,
    // held ones before later ones.
    std::sort(found.begin(), found.end(), [](const auto &a, const auto &b) { return a.handle < b.handle; });
    return found;
}

std::optional<LinkStatistics> NetworkManagerDialup::statistics(ConnectionHandle connection)
{
    if (Session *s = session_of(connection)) {
        const Device *device = device_of(*s);
        // A live session whose device is not yet known gives nothing, rather than falling through
        // to the held list.
        return device != nullptr ? statistics_of(*s, *device) : std::nullopt;
    }
    if (Held *h = held_of(connection))
        return statistics_of(h->session, h->device);
    return std::nullopt;
}

std::optional<LinkStatistics> NetworkManagerDialup::statistics_of(Session &session, const Device &device) const
{
    const auto now = counters(device.ip_interface);
    if (!now)
        return std::nullopt;
    // Set here on the first successful read if settle() could not read the counters; bytes are
    // counted from that point.
    if (!session.baseline)
        session.baseline = now;
    const QString links = device.ip_interface + u'/' + device.interface;
    // The speed is cached with the pair of interface names it was read for, such as "ppp0/eth0"; a
    // change of either one reads it again.
    if (!session.speed || session.speed->first != links)
        session.speed = {links, line_speed(device)};
    // Clamped at zero: with a baseline of 1000 received bytes and 400 now, received gives 0, not
    // -600.
    return LinkStatistics{std::max<std::int64_t>(0, now->first - session.baseline->first),
                          std::max<std::int64_t>(0, now->second - session.baseline->second), session.speed->second};
}

std::int64_t NetworkManagerDialup::line_speed(const Device &device) const
{
    // A link's own speed where it has one; for PPPoE the carrier card's; else the smallest.
    for (const QString &link : {device.ip_interface, device.interface}) {
        if (link.isEmpty() || link.contains(u'/'))
            continue;
        // sysfs gives Mbit/s, made into bit/s here: 100 gives 100000000. Zero, -1 or an unreadable
        // file moves on to the next interface.
        const std::int64_t mbits = number(read_text(interfaces_ + link.toStdString() + "/speed"));
        if (mbits > 0)
            return mbits * 1000000;
    }
    return kUnknownSpeed;
}

std::optional<IpProjection> NetworkManagerDialup::ip_projection(ConnectionHandle connection)
{
    // A new session's addresses are asked for when it appears: on a busy machine the answer may
    // still be on its way, and no address would then be taken for the server's.
    wait_until_loaded(kFirstLoadMs);
    if (const Session *s = session_of(connection))
        return projection_of(*s);
    if (const Held *h = held_of(connection))
        return h->projection;
    return std::nullopt;
}

std::optional<IpProjection> NetworkManagerDialup::projection_of(const Session &session) const
{
    const Device *device = device_of(session);
    // The session's own IP4 config is tried before its device's; an entry is skipped while its
    // client address is still empty, as before its GetAll answer has come.
    for (const QString &path : {session.ip4config, device != nullptr ? device->ip4config : QString()}) {
        const auto found = addresses_.find(path);
        if (found == addresses_.end() || found->second.client.isEmpty())
            continue;
        const Address &a = found->second;
        // A point-to-point peer address is preferred as the server's; without one the gateway is
        // used.
        return IpProjection{a.client, a.peer.isEmpty() ? a.gateway : a.peer};
    }
    return std::nullopt;
}

std::optional<QDBusMessage> NetworkManagerDialup::wait_for(const QDBusMessage &message, int ms)
{
    // The call itself is given the same timeout as the loop's timer; the nested loop keeps serving
    // events, the cache's signals among them, while it waits.
    QDBusPendingCallWatcher watcher(bus_.asyncCall(message, ms));
    if (!watcher.isFinished()) {
        QEventLoop loop;
        connect(&watcher, &QDBusPendingCallWatcher::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec();
    }
    // Unfinished after ms means no answer; an error reply still comes back as a message for the
    // caller to inspect.
    if (!watcher.isFinished())
        return std::nullopt;
    return watcher.reply();
}

std::optional<QString> NetworkManagerDialup::hang_up(ConnectionHandle link)
{
    const auto found = std::find_if(sessions_.begin(), sessions_.end(),
                                    [&](const auto &s) { return s.second.handle == link; });
    // Only live sessions can be hung up: a held one, of a NetworkManager that left, gives this
    // answer.
    if (found == sessions_.end())
        return QStringLiteral("no such connection");
    QDBusMessage deactivate = QDBusMessage::createMethodCall(kService, kManagerPath, kManagerInterface,
                                                             QStringLiteral("DeactivateConnection"));
    // DeactivateConnection takes the active connection's object path, which is the sessions_ key.
    deactivate << QVariant::fromValue(QDBusObjectPath(found->first));
    const auto reply = wait_for(deactivate, kAdministratorWaitMs);
    if (!reply)
        return tr("NetworkManager не ответил");
    if (reply->type() == QDBusMessage::ErrorMessage)
        return reason_of(*reply);
    return std::nullopt;
}

std::vector<QString> NetworkManagerDialup::phonebook_entries()
{
    // The first list of the run waits for NetworkManager's first answers; later ones never wait.
    if (!first_list_given_) {
        // Set before waiting, so a call made from inside the nested loop does not wait again.
        first_list_given_ = true;
        wait_until_loaded(kFirstLoadMs);
    }
    forget_a_lost_bus();
    std::vector<QString> names;
    for (const auto &[path, p] : profiles_) {
        if (p.dialup && !p.id.isEmpty())
            names.push_back(p.id);
    }
    std::sort(names.begin(), names.end(), entry_order);
    // unique drops only adjacent equal names, so it relies on the sort to bring two profiles with
    // the same id together.
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

bool NetworkManagerDialup::phonebook_known()
{
    forget_a_lost_bus();
    // loaded_ alone is not enough: once NetworkManager has been seen and has left, the empty cache
    // must not pass for an empty phonebook. Before it is ever seen, a finished load with no answer
    // counts as known.
    return loaded_ && (present_ || !seen_);
}

QString NetworkManagerDialup::phonebook_path()
{
    return QStringLiteral("NetworkManager");
}

bool NetworkManagerDialup::is_valid_new_entry_name(const QString &name)
{
    // An existing dial-up profile of that name refuses it, so renaming "A" to "A" is refused too.
    return is_sound_entry_name(name) && profile_named(name) == nullptr;
}

std::optional<QString> NetworkManagerDialup::rename_entry(const QString &old_name, const QString &new_name)
{
    if (!is_valid_new_entry_name(new_name))
        return tr("недопустимое имя подключения");
    const auto found = std::find_if(profiles_.begin(), profiles_.end(),
                                    [&](const auto &p) { return p.second.dialup && p.second.id == old_name; });
    if (found == profiles_.end())
        return tr("нет подключения %1").arg(old_name);
    const QString path = found->first;
    // Read fresh over the bus, since the cache keeps only id, uuid and the dial-up flag.
    const auto current =
        wait_for(QDBusMessage::createMethodCall(kService, path, kProfileInterface, QStringLiteral("GetSettings")),
                 kAnswerWaitMs);
    if (!current)
        return tr("NetworkManager не ответил");
    if (current->type() == QDBusMessage::ErrorMessage)
        return reason_of(*current);
    // Update replaces the whole profile: everything it had goes back, only the name changes.
    Settings settings = settings_of(*current);
    settings[QStringLiteral("connection")][QStringLiteral("id")] = new_name;
    QDBusMessage update = QDBusMessage::createMethodCall(kService, path, kProfileInterface, QStringLiteral("Update"));
    update << QVariant::fromValue(settings);
    const auto reply = wait_for(update, kAdministratorWaitMs);
    if (!reply)
        return tr("нет ответа на запрос прав администратора");
    if (reply->type() == QDBusMessage::ErrorMessage)
        return reason_of(*reply);
    // Looked up again by path: the nested loops ran signal handlers that may have erased the
    // profile, so found may no longer be valid. The Updated signal will also fetch the profile
    // again.
    if (const auto again = profiles_.find(path); again != profiles_.end())
        again->second.id = new_name;
    return std::nullopt;
}

bool NetworkManagerDialup::run_editor(const QStringList &arguments, const QStringList &in_terminal)
{
    const fs::path editor = root_ / "usr/bin/nm-connection-editor";
    // The editor must be executable under root_; startDetached runs it apart from this process.
    if (::access(editor.c_str(), X_OK) == 0 &&
        QProcess::startDetached(QString::fromStdString(editor.string()), arguments))
        return true;
    const fs::path nmtui = root_ / "usr/bin/nmtui";
    // nmtui is tried only when there is a launcher for terminals and the file is executable.
    if (terminal_ != nullptr && ::access(nmtui.c_str(), X_OK) == 0 &&
        terminal_->run_in_terminal(QStringList{QString::fromStdString(nmtui.string())} + in_terminal))
        return true;
    // Neither tool could start: the notice is queued for take_phonebook_notice, translated in the
    // same context tr() uses.
    notices_.tell(QCoreApplication::translate("platform::NetworkManagerDialup", kNoEditor));
    return false;
}

bool NetworkManagerDialup::edit_entry(const QString &name)
{
    const Profile *profile = profile_named(name);
    return profile != nullptr &&
           run_editor({QStringLiteral("--edit=") + profile->uuid}, {QStringLiteral("edit"), name});
}

bool NetworkManagerDialup::create_entry()
{
    // The editor asks for the kind of connection itself.
    return run_editor({QStringLiteral("--create")}, {QStringLiteral("edit")});
}

std::optional<QString> NetworkManagerDialup::take_phonebook_notice()
{
    return notices_.take();
}

} // namespace platform
