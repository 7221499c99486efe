#pragma once

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include <sys/types.h>

#include <QCoreApplication>

#include "platform/dialup.h"
#include "platform/launcher.h"
#include "platform/linux/once_notices.h"

namespace platform {

// Dial-up over pppd: the phonebook is /etc/ppp/peers, a connection is a pppd whose PPP interface
// is up, its handle that pppd's process id. Everything is read under `root` except the checks
// before a hang-up, which look at the real process. Entries are edited and created by Debian's
// pppconfig in a terminal that `terminal` starts; without one they cannot be.
class LinuxDialup : public Dialup {
    Q_DECLARE_TR_FUNCTIONS(LinuxDialup)

public:
    explicit LinuxDialup(std::filesystem::path root, Launcher *terminal = nullptr);

    std::vector<ActiveConnection> active_connections() override;
    ConnectionHandle first_link(ConnectionHandle connection) override { return connection; }
    std::optional<IpProjection> ip_projection(ConnectionHandle connection) override;
    std::optional<LinkStatistics> statistics(ConnectionHandle connection) override;
    std::optional<QString> hang_up(ConnectionHandle link) override;

    std::vector<QString> phonebook_entries() override;
    // The peers folder is read afresh every time: what it lists is the whole phonebook.
    bool phonebook_known() override { return true; }
    QString phonebook_path() override;
    bool is_valid_new_entry_name(const QString &name) override;
    std::optional<QString> rename_entry(const QString &old_name, const QString &new_name) override;
    bool edit_entry(const QString &name) override;
    bool create_entry() override;

    std::optional<QString> take_phonebook_notice() override;

private:
    struct Link {
        std::string interface;
        long pid;
        QString entry;
        std::vector<std::string> arguments;
    };
    // The PPP links up now, kept as the last scan.
    std::vector<Link> links();
    bool is_ppp_type(const char *name, ino_t entry);
    // A PPP interface that is up, served by a pppd of its own.
    std::optional<Link> ppp_link(const char *name);
    static std::optional<Link> link_of(ConnectionHandle handle, const std::vector<Link> &scan);
    // The link of `handle` in a scan of the last moments, else in a new one.
    std::optional<Link> recent_link_of(ConnectionHandle handle);
    std::int64_t line_speed(const Link &link);
    std::int64_t speed_rule(const Link &link);
    bool run_pppconfig(const QStringList &arguments);
    std::optional<QString> rename_as_administrator(const std::filesystem::path &from, const std::filesystem::path &to);

    std::filesystem::path root_;
    // Paths as plain strings, ending in '/': built once, not on every tick.
    std::string interfaces_;
    std::string processes_;
    std::vector<std::string> pid_folders_;
    Launcher *terminal_;
    std::vector<Link> last_links_;
    std::chrono::steady_clock::time_point last_scan_;
    // Each link's speed by its pppd, for the links of the last scan.
    std::map<long, std::int64_t> speeds_;
    // Whether each interface listed is a PPP one, by its name and its entry in the listing.
    std::map<std::string, std::pair<ino_t, bool>> types_;
    OnceNotices notices_;
};

// A pppd that NetworkManager runs (its plug-in loaded, or its ipparam): that link is a session of
// a NetworkManager profile, never a peer of its own.
bool pppd_run_by_network_manager(const std::vector<std::string> &arguments);

// The name rules shared by both phonebooks: a name hidden from the list (".x", "x~") is as good as
// lost, one beginning with "-" would be read as an option by pppd and pppconfig.
bool is_sound_entry_name(const QString &name);

// The phonebook's order: case-insensitive, then exact.
bool entry_order(const QString &a, const QString &b);

// The entry a pppd serves, from its arguments: "call NAME", else "file PATH" (its file name),
// else "linkname NAME"; empty when none.
QString pppd_entry(const std::vector<std::string> &arguments);

// Whether the interface with the sysfs folder `interface` is up. Its IFF_UP flag says so: a PPP
// link's operstate stays "unknown" while it carries traffic.
bool is_interface_up(const std::string &interface);

// A process's command line: NUL-separated, or one text with blanks (a renamed process).
std::vector<std::string> split_cmdline(const std::string &raw);

} // namespace platform
