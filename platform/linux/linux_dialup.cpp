/*
 * Tracks pppd connections by scanning the interface folder under the root. Each interface that is
 * PPP-typed and up, and whose pid file names a pppd not run by NetworkManager, becomes a Link
 * keyed by that pid. links() rescans and refreshes three caches: interface types by name and
 * listing inode, line speeds by pid, and the last scan with its time, which statistics and
 * ip_projection reuse for half a second. The phonebook is the listing of etc/ppp/peers, sorted by
 * entry_order. hang_up rescans, pins the pid with a pidfd, checks the real /proc command line
 * again and then sends SIGTERM.
 */
#include "linux_dialup.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <sstream>
#include <utility>

#include <ifaddrs.h>
#include <netinet/in.h>
#include <arpa/inet.h>
#include <dirent.h>
#include <net/if.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "sysroot.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

constexpr int kPppType = 512; // ARPHRD_PPP
constexpr std::int64_t kUnknownSpeed = 1;

// Links seen this long ago are taken as they were: the monitor's counters follow its count of
// links within the same tick, and a pppd takes seconds to go and another to come up.
constexpr auto kScanStillFresh = std::chrono::milliseconds(500);

std::string basename_of(const std::string &path)
{
    return fs::path(path).filename().string();
}

// Parses the whole text as an integer: -1 when it is empty, not a number, out of range or has
// anything after the digits, e.g. "12" gives 12 and "12ab" gives -1.
std::int64_t number(const std::string &text)
{
    try {
        std::size_t used = 0;
        const long long value = std::stoll(text, &used);
        return used == text.size() ? value : -1;
    } catch (...) {
        return -1;
    }
}

} // namespace

bool is_interface_up(const std::string &interface)
{
    const std::string flags = read_text(interface + "/flags").value_or("0");
    // sysfs writes flags as hex (e.g. "0x1091"); base 16 accepts the 0x prefix, and an unreadable
    // file counts as 0, that is, down.
    return (std::strtol(flags.c_str(), nullptr, 16) & IFF_UP) != 0;
}

std::vector<std::string> split_cmdline(const std::string &raw)
{
    std::vector<std::string> parts;
    std::string current;
    // A renamed process may leave its old argument area padded with NULs: empty parts go.
    for (const char c : raw) {
        if (c != '\0') {
            current.push_back(c);
        } else if (!current.empty()) {
            parts.push_back(current);
            current.clear();
        }
    }
    if (!current.empty())
        parts.push_back(current);
    // A lone part with blanks is a renamed process's whole command line, e.g. "pppd call isp"
    // becomes three parts.
    if (parts.size() == 1 && parts[0].find(' ') != std::string::npos) {
        std::istringstream words(parts[0]);
        parts.clear();
        for (std::string w; words >> w;)
            parts.push_back(w);
    }
    return parts;
}

QString pppd_entry(const std::vector<std::string> &arguments)
{
    // Options are tried in priority order, not argument order: "call" anywhere beats an earlier
    // "file". Index 0 is skipped, and an option in last place has no value and is ignored. For
    // "file /etc/ppp/peers/isp" the entry is "isp".
    for (const char *option : {"call", "file", "linkname"}) {
        for (std::size_t i = 1; i + 1 < arguments.size(); ++i) {
            if (arguments[i] == option)
                return QString::fromStdString(option[0] == 'f' ? basename_of(arguments[i + 1]) : arguments[i + 1]);
        }
    }
    return {};
}

bool pppd_run_by_network_manager(const std::vector<std::string> &arguments)
{
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        // This is a substring match, so any plug-in path that contains nm-pppd-plugin counts.
        if (arguments[i].find("nm-pppd-plugin") != std::string::npos)
            return true;
        // rfind at position 0 is a prefix test.
        if (arguments[i] == "ipparam" && i + 1 < arguments.size() &&
            arguments[i + 1].rfind("/org/freedesktop/NetworkManager/", 0) == 0)
            return true;
    }
    return false;
}

bool entry_order(const QString &a, const QString &b)
{
    const int c = a.compare(b, Qt::CaseInsensitive);
    // Ties in the case-insensitive order are broken by exact comparison, so the order is total:
    // "ISP" sorts before "isp" because uppercase ASCII letters come first.
    return c != 0 ? c < 0 : a < b;
}

LinuxDialup::LinuxDialup(fs::path root, Launcher *terminal) : root_(std::move(root)), terminal_(terminal)
{
    interfaces_ = (root_ / "sys/class/net/").string();
    processes_ = (root_ / "proc/").string();
    // Where /var/run is /run, as on every current system, a missing pid file is looked for once.
    std::error_code ec;
    pid_folders_.push_back((root_ / "run/").string());
    // On an error, e.g. a folder missing under a made-up root, equivalent gives false, so both
    // folders are kept.
    if (!fs::equivalent(root_ / "run", root_ / "var/run", ec))
        pid_folders_.push_back((root_ / "var/run/").string());
}

std::vector<QString> LinuxDialup::phonebook_entries()
{
    std::vector<QString> names;
    std::error_code ec;
    // The iterator is built with an error code, so a missing or unreadable folder gives an empty
    // phonebook rather than an exception.
    fs::directory_iterator it(root_ / "etc/ppp/peers", ec);
    if (ec) {
        // Only a permission failure is reported; a missing folder is quietly empty.
        if (ec == std::errc::permission_denied)
            notices_.tell(tr("Список подключений (/etc/ppp/peers) недоступен. Чтобы его читать, войдите в "
                             "группу dip: sudo adduser $USER dip, затем войдите в систему заново."));
        return names;
    }
    for (const auto &entry : it) {
        const std::string name = entry.path().filename().string();
        // Editor leftovers and hidden files are not entries.
        if (name.empty() || name[0] == '.' || name.back() == '~' || !entry.is_regular_file(ec))
            continue;
        names.push_back(QString::fromStdString(name));
    }
    std::sort(names.begin(), names.end(), entry_order);
    return names;
}

std::optional<QString> LinuxDialup::take_phonebook_notice()
{
    return notices_.take();
}

QString LinuxDialup::phonebook_path()
{
    return QString::fromStdString((root_ / "etc/ppp/peers").string());
}

std::vector<LinuxDialup::Link> LinuxDialup::links()
{
    std::vector<Link> found;
    std::vector<std::string> listed;
    // An unreadable interfaces folder yields no links, and then empties both caches below.
    if (DIR *listing = ::opendir(interfaces_.c_str())) {
        while (const dirent *entry = ::readdir(listing)) {
            if (entry->d_name[0] == '.')
                continue;
            listed.emplace_back(entry->d_name);
            // Every name is recorded in listed before the type test, so non-PPP interfaces keep
            // their cached type too.
            if (!is_ppp_type(entry->d_name, entry->d_ino))
                continue;
            if (auto link = ppp_link(entry->d_name))
                found.push_back(std::move(*link));
        }
        ::closedir(listing);
    }
    // Cache entries are dropped for interfaces no longer listed and for pppds no longer linked, so
    // both maps stay as small as the current scan.
    std::erase_if(types_, [&](const auto &known) {
        return std::find(listed.begin(), listed.end(), known.first) == listed.end();
    });
    std::erase_if(speeds_, [&](const auto &known) {
        return std::none_of(found.begin(), found.end(), [&](const Link &l) { return l.pid == known.first; });
    });
    // Stored together with its time for recent_link_of to reuse.
    last_links_ = found;
    last_scan_ = std::chrono::steady_clock::now();
    return found;
}

bool LinuxDialup::is_ppp_type(const char *name, ino_t entry)
{
    // An interface keeps its type for life, and one made again under the same name is a new
    // entry in the listing: the idle tick lists the interfaces and reads nothing.
    const auto known = types_.find(name);
    if (known != types_.end() && known->second.first == entry)
        return known->second.second;
    const std::int64_t type = number(read_text(interfaces_ + name + "/type").value_or(""));
    // Only a type read whole is kept: a made-up tree may be written while it is listed.
    if (type >= 0)
        types_[name] = {entry, type == kPppType};
    // An unreadable type is neither cached nor PPP, so it is read again on the next scan.
    return type == kPppType;
}

std::optional<LinuxDialup::Link> LinuxDialup::ppp_link(const char *name)
{
    const std::string interface = interfaces_ + name;
    if (!is_interface_up(interface))
        return std::nullopt;
    long pid = -1;
    // run/ is tried before var/run/; a file whose number is 0 or does not parse moves on to the
    // next folder.
    for (const std::string &folder : pid_folders_) {
        if (const auto text = read_text(folder + name + ".pid")) {
            pid = std::strtol(text->c_str(), nullptr, 10);
            if (pid > 0)
                break;
        }
    }
    if (pid <= 0)
        return std::nullopt;
    auto arguments = split_cmdline(read_file(processes_ + std::to_string(pid) + "/cmdline").value_or(""));
    // The pid file may be stale, so only a process whose program is named pppd counts, and the
    // pppds NetworkManager runs are left to its own source.
    if (arguments.empty() || basename_of(arguments[0]) != "pppd" || pppd_run_by_network_manager(arguments))
        return std::nullopt;
    QString entry = pppd_entry(arguments);
    // entry is empty when pppd got no call, file or linkname option.
    return Link{name, pid, std::move(entry), std::move(arguments)};
}

std::optional<LinuxDialup::Link> LinuxDialup::link_of(ConnectionHandle handle, const std::vector<Link> &scan)
{
    const auto found = std::find_if(scan.begin(), scan.end(), [&](const Link &l) { return l.pid == handle; });
    return found != scan.end() ? std::optional(*found) : std::nullopt;
}

std::optional<LinuxDialup::Link> LinuxDialup::recent_link_of(ConnectionHandle handle)
{
    // Within 500 ms the cached scan is tried first; a handle missing from it still triggers a
    // fresh scan, so a link that has just come up is found.
    if (std::chrono::steady_clock::now() - last_scan_ < kScanStillFresh) {
        if (auto link = link_of(handle, last_links_))
            return link;
    }
    return link_of(handle, links());
}

std::vector<ActiveConnection> LinuxDialup::active_connections()
{
    std::vector<ActiveConnection> connections;
    for (const Link &l : links())
        connections.push_back({l.entry, l.pid});
    return connections;
}

std::int64_t LinuxDialup::line_speed(const Link &link)
{
    // pppd sets the line's speed as it starts: read once per link.
    const auto known = speeds_.find(link.pid);
    if (known != speeds_.end())
        return known->second;
    // The result is cached even when it is kUnknownSpeed, so a link never reads its peer file
    // twice; the entry goes when the pid leaves a scan.
    return speeds_[link.pid] = speed_rule(link);
}

std::int64_t LinuxDialup::speed_rule(const Link &link)
{
    // 1. A bare number line in the entry's peer file (or on pppd's command line) sets the speed.
    if (!link.entry.isEmpty()) {
        // A missing peer file reads as empty. Only whole lines count: a line "115200" gives
        // 115200, while "115200 crtscts" does not.
        std::istringstream peer(read_text(root_ / "etc/ppp/peers" / link.entry.toStdString()).value_or(""));
        for (std::string line; std::getline(peer, line);) {
            const auto speed = number(line);
            if (speed > 0)
                return speed;
        }
    }
    // Index 0, the program path, is skipped.
    for (std::size_t i = 1; i < link.arguments.size(); ++i) {
        const auto speed = number(link.arguments[i]);
        if (speed > 0)
            return speed;
    }
    // 2. PPPoE: the carrier card's link speed.
    for (std::size_t i = 1; i < link.arguments.size(); ++i) {
        std::string carrier = link.arguments[i];
        // The "nic-" prefix is dropped and any other argument is tried as an interface name too,
        // e.g. "nic-eth0" reads eth0's speed, where 1000 gives 1000000000.
        if (carrier.rfind("nic-", 0) == 0)
            carrier = carrier.substr(4);
        const auto mbits = number(read_text(interfaces_ + carrier + "/speed").value_or(""));
        if (mbits > 0)
            return mbits * 1000000;
    }
    // 3. Up, but nobody says how fast: logged all the same, with the smallest speed.
    return kUnknownSpeed;
}

std::optional<LinkStatistics> LinuxDialup::statistics(ConnectionHandle connection)
{
    const auto link = recent_link_of(connection);
    if (!link)
        return std::nullopt;
    // The link may have gone since the scan: counters that cannot be read are no reading.
    const std::string stats = interfaces_ + link->interface + "/statistics/";
    const auto in = read_text(stats + "rx_bytes");
    const auto out = read_text(stats + "tx_bytes");
    if (!in || !out)
        return std::nullopt;
    // A counter that does not parse becomes 0 rather than -1.
    return LinkStatistics{std::max<std::int64_t>(0, number(*in)), std::max<std::int64_t>(0, number(*out)),
                          line_speed(*link)};
}

std::optional<IpProjection> LinuxDialup::ip_projection(ConnectionHandle connection)
{
    const auto link = recent_link_of(connection);
    if (!link)
        return std::nullopt;
    ifaddrs *all = nullptr;
    // A getifaddrs failure gives no projection, the same as a link that has gone.
    if (::getifaddrs(&all) != 0)
        return std::nullopt;
    std::optional<IpProjection> projection;
    for (const ifaddrs *a = all; a != nullptr; a = a->ifa_next) {
        if (a->ifa_addr == nullptr || a->ifa_addr->sa_family != AF_INET || link->interface != a->ifa_name)
            continue;
        char local[INET_ADDRSTRLEN] = {};
        char peer[INET_ADDRSTRLEN] = {};
        ::inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in *>(a->ifa_addr)->sin_addr, local, sizeof local);
        // A peer address exists only on a point-to-point interface; otherwise the peer stays empty
        // text.
        if ((a->ifa_flags & IFF_POINTOPOINT) != 0 && a->ifa_dstaddr != nullptr)
            ::inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in *>(a->ifa_dstaddr)->sin_addr, peer, sizeof peer);
        projection = IpProjection{QString::fromLatin1(local), QString::fromLatin1(peer)};
        // Only the interface's first IPv4 address is taken.
        break;
    }
    ::freeifaddrs(all);
    return projection;
}

std::optional<QString> LinuxDialup::hang_up(ConnectionHandle link)
{
    // A hang-up looks afresh.
    const auto known = link_of(link, links());
    // A pid absent from the fresh scan is refused before any process is touched.
    if (!known)
        return QStringLiteral("no such connection");
    // The same process from check to signal: a pidfd pins it even if the id is reused meanwhile.
    const int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, static_cast<pid_t>(link), 0));
    if (pidfd < 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    // This reads the real /proc, not the one under root, since the pidfd holds a real process. The
    // entry must equal the scan's, so a pid reused by another program or by another pppd is
    // refused.
    const auto arguments = split_cmdline(read_file(fs::path("/proc") / std::to_string(link) / "cmdline").value_or(""));
    std::optional<QString> refused;
    if (arguments.empty() || basename_of(arguments[0]) != "pppd" || pppd_entry(arguments) != known->entry) {
        refused = QStringLiteral("process %1 is not the pppd of %2").arg(link).arg(known->entry);
    } else if (::syscall(SYS_pidfd_send_signal, pidfd, SIGTERM, nullptr, 0) != 0) {
        refused = errno == EPERM ? QStringLiteral("no right to end pppd %1 (started by another user)").arg(link)
                                 : QString::fromLocal8Bit(std::strerror(errno));
    }
    ::close(pidfd);
    // nullopt means the signal was sent.
    return refused;
}

} // namespace platform
