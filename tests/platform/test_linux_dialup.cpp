// The pppd dial-up layer on fixture trees, with processes of the test's own for the hang-up.
#include <csignal>
#include <filesystem>
#include <fstream>

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/fake/fake_services.h"
#include "platform/linux/linux_dialup.h"
#include "support/child.h"
#include "support/fixture_tree.h"
#include "support/qt_print.h"

namespace fs = std::filesystem;
using platform::LinuxDialup;

namespace {

// Lays out, under a temporary root, the sysfs, /run and /proc files that LinuxDialup reads for a
// link, so each test builds only the links it needs.
class Tree : public FixtureTree {
public:
    // A PPP interface (up or down, no bytes counted yet) served by the pppd with `pid` and these
    // arguments.
    void ppp(const std::string &name, bool up, long pid, const std::string &cmdline, int type = 512)
    {
        // Type 512 is the kernel's ARPHRD_PPP. Passing another type, as the VPN case does with
        // 65534, gives an interface that is not PPP even though its other files look alike.
        file("sys/class/net/" + name + "/type", std::to_string(type) + "\n");
        // The two flag values differ only in bit 0x1, IFF_UP, so the same link can be laid out up
        // or down.
        file("sys/class/net/" + name + "/flags", up ? "0x1091\n" : "0x1090\n");
        file("sys/class/net/" + name + "/statistics/rx_bytes", "0\n");
        file("sys/class/net/" + name + "/statistics/tx_bytes", "0\n");
        // The pid file holds the pid, then the interface name on the next line; that second line
        // ties the pppd process to its interface.
        file("run/" + name + ".pid", std::to_string(pid) + "\n" + name + "\n");
        // The command line is written as given, so the caller chooses NUL-separated arguments, as
        // the kernel writes them, or a space-separated title.
        file("proc/" + std::to_string(pid) + "/cmdline", cmdline);
    }
};

// Puts a NUL after each argument, the layout of /proc/<pid>/cmdline. For {"pppd", "call", "Home"}
// the result is 15 bytes, the last one a NUL.
std::string nul(std::initializer_list<const char *> args)
{
    std::string s;
    for (const char *a : args)
        s += std::string(a) + '\0';
    return s;
}

} // namespace

// Only regular peer files become entries. The dotfile, the backup ending in "~" and the
// chatscripts directory are left out, and the rest sort without regard to case, so "Aist" comes
// before "beeline". A readable directory raises no notice. A new name is refused when it is empty,
// holds a slash, is "." or "..", or is already taken.
TEST(LinuxDialup, PhonebookInOrderWithoutRegardToCase)
{
    Tree t;
    for (const char *name : {"zeta", "Aist", "beeline", ".hidden", "old~"})
        t.file(std::string("etc/ppp/peers/") + name, "");
    // A subdirectory among the peers, so that only files count.
    fs::create_directories(t.root() / "etc/ppp/peers/chatscripts");
    LinuxDialup dialup(t.root());
    EXPECT_EQ(dialup.phonebook_entries(),
              (std::vector<QString>{QStringLiteral("Aist"), QStringLiteral("beeline"), QStringLiteral("zeta")}));
    EXPECT_FALSE(dialup.take_phonebook_notice().has_value());
    EXPECT_TRUE(dialup.is_valid_new_entry_name(QStringLiteral("new")));
    for (const char *bad : {"", "a/b", ".", "..", "zeta"})
        EXPECT_FALSE(dialup.is_valid_new_entry_name(QString::fromUtf8(bad))) << bad;
}

// Mode 02750 on the peers directory gives others neither read nor search rights, so the user
// nobody cannot list it. The test expects an empty list, a notice that mentions the dip group, and
// no second notice on the next listing.
TEST(LinuxDialup, AnUnreadablePhonebookIsEmptyAndToldOnce)
{
    // Switching to another user needs root, so a run without root skips this test.
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to act as the user nobody";
    Tree t;
    t.file("etc/ppp/peers/home", "");
    ::chmod(t.dir.path().toStdString().c_str(), 0755);
    ::chmod((t.root() / "etc").c_str(), 0755);
    ::chmod((t.root() / "etc/ppp").c_str(), 0755);
    ::chmod((t.root() / "etc/ppp/peers").c_str(), 02750); // root:dip on Debian
    // Every check is folded into the one boolean the lambda returns, because the lambda runs under
    // in_child_as_nobody and not in the test's own flow.
    EXPECT_TRUE(in_child_as_nobody([&] {
        LinuxDialup dialup(t.root());
        const bool empty = dialup.phonebook_entries().empty();
        const auto first = dialup.take_phonebook_notice();
        // A second listing meets the same refusal; the notice must not come back for it.
        dialup.phonebook_entries();
        const bool once = !dialup.take_phonebook_notice().has_value();
        return empty && first && first->contains(QStringLiteral("dip")) && once;
    }));
}

// A connection is a link that is up, of PPP type, and served by a process whose command line is
// pppd's. The down ppp1 and the openvpn tun0 are left out.
TEST(LinuxDialup, ConnectionsArePppdLinksThatAreUp)
{
    Tree t;
    LinuxDialup dialup(t.root());
    // With no sysfs files at all the list is empty, not an error.
    EXPECT_TRUE(dialup.active_connections().empty());

    t.ppp("ppp0", true, 1234, nul({"/usr/sbin/pppd", "call", "Home"}));
    t.ppp("ppp1", false, 1300, nul({"/usr/sbin/pppd", "call", "Down"}));
    t.ppp("tun0", true, 1400, nul({"/usr/sbin/openvpn", "--config", "x"}), 65534); // a VPN
    // The same LinuxDialup is asked again after the tree changes, so links must be read afresh on
    // each call.
    auto c = dialup.active_connections();
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(c[0].entry_name, QStringLiteral("Home"));
    EXPECT_EQ(c[0].handle, 1234);

    // The "file PATH" form counts as well.
    t.ppp("ppp2", true, 1500, nul({"pppd", "file", "/etc/ppp/peers/Work", "noauth"}));
    EXPECT_EQ(dialup.active_connections().size(), 2u);

    // NetworkManager's own pppd: its session belongs to the profile, never a second connection.
    t.ppp("ppp3", true, 1600, nul({"/usr/sbin/pppd", "nodetach", "lock", "plugin", "pppoe.so", "nic-eth0", "ipparam",
                                   "/org/freedesktop/NetworkManager/PPP/3", "ifname", "ppp3"}));
    // A pppd run with NetworkManager's plugin is left out, like the one that carries
    // NetworkManager's ipparam path, so the count stays at 2.
    t.ppp("ppp4", true, 1700, nul({"/usr/sbin/pppd", "/dev/ttyUSB2", "plugin",
                                   "/usr/lib/x86_64-linux-gnu/pppd/2.4.9/nm-pppd-plugin.so"}));
    EXPECT_EQ(dialup.active_connections().size(), 2u);
}

// pppd_entry takes the word after "call", the last path component after "file", or the word after
// "linkname". A "call" with nothing after it gives an empty string.
TEST(LinuxDialup, TheEntryFromEachFormOfArguments)
{
    using platform::pppd_entry;
    using platform::split_cmdline;
    EXPECT_EQ(pppd_entry(split_cmdline(nul({"pppd", "call", "Home"}))), QStringLiteral("Home"));
    EXPECT_EQ(pppd_entry(split_cmdline(nul({"pppd", "file", "/etc/ppp/peers/Work"}))), QStringLiteral("Work"));
    EXPECT_EQ(pppd_entry(split_cmdline(nul({"pppd", "/dev/ttyS0", "linkname", "dsl"}))), QStringLiteral("dsl"));
    // A pppd that rewrote its own title leaves spaces where the NULs were, and split_cmdline has
    // to split on those too.
    EXPECT_EQ(pppd_entry(split_cmdline("pppd call Renamed")), QStringLiteral("Renamed"));
    // The explicit length 18 keeps two trailing NULs that building from the bare literal would
    // drop. The padding must not add empty arguments that upset the lookup.
    EXPECT_EQ(pppd_entry(split_cmdline(std::string("pppd call Padded\0\0\0", 18))), QStringLiteral("Padded"));
    EXPECT_EQ(pppd_entry(split_cmdline(nul({"pppd", "call"}))), QString());
}

// For a serial link the speed comes from the bare number line of the peer file (115200). For a
// PPPoE link it comes from the card named by "nic-eth0": 1000 Mbit/s gives 1000000000 bit/s. When
// neither is known the speed is 1, so the link is still logged. A pid that serves no link gives no
// statistics.
TEST(LinuxDialup, CountersAndTheSpeedRule)
{
    Tree t;
    t.ppp("ppp0", true, 1234, nul({"pppd", "call", "Home"}));
    t.file("sys/class/net/ppp0/statistics/rx_bytes", "5000000\n");
    t.file("sys/class/net/ppp0/statistics/tx_bytes", "1200\n");
    // The peer file holds the device, the bare speed line and an option, one per line.
    t.file("etc/ppp/peers/Home", "/dev/ttyS0\n115200\nnoauth\n");
    LinuxDialup dialup(t.root());
    auto s = dialup.statistics(1234);
    ASSERT_TRUE(s.has_value());
    EXPECT_EQ(s->bytes_in, 5000000);
    EXPECT_EQ(s->bytes_out, 1200);
    EXPECT_EQ(s->speed_bps, 115200) << "the peer file's speed line";

    t.ppp("ppp1", true, 1300, nul({"pppd", "plugin", "rp-pppoe.so", "nic-eth0", "call", "dsl"}));
    t.file("sys/class/net/eth0/speed", "1000\n");
    // ppp1 has no peer file for "dsl", so its speed can only come from eth0.
    EXPECT_EQ(dialup.statistics(1300)->speed_bps, 1000000000) << "the carrier card's speed";

    t.ppp("ppp2", true, 1400, nul({"pppd", "call", "mystery"}));
    EXPECT_EQ(dialup.statistics(1400)->speed_bps, 1) << "unknown: still logged";
    EXPECT_FALSE(dialup.statistics(999).has_value());
}

// The tick counts the links, then reads the counters of the one it found: the second call takes
// the first one's scan, and must still see the link go and a new one come.
TEST(LinuxDialup, TheCountersFollowTheLinksOfTheTick)
{
    Tree t;
    t.ppp("ppp0", true, 1234, nul({"pppd", "call", "Home"}));
    t.file("sys/class/net/ppp0/statistics/rx_bytes", "5000\n");
    t.file("sys/class/net/ppp0/statistics/tx_bytes", "700\n");
    t.file("etc/ppp/peers/Home", "115200\n");
    LinuxDialup dialup(t.root());
    // This scan is the one the following statistics calls build on.
    ASSERT_EQ(dialup.active_connections().size(), 1u);
    ASSERT_TRUE(dialup.statistics(1234));
    EXPECT_EQ(dialup.statistics(1234)->bytes_in, 5000);

    // pppd sets the line's speed as it starts: a later edit of the peer file is for the next call.
    t.file("etc/ppp/peers/Home", "57600\n");
    // Still 115200: the speed read for pid 1234 is kept while that pppd runs, so the edit to 57600
    // goes unseen.
    EXPECT_EQ(dialup.statistics(1234)->speed_bps, 115200);

    // The link goes between the count and the counters: no reading, never zero bytes.
    ASSERT_EQ(dialup.active_connections().size(), 1u);
    // Removing the interface directory after the scan makes the link vanish between the two calls.
    // statistics must then return nothing, not zero counters.
    fs::remove_all(t.root() / "sys/class/net/ppp0");
    EXPECT_FALSE(dialup.statistics(1234).has_value());

    // A new pppd on the same interface is a link the last scan did not know.
    t.ppp("ppp0", true, 1300, nul({"pppd", "call", "Home"}));
    t.file("sys/class/net/ppp0/statistics/rx_bytes", "10\n");
    t.file("sys/class/net/ppp0/statistics/tx_bytes", "20\n");
    // Pid 1300 was not in the last scan, yet statistics finds it and reads the peer file again,
    // which now holds 57600.
    ASSERT_TRUE(dialup.statistics(1300));
    EXPECT_EQ(dialup.statistics(1300)->bytes_in, 10);
    EXPECT_EQ(dialup.statistics(1300)->speed_bps, 57600) << "the new call reads the peer file afresh";
}

// A stand-in pppd: perl renames itself so that its command line reads "pppd call NAME".
class StandIn {
public:
    // Runs perl with a script that sets $0 to the title and sleeps 60 seconds, so the process
    // outlives the test and shows the title as its command line.
    explicit StandIn(const char *title)
    {
        process.start(QStringLiteral("perl"), {QStringLiteral("-e"),
                                               QStringLiteral("$0 = '%1'; sleep 60").arg(QLatin1String(title))});
        // Waits up to 5 seconds for the start; readiness is judged afterwards from the command
        // line.
        process.waitForStarted(5000);
        // Ready once perl has renamed itself (the title also stands in its original arguments).
        ready = QTest::qWaitFor([&] { return read_cmdline().rfind(title, 0) == 0; }, 5000);
    }
    // Kills and reaps the process, so no sleeper outlives the test even when an assertion returns
    // early.
    ~StandIn()
    {
        process.kill();
        process.waitForFinished(5000);
    }
    // QProcess::processId is 0 when no process runs, so pid() is 0 for a StandIn whose process
    // failed to start.
    long pid() const { return static_cast<long>(process.processId()); }
    // Reads the live process's command line from the real /proc, not from the fixture tree, in
    // binary mode so the NULs survive.
    std::string read_cmdline() const
    {
        std::ifstream in("/proc/" + std::to_string(process.processId()) + "/cmdline", std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    QProcess process;
    bool ready = false;
};

// Both fixture command lines read "pppd call Home", so the refusal for the second can only come
// from the live process, whose title begins with "sleeper". That process must keep running.
// Hanging up the real one ends it with a signal, which QProcess reports as CrashExit.
TEST(LinuxDialup, HangUpEndsThatPppdOnly)
{
    StandIn pppd("pppd call Home");
    StandIn other("sleeper call Home");
    ASSERT_TRUE(pppd.ready && other.ready);
    Tree t;
    t.ppp("ppp0", true, pppd.pid(), "pppd call Home");
    t.ppp("ppp1", true, other.pid(), "pppd call Home"); // the tree says pppd, the process is not
    LinuxDialup dialup(t.root());

    const auto refused = dialup.hang_up(other.pid());
    ASSERT_TRUE(refused.has_value());
    EXPECT_TRUE(refused->contains(QStringLiteral("not the pppd"))) << refused->toStdString();
    EXPECT_EQ(other.process.state(), QProcess::Running);

    const auto ended = dialup.hang_up(pppd.pid());
    // On failure, prints the returned error and the live command line, to show which check
    // refused.
    EXPECT_FALSE(ended.has_value()) << ended.value_or(QString()).toStdString() << " [" << pppd.read_cmdline() << "]";
    EXPECT_TRUE(pppd.process.waitForFinished(5000));
    EXPECT_EQ(pppd.process.exitStatus(), QProcess::CrashExit) << "ended by its signal";
}

// nobody may not signal a process that root started. hang_up must report that the process belongs
// to another user and leave it running.
TEST(LinuxDialup, AHangUpRefusedByTheSystemIsReported)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to act as the user nobody";
    StandIn pppd("pppd call Home"); // started by root
    ASSERT_TRUE(pppd.ready);
    Tree t;
    t.ppp("ppp0", true, pppd.pid(), "pppd call Home");
    ::chmod(t.dir.path().toStdString().c_str(), 0755);
    EXPECT_TRUE(in_child_as_nobody([&] {
        const auto refused = LinuxDialup(t.root()).hang_up(pppd.pid());
        return refused && refused->contains(QStringLiteral("another user"));
    }));
    // Checked in the parent once the child has returned: the refused signal left the process
    // alone.
    EXPECT_EQ(pppd.process.state(), QProcess::Running);
}

// A real point-to-point interface in a network namespace of the test's own: the addresses come
// from the kernel, read by a probe started inside the namespace.
TEST(LinuxDialup, AddressesOfARealPointToPointLink)
{
    // The pid in the namespace name keeps runs that happen at the same time from clashing.
    const QString ns = QStringLiteral("velmora-test-%1").arg(::getpid());
    auto ip = [&](const QStringList &args) { return QProcess::execute(QStringLiteral("ip"), args) == 0; };
    // Adding a namespace needs root; if it fails, the test is skipped rather than failed.
    if (::geteuid() != 0 || !ip({QStringLiteral("netns"), QStringLiteral("add"), ns}))
        GTEST_SKIP() << "network namespaces are not available here";
    // A tun device named ppp0 with a local address and a peer address is a point-to-point link.
    // The kernel reports both addresses for it, as it does for a PPP link.
    const bool made = ip({QStringLiteral("-n"), ns, QStringLiteral("tuntap"), QStringLiteral("add"), QStringLiteral("dev"),
                          QStringLiteral("ppp0"), QStringLiteral("mode"), QStringLiteral("tun")}) &&
                      ip({QStringLiteral("-n"), ns, QStringLiteral("addr"), QStringLiteral("add"), QStringLiteral("10.78.0.1"),
                          QStringLiteral("peer"), QStringLiteral("10.78.0.2"), QStringLiteral("dev"), QStringLiteral("ppp0")}) &&
                      ip({QStringLiteral("-n"), ns, QStringLiteral("link"), QStringLiteral("set"), QStringLiteral("ppp0"),
                          QStringLiteral("up")});
    // The kernel's own interface stands in for pppd's; the tree says which pppd serves it.
    Tree t;
    // The tree supplies the link's pppd (pid 4242, entry Home) and a tx_bytes of 777. The probe
    // must take the addresses from the kernel and the counter from the tree.
    t.ppp("ppp0", true, 4242, nul({"pppd", "call", "Home"}));
    t.file("sys/class/net/ppp0/statistics/tx_bytes", "777\n");
    QProcess probe;
    if (made) {
        // The probe runs inside the namespace so that it sees that namespace's ppp0. It is given
        // the fixture root and the pid to look up.
        probe.start(QStringLiteral("ip"), {QStringLiteral("netns"), QStringLiteral("exec"), ns,
                                           QStringLiteral(VELMORA_BIN_DIR "/linux-probe"), t.dir.path(),
                                           QStringLiteral("4242")});
        probe.waitForFinished(10000);
    }
    // The namespace is deleted before the assertion, so a failed setup still removes it.
    ip({QStringLiteral("netns"), QStringLiteral("delete"), ns});
    ASSERT_TRUE(made);
    // The expected line holds the local address, the peer address and the bytes sent, separated by
    // spaces.
    EXPECT_EQ(QString::fromUtf8(probe.readAllStandardOutput()).trimmed(), QStringLiteral("10.78.0.1 10.78.0.2 777"))
        << probe.readAllStandardError().toStdString();
}

namespace {

// A program of the fixture tree: a shell script that records its arguments and exits with `code`.
void script(Tree &t, const std::string &path, int code)
{
    // The script writes each argument on its own line into log/args under the tree, then exits
    // with `code`. The log path is put inside single quotes, so it must not contain a single quote
    // itself.
    t.file(path, "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + (t.root() / "log/args").string() + "'\nexit " +
                     std::to_string(code) + "\n");
    ::chmod((t.root() / path).c_str(), 0755);
}

// Reads the whole file; a missing file gives an empty string.
std::string read_file(const fs::path &file)
{
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

// A rename moves the peer file and accepts a non-ASCII name. Renaming onto an existing entry, or
// from an entry that does not exist, returns an error and leaves the target's contents unchanged.
TEST(LinuxDialup, RenameMovesThePeerFileAndNeverOverAnother)
{
    Tree t;
    t.file("etc/ppp/peers/home", "user ivan\n");
    t.file("etc/ppp/peers/work", "user petr\n");
    LinuxDialup dialup(t.root());
    EXPECT_FALSE(dialup.rename_entry(QStringLiteral("home"), QStringLiteral("Дом")).has_value());
    EXPECT_EQ(read_file(t.root() / "etc/ppp/peers/Дом"), "user ivan\n");
    EXPECT_FALSE(fs::exists(t.root() / "etc/ppp/peers/home"));

    EXPECT_TRUE(dialup.rename_entry(QStringLiteral("Дом"), QStringLiteral("work")).has_value());
    EXPECT_TRUE(dialup.rename_entry(QStringLiteral("gone"), QStringLiteral("other")).has_value());
    EXPECT_EQ(read_file(t.root() / "etc/ppp/peers/work"), "user petr\n");
    // Names also refused: a leading "-", a leading dot, a trailing "~", and one that holds a
    // newline.
    for (const char *bad : {"-x", ".x", "x~", "a\nb"})
        EXPECT_FALSE(dialup.is_valid_new_entry_name(QString::fromUtf8(bad))) << bad;
}

// Where the user may not write the phonebook, the rename goes through pkexec, and a refusal there
// is reported. Run as nobody, so also a root test run meets the refusal.
TEST(LinuxDialup, ARenameTheUserMayNotMakeAsksForAdministratorRights)
{
    // Switching to uid 65534 with setpriv needs root.
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to run the rename as another user";
    Tree t;
    t.file("etc/ppp/peers/home", "");
    // log is made writable by everyone, so the pkexec script, run as nobody, can record its
    // arguments there.
    fs::create_directories(t.root() / "log");
    ::chmod(t.dir.path().toStdString().c_str(), 0755);
    ::chmod((t.root() / "log").c_str(), 0777);
    // Runs the rename in the probe with uid and gid 65534 and no supplementary groups. Returns the
    // trimmed output, which is the error text or nothing.
    auto rename_as_nobody = [&] {
        QProcess probe;
        probe.start(QStringLiteral("setpriv"),
                    {QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"), QStringLiteral("--clear-groups"),
                     QStringLiteral(VELMORA_BIN_DIR "/linux-probe"), QStringLiteral("rename"), t.dir.path(),
                     QStringLiteral("home"), QStringLiteral("Дом")});
        probe.waitForFinished(10000);
        return QString::fromUtf8(probe.readAllStandardOutput()).trimmed();
    };

    // With no pkexec in the tree, the rename fails with the system's own text for EACCES.
    EXPECT_EQ(rename_as_nobody(), QStringLiteral("Permission denied")) << "no pkexec: the system's reason";

    // The test takes exit status 126 from pkexec as a dismissed password dialog; the client must
    // then report the rename as not allowed.
    script(t, "usr/bin/pkexec", 126); // the user dismissed the password dialog
    EXPECT_EQ(rename_as_nobody(), QStringLiteral("переименование не разрешено"));
    const std::string peers = (t.root() / "etc/ppp/peers").string();
    // pkexec is given the full path of mv, then --no-clobber and --no-target-directory so an
    // existing target is neither overwritten nor entered, then "--" so no name can pass as an
    // option, then the source and target paths.
    EXPECT_EQ(read_file(t.root() / "log/args"), QStandardPaths::findExecutable(QStringLiteral("mv")).toStdString() +
                                                    "\n--no-clobber\n--no-target-directory\n--\n" + peers +
                                                    "/home\n" + peers + "/Дом\n");
    // The script moved nothing, so the original file is still there.
    EXPECT_TRUE(fs::exists(t.root() / "etc/ppp/peers/home"));
}

// Editing and creating run pppconfig under pkexec in a terminal. The launcher here is a
// FakeLauncher, which records each command and can be told to fail.
TEST(LinuxDialup, EditAndCreateRunPppconfigInATerminal)
{
    Tree t;
    platform::FakeLauncher terminal;
    LinuxDialup dialup(t.root(), &terminal);
    const QString pkexec = QString::fromStdString((t.root() / "usr/bin/pkexec").string());
    const QString pppconfig = QString::fromStdString((t.root() / "usr/sbin/pppconfig").string());

    // With no pppconfig in the tree, editing fails and nothing is launched. The notice explains
    // how to install pppconfig, and a second failure adds no new notice.
    EXPECT_FALSE(dialup.edit_entry(QStringLiteral("home")));
    const auto notice = dialup.take_phonebook_notice();
    ASSERT_TRUE(notice.has_value());
    EXPECT_TRUE(notice->contains(QStringLiteral("apt install pppconfig")));
    EXPECT_FALSE(dialup.create_entry());
    EXPECT_FALSE(dialup.take_phonebook_notice().has_value()) << "told once";
    EXPECT_TRUE(terminal.in_terminal.empty());

    script(t, "usr/sbin/pppconfig", 0);
    script(t, "usr/bin/pkexec", 0);
    EXPECT_TRUE(dialup.edit_entry(QStringLiteral("home")));
    EXPECT_TRUE(dialup.create_entry());
    // Editing passes the entry name to pppconfig and creating passes none. Both use the pkexec and
    // pppconfig paths under the tree.
    EXPECT_EQ(terminal.in_terminal,
              (std::vector<QStringList>{{pkexec, pppconfig, QStringLiteral("home")}, {pkexec, pppconfig}}));

    // When the launcher fails, create_entry returns false and the notice speaks of the terminal.
    terminal.succeed = false;
    EXPECT_FALSE(dialup.create_entry());
    EXPECT_TRUE(dialup.take_phonebook_notice().value_or(QString()).contains(QStringLiteral("терминала")));
}
