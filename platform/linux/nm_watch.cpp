// Keeping the picture of NetworkManager's dial-up profiles and sessions: every bus call here is
// asynchronous, and the cache changes only when NetworkManager says something changed.
#include <QDBusArgument>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusServiceWatcher>
#include <QEventLoop>
#include <QTimer>

#include "nm_bus.h"
#include "nm_dialup.h"

namespace platform {

using namespace nm;

namespace {

// A refused or lost answer of the first picture is asked for again after this long.
constexpr int kReloadRetryMs = 2000;

// Answers that asking again would not change: NetworkManager is away (its return is watched),
// or the object asked about is gone (its removal is signalled).
bool settled_by(const QDBusMessage &error)
{
    // Matched by name only: any other error, such as a timeout or an access denial, has the first
    // picture asked for again.
    static const QStringList settled{QStringLiteral("org.freedesktop.DBus.Error.ServiceUnknown"),
                                     QStringLiteral("org.freedesktop.DBus.Error.NameHasNoOwner"),
                                     QStringLiteral("org.freedesktop.DBus.Error.Disconnected"),
                                     QStringLiteral("org.freedesktop.DBus.Error.UnknownObject"),
                                     QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod")};
    return settled.contains(error.errorName());
}

} // namespace

bool is_dialup_profile(const QVariantMap &connection_setting, const QVariantMap &bluetooth_setting)
{
    const QString type = connection_setting.value(QStringLiteral("type")).toString();
    // Bluetooth counts only with "dun" as its own type.
    if (type == QLatin1String("bluetooth"))
        return bluetooth_setting.value(QStringLiteral("type")).toString() == QLatin1String("dun");
    // Any other connection type, such as "vpn", gives false.
    return type == QLatin1String("gsm") || type == QLatin1String("cdma") || type == QLatin1String("pppoe");
}

NetworkManagerDialup::NetworkManagerDialup(QDBusConnection bus, std::filesystem::path root, Launcher *terminal)
    : bus_(std::move(bus)), root_(std::move(root)), interfaces_((root_ / "sys/class/net/").string()),
      terminal_(terminal)
{
    // Lets qdbus_cast in settings_of demarshal a{sa{sv}} and lets Update send it.
    qDBusRegisterMetaType<Settings>();
    retry_.setSingleShot(true);
    retry_.setInterval(kReloadRetryMs);
    // A retry loads without forget(), so cached sessions keep their handles.
    connect(&retry_, &QTimer::timeout, this, [this] { load(); });
    // Without a bus nothing is watched or loaded: loaded_ stays true and present_ false, so the
    // phonebook counts as known and empty.
    if (!bus_.isConnected())
        return;
    auto *watcher = new QDBusServiceWatcher(kService, bus_,
                                            QDBusServiceWatcher::WatchForRegistration |
                                                QDBusServiceWatcher::WatchForUnregistration,
                                            this);
    // A registration means NetworkManager (re)started: its sessions are held, the cache emptied
    // and asked for anew.
    connect(watcher, &QDBusServiceWatcher::serviceRegistered, this, [this] { reload(); });
    connect(watcher, &QDBusServiceWatcher::serviceUnregistered, this, [this] { forget(); });
    // Any object of the service: the manager, its sessions, their devices and addresses.
    bus_.connect(kService, QString(), kPropertiesInterface, QStringLiteral("PropertiesChanged"), this,
                 SLOT(properties_changed(QDBusMessage)));
    // Profiles added and removed are signalled by the settings object, so the profile list need
    // not be polled.
    bus_.connect(kService, kSettingsPath, kSettingsInterface, QStringLiteral("NewConnection"), this,
                 SLOT(connection_added(QDBusMessage)));
    bus_.connect(kService, kSettingsPath, kSettingsInterface, QStringLiteral("ConnectionRemoved"), this,
                 SLOT(connection_removed(QDBusMessage)));
    // Any profile's Updated signal fetches its settings again, such as after a rename made in
    // another program.
    bus_.connect(kService, QString(), kProfileInterface, QStringLiteral("Updated"), this,
                 SLOT(connection_updated(QDBusMessage)));
    // The signals are connected before the first load, so a change arriving before an answer bumps
    // changes_ and fetch_all asks again.
    reload();
}

void NetworkManagerDialup::reload()
{
    // forget() holds the live sessions before clearing, so a restart keeps the monitor's view of
    // links still up.
    forget();
    load();
}

void NetworkManagerDialup::load()
{
    // Asked again after a failed answer, NetworkManager is the same: what the cache holds is read
    // again in place, so the sessions keep their handles and their first counters.
    ++epoch_;
    loading_ = 0;
    loaded_ = false;
    fetch_all(kManagerPath, kManagerInterface, [this](const QVariantMap &manager) {
        // The manager's answer is the proof NetworkManager is there; its active list then starts
        // the session fetches.
        present_ = true;
        seen_ = true;
        apply_active_list(manager.value(QStringLiteral("ActiveConnections")));
    });
    // Cached sessions, devices and addresses are read again in place; after forget() these maps
    // are empty and only the manager and the profile list are asked.
    for (const auto &[path, s] : sessions_)
        fetch_all(path, kActiveInterface, [this, path](const QVariantMap &p) { apply_session(path, p); });
    for (const auto &[path, d] : devices_)
        fetch_all(path, kDeviceInterface, [this, path](const QVariantMap &p) { apply_device(path, p); });
    for (const auto &[path, a] : addresses_)
        fetch_all(path, kIp4Interface, [this, path](const QVariantMap &p) { apply_address(path, p); });
    call(QDBusMessage::createMethodCall(kService, kSettingsPath, kSettingsInterface,
                                        QStringLiteral("ListConnections")),
         [this](const QDBusMessage &reply) {
             const QStringList listed = paths_of(reply.arguments().value(0));
             // Profiles no longer listed are dropped; each listed one is fetched, and its answer
             // replaces the cached entry.
             std::erase_if(profiles_, [&](const auto &p) { return !listed.contains(p.first); });
             for (const QString &path : listed)
                 fetch_profile(path);
         });
}

void NetworkManagerDialup::forget()
{
    // Held before the maps are cleared, as hold_sessions reads them.
    hold_sessions();
    // Every answer still pending is dropped, so none refills the cleared maps.
    ++epoch_;
    loading_ = 0;
    retry_.stop();
    // seen_ stays set, so phonebook_known is false until NetworkManager answers again.
    present_ = false;
    profiles_.clear();
    sessions_.clear();
    devices_.clear();
    addresses_.clear();
    changes_.clear();
}

void NetworkManagerDialup::hold_sessions()
{
    // Only what the monitor was shown: a session whose link cannot be watched ends here.
    for (const auto &[path, s] : sessions_) {
        const Profile *profile = dialup_profile(s.connection);
        const Device *device = device_of(s);
        // Only activated dial-up sessions with a known IP interface are held; held_ is appended
        // to, keeping sessions held at an earlier departure.
        if (s.state == kActivated && profile != nullptr && device != nullptr && !device->ip_interface.isEmpty())
            held_.push_back({s, *device, *profile, projection_of(s)});
    }
}

void NetworkManagerDialup::call(const QDBusMessage &message, std::function<void(const QDBusMessage &)> done)
{
    // Counted when sent; the handler counts it back only for answers of the current epoch.
    ++loading_;
    auto *watcher = new QDBusPendingCallWatcher(bus_.asyncCall(message), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, watcher, epoch = epoch_, first_picture = !loaded_, done = std::move(done)] {
                // deleteLater, since the watcher is emitting the very signal being handled.
                watcher->deleteLater();
                if (epoch != epoch_)
                    return;
                const QDBusMessage reply = watcher->reply();
                // Once loaded, an error or timeout is just ignored; while loading it starts one
                // retry unless settled_by says asking again would not help.
                if (reply.type() == QDBusMessage::ReplyMessage)
                    done(reply);
                else if (first_picture && !retry_.isActive() && !settled_by(reply))
                    // The provider slots are rebuilt from the phonebook by position: a list short
                    // of a profile must not pass for the whole one. It is all asked for again.
                    retry_.start();
                // A re-ask made inside done() has already counted itself, so loading_ does not
                // touch zero in between. E.g. with three calls out and no error, the third answer
                // brings loading_ to 0 and loaded_ to true.
                if (--loading_ == 0 && !retry_.isActive())
                    loaded_ = true;
            });
}

void NetworkManagerDialup::wait_until_loaded(int ms)
{
    // Nothing outstanding: return at once without spinning a loop.
    if (loading_ == 0)
        return;
    QEventLoop loop;
    QTimer poll;
    // loading_ is a plain counter with no signal, so it is polled every 5 ms; the single shot
    // bounds the wait at ms.
    connect(&poll, &QTimer::timeout, &loop, [&] {
        if (loading_ == 0)
            loop.quit();
    });
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    poll.start(5);
    // User input is held back, so no click is handled inside this wait, while D-Bus answers and
    // timers still run.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

void NetworkManagerDialup::fetch_all(const QString &path, const QString &interface,
                                     std::function<void(const QVariantMap &)> done)
{
    QDBusMessage get = QDBusMessage::createMethodCall(kService, path, kPropertiesInterface, QStringLiteral("GetAll"));
    get << interface;
    // A change signalled while the answer was on its way may be newer than the answer, or older:
    // ask again until an answer comes with no change beside it.
    call(get, [this, path, interface, asked = changes_[path], done = std::move(done)](const QDBusMessage &reply) {
        if (changes_[path] != asked)
            fetch_all(path, interface, done);
        else
            done(map_of(reply.arguments().value(0)));
    });
}

void NetworkManagerDialup::fetch_profile(const QString &path)
{
    call(QDBusMessage::createMethodCall(kService, path, kProfileInterface, QStringLiteral("GetSettings")),
         [this, path](const QDBusMessage &reply) {
             // An unreadable reply gives empty settings; the profile is then cached with an empty
             // id and not as dial-up.
             const Settings settings = settings_of(reply);
             const QVariantMap connection = settings.value(QStringLiteral("connection"));
             profiles_[path] = Profile{connection.value(QStringLiteral("id")).toString(),
                                       connection.value(QStringLiteral("uuid")).toString(),
                                       is_dialup_profile(connection, settings.value(QStringLiteral("bluetooth")))};
             // Sessions of this profile may have waited for it: settle lets them take over a held
             // session now that the uuid is known.
             for (auto &[session_path, session] : sessions_) {
                 if (session.connection == path)
                     settle(session);
             }
         });
}

void NetworkManagerDialup::connection_added(const QDBusMessage &message)
{
    // NewConnection carries the new profile's path as its first argument.
    fetch_profile(path_of(message.arguments().value(0)));
}

void NetworkManagerDialup::connection_removed(const QDBusMessage &message)
{
    // Only the cache entry goes; sessions pointing at it then fail dialup_profile and drop out of
    // the lists.
    profiles_.erase(path_of(message.arguments().value(0)));
}

void NetworkManagerDialup::connection_updated(const QDBusMessage &message)
{
    // Updated carries no settings, so the signalling object's own path is fetched.
    fetch_profile(message.path());
}

// One handler for every object's PropertiesChanged; objects not cached are ignored, and only
// cached ones have their change count bumped, which lets fetch_all see that a change overtook its
// answer.
void NetworkManagerDialup::properties_changed(const QDBusMessage &message)
{
    const QString path = message.path();
    const QString interface = message.arguments().value(0).toString();
    const QVariantMap changed = map_of(message.arguments().value(1));
    if (path == kManagerPath && interface == kManagerInterface) {
        ++changes_[path];
        if (changed.contains(QStringLiteral("ActiveConnections")))
            apply_active_list(changed.value(QStringLiteral("ActiveConnections")));
    } else if (interface == kActiveInterface && sessions_.count(path) != 0) {
        ++changes_[path];
        apply_session(path, changed);
    } else if (interface == kDeviceInterface && devices_.count(path) != 0) {
        ++changes_[path];
        apply_device(path, changed);
    } else if (interface == kIp4Interface && addresses_.count(path) != 0) {
        ++changes_[path];
        apply_address(path, changed);
    }
}

void NetworkManagerDialup::apply_active_list(const QVariant &paths)
{
    const QStringList now = paths_of(paths);
    // The manager's list replaces the session set: paths no longer listed are erased, new ones get
    // a handle and a GetAll.
    std::erase_if(sessions_, [&](const auto &s) { return !now.contains(s.first); });
    for (const QString &path : now) {
        if (sessions_.count(path) != 0)
            continue;
        // next_handle_ is not reset by forget(), so handles keep growing across restarts: the
        // first session gets kFirstHandle, the next kFirstHandle + 1.
        sessions_[path].handle = next_handle_++;
        fetch_all(path, kActiveInterface, [this, path](const QVariantMap &p) { apply_session(path, p); });
    }
    // Devices and addresses of sessions that ended are not watched any more.
    std::erase_if(devices_, [&](const auto &d) {
        // A device is kept while any remaining session names it.
        return std::none_of(sessions_.begin(), sessions_.end(), [&](const auto &s) { return s.second.device == d.first; });
    });
    std::erase_if(addresses_, [&](const auto &a) {
        // An address object is kept while a session uses it directly or through its device's
        // Ip4Config.
        const auto uses = [&](const auto &s) {
            const auto d = devices_.find(s.second.device);
            return s.second.ip4config == a.first || (d != devices_.end() && d->second.ip4config == a.first);
        };
        return std::none_of(sessions_.begin(), sessions_.end(), uses);
    });
    // Change counts of objects no longer cached are dropped; the manager's own is kept.
    std::erase_if(changes_, [&](const auto &c) {
        return c.first != kManagerPath && sessions_.count(c.first) == 0 && devices_.count(c.first) == 0 &&
               addresses_.count(c.first) == 0;
    });
}

void NetworkManagerDialup::apply_session(const QString &path, const QVariantMap &properties)
{
    const auto found = sessions_.find(path);
    if (found == sessions_.end())
        return;
    Session &s = found->second;
    // Only the properties present are applied: a PropertiesChanged carries just the changed ones,
    // a GetAll answer all of them.
    if (properties.contains(QStringLiteral("Connection")))
        s.connection = path_of(properties.value(QStringLiteral("Connection")));
    if (properties.contains(QStringLiteral("State")))
        s.state = properties.value(QStringLiteral("State")).toUInt();
    if (properties.contains(QStringLiteral("Devices")))
        s.device = paths_of(properties.value(QStringLiteral("Devices"))).value(0);
    if (properties.contains(QStringLiteral("Ip4Config")))
        s.ip4config = path_of(properties.value(QStringLiteral("Ip4Config")));
    // New paths start being watched; a path the session no longer uses is dropped later, by
    // apply_active_list.
    watch_device(s.device);
    watch_address(s.ip4config);
    settle(s);
}

void NetworkManagerDialup::watch_device(const QString &path)
{
    // An empty path or "/" names no object and is not watched.
    if (path.isEmpty() || path == QLatin1String("/") || devices_.count(path) != 0)
        return;
    // The empty entry made at once stops a second fetch for the same path, and lets a
    // PropertiesChanged for it apply while the GetAll is out.
    devices_[path];
    fetch_all(path, kDeviceInterface, [this, path](const QVariantMap &p) { apply_device(path, p); });
}

void NetworkManagerDialup::watch_address(const QString &path)
{
    if (path.isEmpty() || path == QLatin1String("/") || addresses_.count(path) != 0)
        return;
    addresses_[path];
    fetch_all(path, kIp4Interface, [this, path](const QVariantMap &p) { apply_address(path, p); });
}

void NetworkManagerDialup::apply_device(const QString &path, const QVariantMap &properties)
{
    const auto found = devices_.find(path);
    if (found == devices_.end())
        return;
    Device &d = found->second;
    if (properties.contains(QStringLiteral("Interface")))
        d.interface = properties.value(QStringLiteral("Interface")).toString();
    if (properties.contains(QStringLiteral("IpInterface")))
        d.ip_interface = properties.value(QStringLiteral("IpInterface")).toString();
    if (properties.contains(QStringLiteral("Ip4Config")))
        d.ip4config = path_of(properties.value(QStringLiteral("Ip4Config")));
    // The device's own IP4 config is followed too, as projection_of falls back on it.
    watch_address(d.ip4config);
    // Sessions on this device may now know their IP interface and can settle.
    for (auto &[session_path, session] : sessions_) {
        if (session.device == path)
            settle(session);
    }
}

void NetworkManagerDialup::apply_address(const QString &path, const QVariantMap &properties)
{
    const auto found = addresses_.find(path);
    if (found == addresses_.end())
        return;
    Address &a = found->second;
    if (properties.contains(QStringLiteral("AddressData"))) {
        const auto data = maps_of(properties.value(QStringLiteral("AddressData")));
        // Only the first address entry is used; an empty AddressData clears client and peer.
        const QVariantMap first = data.empty() ? QVariantMap() : data.front();
        a.client = first.value(QStringLiteral("address")).toString();
        a.peer = first.value(QStringLiteral("peer")).toString();
    }
    if (properties.contains(QStringLiteral("Gateway")))
        a.gateway = properties.value(QStringLiteral("Gateway")).toString();
}

void NetworkManagerDialup::settle(Session &session)
{
    const Device *device = device_of(session);
    // Nothing is done until the session is activated on a known IP interface; apply_session,
    // apply_device and fetch_profile call this again as those facts arrive.
    if (session.state != kActivated || device == nullptr || device->ip_interface.isEmpty())
        return;
    // Read once; take_over_held may still replace it with a held session's.
    if (!session.baseline)
        session.baseline = counters(device->ip_interface);
    take_over_held(session, *device);
}

void NetworkManagerDialup::take_over_held(Session &session, const Device &device)
{
    // A profile keeps its uuid across NetworkManager's restarts; its path may go to another.
    const Profile *profile = dialup_profile(session.connection);
    // A session whose profile is not cached or not dial-up takes over nothing here; fetch_profile
    // settles it again when the profile comes.
    if (profile == nullptr)
        return;
    // The same profile on the same link is the held session going on, counted from its start;
    // the link or the profile in other use ends it.
    std::erase_if(held_, [&](const Held &h) {
        const bool same_profile = h.profile.uuid == profile->uuid;
        const bool same_link = h.device.ip_interface == device.ip_interface;
        // E.g. held uuid U on ppp0, new session of U on ppp0: it takes the held handle and
        // baseline, so counts run on from before the restart, and the held entry goes. A new
        // session of U on ppp1, or of another profile on ppp0, only ends the held one.
        if (same_profile && same_link) {
            session.handle = h.session.handle;
            if (h.session.baseline)
                session.baseline = h.session.baseline;
        }
        return same_profile || same_link;
    });
}

} // namespace platform
