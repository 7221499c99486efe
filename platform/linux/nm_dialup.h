#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QTimer>
#include <QVariantMap>

#include "platform/dialup.h"
#include "platform/launcher.h"
#include "platform/linux/once_notices.h"

namespace platform {

// Dial-up through NetworkManager: the phonebook is its mobile-broadband, PPPoE and Bluetooth
// dial-up profiles, a session is an activated connection of one of them. NetworkManager's state
// arrives by its signals into a cache; the monitor's calls read only that cache and the counters
// of the session's interface under `root`, so a slow or lost bus never holds up a tick. Only the
// user's actions (hang-up, rename) wait for an answer, in a nested event loop.
// NetworkManager may restart (an upgrade, a crash) while the link stays up: its sessions are held
// while their interfaces are up, and one it reports again, of the same profile on the same
// interface, goes on as the same session.
class NetworkManagerDialup : public QObject, public Dialup {
    Q_OBJECT
public:
    // Handles of sessions begin here, far above any process id of the pppd layer.
    static constexpr ConnectionHandle kFirstHandle = ConnectionHandle{1} << 40;

    NetworkManagerDialup(QDBusConnection bus, std::filesystem::path root, Launcher *terminal = nullptr);

    // NetworkManager answered on the bus (and has not left it since).
    bool present() const { return present_; }
    // Waits, up to `ms`, for the first picture of profiles and sessions after a (re)start.
    void wait_until_loaded(int ms);

    std::vector<ActiveConnection> active_connections() override;
    ConnectionHandle first_link(ConnectionHandle connection) override { return connection; }
    std::optional<IpProjection> ip_projection(ConnectionHandle connection) override;
    std::optional<LinkStatistics> statistics(ConnectionHandle connection) override;
    std::optional<QString> hang_up(ConnectionHandle link) override;

    std::vector<QString> phonebook_entries() override;
    // Not while NetworkManager, once seen, is away, nor before it has answered after a (re)start.
    bool phonebook_known() override;
    QString phonebook_path() override;
    bool is_valid_new_entry_name(const QString &name) override;
    std::optional<QString> rename_entry(const QString &old_name, const QString &new_name) override;
    bool edit_entry(const QString &name) override;
    bool create_entry() override;
    std::optional<QString> take_phonebook_notice() override;

private slots:
    void properties_changed(const QDBusMessage &message);
    void connection_added(const QDBusMessage &message);
    void connection_removed(const QDBusMessage &message);
    void connection_updated(const QDBusMessage &message);

private:
    struct Profile {
        QString id;
        QString uuid;
        bool dialup = false;
    };
    struct Session {
        QString connection;
        unsigned state = 0;
        QString device;
        QString ip4config;
        ConnectionHandle handle = 0;
        // The interface's counters when the session was first seen with it.
        std::optional<std::pair<std::int64_t, std::int64_t>> baseline;
        // The line's speed, read once, and the interfaces it was read for.
        std::optional<std::pair<QString, std::int64_t>> speed;
    };
    struct Device {
        QString interface;
        QString ip_interface;
        QString ip4config;
    };
    struct Address {
        QString client;
        QString peer;
        QString gateway;
    };
    // A session of a NetworkManager that has left, as it was last seen.
    struct Held {
        Session session;
        Device device;
        Profile profile;
        std::optional<IpProjection> projection;
    };

    void reload();
    // Asks for the whole picture; the cache is kept, and brought up to date by the answers.
    void load();
    void forget();
    void forget_a_lost_bus();
    void hold_sessions();
    // Held sessions end with their interface's going down.
    void drop_ended_held();
    Held *held_of(ConnectionHandle handle);
    void call(const QDBusMessage &message, std::function<void(const QDBusMessage &)> done);
    void fetch_all(const QString &path, const QString &interface, std::function<void(const QVariantMap &)> done);
    void fetch_profile(const QString &path);
    void apply_active_list(const QVariant &paths);
    void apply_session(const QString &path, const QVariantMap &properties);
    void apply_device(const QString &path, const QVariantMap &properties);
    void apply_address(const QString &path, const QVariantMap &properties);
    void watch_device(const QString &path);
    void watch_address(const QString &path);
    void settle(Session &session);
    void take_over_held(Session &session, const Device &device);

    Session *session_of(ConnectionHandle handle);
    const Profile *dialup_profile(const QString &connection) const;
    const Device *device_of(const Session &session) const;
    std::optional<std::pair<std::int64_t, std::int64_t>> counters(const QString &interface) const;
    std::optional<LinkStatistics> statistics_of(Session &session, const Device &device) const;
    std::int64_t line_speed(const Device &device) const;
    std::optional<IpProjection> projection_of(const Session &session) const;
    const Profile *profile_named(const QString &name) const;
    std::optional<QDBusMessage> wait_for(const QDBusMessage &message, int ms);
    // NetworkManager's editor with `arguments`, else nmtui with `in_terminal` in a terminal.
    bool run_editor(const QStringList &arguments, const QStringList &in_terminal);

    QDBusConnection bus_;
    std::filesystem::path root_;
    // The interfaces' folder, ending in '/'.
    std::string interfaces_;
    Launcher *terminal_;
    bool present_ = false;
    // NetworkManager answered at some time in this run.
    bool seen_ = false;
    // Every answer asked for at the last (re)start has come, and none was an error.
    bool loaded_ = true;
    // Asks for the picture again when an answer of it failed.
    QTimer retry_;
    // Replies to calls made before NetworkManager last came or went are dropped.
    unsigned epoch_ = 0;
    int loading_ = 0;
    bool first_list_given_ = false;
    ConnectionHandle next_handle_ = kFirstHandle;
    std::map<QString, Profile> profiles_;
    std::map<QString, Session> sessions_;
    std::map<QString, Device> devices_;
    std::map<QString, Address> addresses_;
    std::vector<Held> held_;
    // How many changes each object has signalled.
    std::map<QString, unsigned> changes_;
    OnceNotices notices_;
};

// Whether a profile's settings describe a dial-up line: gsm, cdma, pppoe, or Bluetooth dial-up.
bool is_dialup_profile(const QVariantMap &connection_setting, const QVariantMap &bluetooth_setting);

} // namespace platform
