// The dial-up work of one monitor tick (how many sessions, then the session's counters), with one
// session online: a pppd peer alone, and a NetworkManager session beside the pppd phonebook, the
// NetworkManager being python-dbusmock's on a private bus; and, as the floor of the pppd tick,
// the reads it must do as plain system calls.
#include <filesystem>
#include <fstream>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <QProcess>
#include <QTemporaryDir>

#include "mock_server.h"
#include "platform/linux/joined_dialup.h"

namespace {

namespace fs = std::filesystem;

void write(const fs::path &file, const std::string &text)
{
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// A machine with three peers and one PPP link up, served by a pppd of `pid` for `peer`.
void machine(const fs::path &root, const std::string &link, long pid, const std::string &peer)
{
    for (const char *name : {"Домашний интернет", "МТС", "Ростелеком"})
        write(root / "etc/ppp/peers" / name, "/dev/ttyS0\n115200\n");
    // /var/run is /run, as on every current system.
    fs::create_directories(root / "run");
    fs::create_directories(root / "var");
    fs::create_directory_symlink("../run", root / "var/run");
    write(root / "sys/class/net" / link / "type", "512\n");
    write(root / "sys/class/net" / link / "flags", "0x1091\n");
    write(root / "sys/class/net" / link / "statistics/rx_bytes", "123456\n");
    write(root / "sys/class/net" / link / "statistics/tx_bytes", "65432\n");
    if (pid > 0) {
        write(root / "run" / (link + ".pid"), std::to_string(pid) + "\n");
        write(root / "proc" / std::to_string(pid) / "cmdline", std::string("pppd\0call\0", 10) + peer + std::string(1, '\0'));
    }
}

void tick(platform::Dialup &dialup, benchmark::State &state)
{
    for (auto _ : state) {
        const auto connections = dialup.active_connections();
        if (connections.size() != 1) {
            state.SkipWithError("the session is not online");
            return;
        }
        benchmark::DoNotOptimize(dialup.statistics(connections.front().handle));
    }
}

void BM_DialupTickPppd(benchmark::State &state)
{
    QTemporaryDir root;
    machine(root.path().toStdString(), "ppp0", 4242, "МТС");
    platform::LinuxDialup pppd(root.path().toStdString());
    tick(pppd, state);
}
BENCHMARK(BM_DialupTickPppd)->Unit(benchmark::kMicrosecond);

// The floor of a pppd tick: the reads it cannot do without, as plain system calls into one
// buffer: the interfaces listed (an interface's type, read once, is known by its entry), the
// link's flags, pppd's pid file and command line, and the two counters.
void raw_reads(const fs::path &root, const std::vector<std::string> &files, benchmark::State &state)
{
    const std::string interfaces = root / "sys/class/net";
    char buffer[4096];
    for (auto _ : state) {
        DIR *listing = ::opendir(interfaces.c_str());
        while (const dirent *entry = ::readdir(listing))
            benchmark::DoNotOptimize(entry->d_name[0]);
        ::closedir(listing);
        for (const std::string &file : files) {
            const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
            if (fd >= 0) {
                benchmark::DoNotOptimize(::read(fd, buffer, sizeof buffer));
                ::close(fd);
            }
        }
    }
}

void BM_DialupTickRawReads(benchmark::State &state)
{
    QTemporaryDir dir;
    const fs::path root = dir.path().toStdString();
    machine(root, "ppp0", 4242, "МТС");
    const fs::path link = root / "sys/class/net/ppp0";
    raw_reads(root,
              {link / "flags", root / "run/ppp0.pid", root / "proc/4242/cmdline",
               link / "statistics/rx_bytes", link / "statistics/tx_bytes"},
              state);
}
BENCHMARK(BM_DialupTickRawReads)->Unit(benchmark::kMicrosecond);

// The floor of a NetworkManager tick: the pppd side must still see that the link is not one of
// its own (listing, flags, no pid file), then the session's two counters.
void BM_DialupTickNetworkManagerRawReads(benchmark::State &state)
{
    QTemporaryDir dir;
    const fs::path root = dir.path().toStdString();
    machine(root, "ppp0", 0, {});
    const fs::path link = root / "sys/class/net/ppp0";
    raw_reads(root,
              {link / "flags", root / "run/ppp0.pid", link / "statistics/rx_bytes",
               link / "statistics/tx_bytes"},
              state);
}
BENCHMARK(BM_DialupTickNetworkManagerRawReads)->Unit(benchmark::kMicrosecond);

void BM_DialupTickNetworkManager(benchmark::State &state)
{
    MockServer server(QStringLiteral("networkmanager"), QStringLiteral("org.freedesktop.NetworkManager"));
    if (!server.ready) {
        state.SkipWithError("no dbus-daemon or python3-dbusmock");
        return;
    }
    const QString &address = server.address;
    const QDBusConnection &bus = server.bus;
    auto run = [&](const QStringList &arguments) {
        QProcess p;
        p.start(QStringLiteral("/usr/bin/python3"),
                QStringList{QStringLiteral(VELMORA_SOURCE_DIR "/scripts/lib/nm_mock.py"), address} + arguments);
        p.waitForFinished(15000);
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    };
    const QString profile = run({QStringLiteral("profile"), QStringLiteral("Мобильный интернет"), QStringLiteral("gsm")});
    const QString device = run({QStringLiteral("device"), QStringLiteral("1"), QStringLiteral("ppp0"),
                                QStringLiteral("ttyUSB2"), QStringLiteral("10.64.12.7"), QStringLiteral("10.64.0.1")});
    QTemporaryDir root;
    // NetworkManager's own pppd serves the link: the pppd layer must leave it to the profile.
    machine(root.path().toStdString(), "ppp0", 0, {});
    platform::LinuxDialup pppd(root.path().toStdString());
    platform::NetworkManagerDialup nm(bus, root.path().toStdString());
    platform::JoinedDialup joined(pppd, nm);
    run({QStringLiteral("activate"), profile, device, QStringLiteral("0")});
    wait_until([&] { return nm.active_connections().size() == 1 && nm.statistics(nm.active_connections()[0].handle); },
               10000);
    tick(joined, state);
}
// One run: the mock bus is set up once, so the count is fixed.
BENCHMARK(BM_DialupTickNetworkManager)->Unit(benchmark::kMicrosecond)->Iterations(20000);

} // namespace
