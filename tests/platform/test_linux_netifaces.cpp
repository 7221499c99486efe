// The network interfaces on fixture trees, on real interfaces in a namespace of the test's own and
// on the machine's own, and the hardware database's names for known cards.
#include <algorithm>
#include <filesystem>
#include <fstream>

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/linux/device_properties.h"
#include "platform/linux/linux_netifaces.h"
#include "support/fixture_tree.h"
#include "support/qt_print.h"

namespace fs = std::filesystem;
using platform::LinuxNetInterfaces;

namespace {

// Where the udev package keeps its compiled hardware database, or systemd-hwdb writes it.
constexpr const char *kHwdbFiles[] = {"/etc/systemd/hwdb/hwdb.bin", "/etc/udev/hwdb.bin",
                                      "/usr/lib/systemd/hwdb/hwdb.bin", "/lib/systemd/hwdb/hwdb.bin",
                                      "/usr/lib/udev/hwdb.bin", "/lib/udev/hwdb.bin"};

// Lays out the sysfs files, and for hardware the udev record, that LinuxNetInterfaces reads for
// each interface.
class Interfaces : public FixtureTree {
public:
    // An interface in sysfs; `vendor` and `model` its made-up record names, empty for a virtual one.
    void add(const std::string &name, int ifindex, int type, const std::string &speed, const std::string &rx,
             const std::string &tx, const std::string &vendor = {}, const std::string &model = {})
    {
        const std::string dev = "sys/class/net/" + name + "/";
        file(dev + "ifindex", std::to_string(ifindex) + "\n");
        file(dev + "type", std::to_string(type) + "\n");
        // Type 772 is the kernel's ARPHRD_LOOPBACK. It gets flags 0x9 (IFF_UP|IFF_LOOPBACK); every
        // other type gets 0x1003 (IFF_UP|IFF_BROADCAST|IFF_MULTICAST).
        file(dev + "flags", type == 772 ? "0x9\n" : "0x1003\n");
        // The speed is written as given, so a test can leave it empty or write "-1".
        file(dev + "speed", speed);
        file(dev + "statistics/rx_bytes", rx + "\n");
        file(dev + "statistics/tx_bytes", tx + "\n");
        // A device directory marks a physical card. The udev record keyed by "n" and the ifindex
        // carries the hardware database names. A virtual interface gets neither.
        if (!vendor.empty() || !model.empty()) {
            fs::create_directories(root() / dev / "device");
            file("run/udev/data/n" + std::to_string(ifindex),
                 "I:1\nE:ID_VENDOR_FROM_DATABASE=" + vendor + "\nE:ID_MODEL_FROM_DATABASE=" + model + "\n");
        }
    }
};

} // namespace

// Cards with a device come first, then virtual links, each group in ifindex order: 3, 4, 7, then
// 2, 9. A card is named by vendor and model, with its interface name in brackets. The vendor is
// left out when it is empty or when the model already begins with it. A virtual link is named by
// its name alone.
TEST(LinuxNetInterfaces, CardsFirstNamedByTheirHardware)
{
    Interfaces t;
    t.add("lo", 1, 772, "", "500", "500");
    t.add("docker0", 2, 1, "-1", "0", "0");
    t.add("wlp2s0", 4, 1, "", "1", "2", "Intel Corporation", "Intel Corporation Wi-Fi 6 AX200");
    t.add("enp3s0", 3, 1, "2500\n", "4294967306", "16777217", "Intel Corporation", "I211 Gigabit Network Connection");
    t.add("usb0", 7, 1, "100", "0", "0", "", "RTL8153 Gigabit Ethernet Adapter");
    t.add("veth1", 9, 1, "10000", "0", "0");

    const auto list = LinuxNetInterfaces(t.root()).list();
    ASSERT_EQ(list.size(), 5u) << "loopback is never a card";
    QStringList names;
    for (const auto &i : list)
        names << i.description;
    EXPECT_EQ(names, (QStringList{QStringLiteral("Intel Corporation I211 Gigabit Network Connection (enp3s0)"),
                                  QStringLiteral("Intel Corporation Wi-Fi 6 AX200 (wlp2s0)"),
                                  QStringLiteral("RTL8153 Gigabit Ethernet Adapter (usb0)"), QStringLiteral("docker0"),
                                  QStringLiteral("veth1")}));
    // rx_bytes 4294967306 is 2^32 + 10, so the 32-bit counter reads 10.
    EXPECT_EQ(list[0].in_octets, 10u) << "the 32-bit view of a counter past 2^32";
    EXPECT_EQ(list[0].out_octets, 16777217u);
    // 2500 Mbit/s is 2500000000 bit/s, which is more than the signed 32-bit maximum of 2147483647.
    EXPECT_EQ(list[0].speed_bps, 2500000000) << "2.5 Gbit/s does not wrap";
    EXPECT_EQ(list[1].speed_bps, 0) << "no speed file";
    EXPECT_EQ(list[3].speed_bps, 0) << "a virtual link's -1";

    // A root with no sysfs gives an empty list.
    EXPECT_TRUE(LinuxNetInterfaces(t.root() / "missing").list().empty());
}

// The links come from the function passed in rather than from the kernel. An address belongs only
// to the link it arrived with.
TEST(LinuxNetInterfaces, EachInterfaceWithItsOwnAddress)
{
    Interfaces t;
    t.add("enp3s0", 2, 1, "1000", "0", "0", "Intel Corporation", "I211");
    // The KernelLink fields here, in order: name, ifindex, type, flags, bytes in, bytes out,
    // address, mask.
    auto links = [] {
        platform::KernelLink lo{"lo", 1, 772, 0x9, 0, 0, QStringLiteral("127.0.0.1"), QStringLiteral("255.0.0.0")};
        platform::KernelLink wifi{"wlp2s0", 3, 1, 0x1003, 5, 6, QStringLiteral("10.0.0.7"), QStringLiteral("255.0.0.0")};
        platform::KernelLink card{"enp3s0", 2, 1, 0x1003, 7, 8, {}, {}};
        return std::vector<platform::KernelLink>{lo, wifi, card};
    };
    const auto list = LinuxNetInterfaces(t.root(), links).list();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].description, QStringLiteral("Intel Corporation I211 (enp3s0)"));
    // enp3s0 has no address of its own and must not take the address of wlp2s0, which is listed
    // after it.
    EXPECT_TRUE(list[0].ip.isEmpty()) << "not the address the next interface has";
    EXPECT_EQ(list[0].speed_bps, 1000000000);
    // wlp2s0 has no sysfs files in the tree, so it is named by its bare name and sorted after the
    // card.
    EXPECT_EQ(list[1].description, QStringLiteral("wlp2s0"));
    EXPECT_EQ(list[1].ip, QStringLiteral("10.0.0.7"));
    EXPECT_EQ(list[1].mask, QStringLiteral("255.0.0.0"));
    EXPECT_EQ(list[1].in_octets, 5u);
}

// A real veth pair in a namespace of the test's own; va has two addresses. The probe prints one
// line per interface with six '|'-separated fields; field 4 is the address and field 5 the mask.
TEST(LinuxNetInterfaces, RealInterfacesInANamespace)
{
    const QString ns = QStringLiteral("velmora-net-%1").arg(::getpid());
    auto ip = [&](const QStringList &args) { return QProcess::execute(QStringLiteral("ip"), args) == 0; };
    if (::geteuid() != 0 || !ip({QStringLiteral("netns"), QStringLiteral("add"), ns}))
        GTEST_SKIP() << "network namespaces are not available here";
    // Splits a command on spaces and puts "-n ns" in front, so it acts on the namespace.
    auto in_ns = [&](const QString &command) { return ip(QStringList{QStringLiteral("-n"), ns} + command.split(u' ')); };
    const bool made = in_ns(QStringLiteral("link add va type veth peer name vb")) &&
                      in_ns(QStringLiteral("addr add 10.79.0.1/24 dev va")) &&
                      in_ns(QStringLiteral("addr add 10.79.1.1/16 dev va")) &&
                      in_ns(QStringLiteral("link set va up")) && in_ns(QStringLiteral("link set vb up"));
    QProcess probe;
    if (made) {
        probe.start(QStringLiteral("ip"), {QStringLiteral("netns"), QStringLiteral("exec"), ns,
                                           QStringLiteral(VELMORA_BIN_DIR "/linux-probe"), QStringLiteral("interfaces")});
        probe.waitForFinished(10000);
    }
    // The namespace is deleted before the assertions, so a failure does not leave it behind.
    ip({QStringLiteral("netns"), QStringLiteral("delete"), ns});
    ASSERT_TRUE(made);
    const QStringList lines = QString::fromUtf8(probe.readAllStandardOutput()).trimmed().split(u'\n');
    ASSERT_EQ(lines.size(), 2) << lines.join(u'\n').toStdString();
    // In the kernel's order: the peer of a veth pair is made first.
    const QStringList vb = lines[0].split(u'|');
    const QStringList va = lines[1].split(u'|');
    ASSERT_EQ(va.size(), 6);
    ASSERT_EQ(vb.size(), 6);
    EXPECT_EQ(va[0], QStringLiteral("va"));
    EXPECT_EQ(va[4], QStringLiteral("10.79.0.1"));
    EXPECT_EQ(va[5], QStringLiteral("255.255.255.0"));
    EXPECT_EQ(vb[0], QStringLiteral("vb"));
    EXPECT_TRUE(vb[4].isEmpty()) << "the peer has no address of its own";
}

TEST(LinuxNetInterfaces, TheMachinesOwnAreListedThroughLibudev)
{
    // With or without udevd, every link but the loopback, each under its name.
    const auto list = LinuxNetInterfaces("/").list();
    // Counts the links the kernel reports, lo excepted. The list must hold exactly that many, each
    // found by its bare name or by a description ending in " (name)".
    std::size_t links = 0;
    for (const platform::KernelLink &l : platform::system_links()) {
        if (l.name == "lo")
            continue;
        ++links;
        const QString name = QString::fromStdString(l.name);
        EXPECT_TRUE(std::any_of(list.begin(), list.end(), [&](const platform::NetInterface &i) {
            return i.description == name || i.description.endsWith(QStringLiteral(" (") + name + u')');
        })) << l.name;
    }
    EXPECT_EQ(list.size(), links);
}

// Each case lists the devices above an interface, nearest first. The expected modalias is that of
// the first device on a PCI, USB or PCMCIA bus that has one. So a virtio card gives its PCI
// function, a USB adapter gives its own modalias rather than its controller's, and a platform
// device or a virtual link gives none.
TEST(HardwareDatabase, ACardIsNamedByTheModaliasOfItsBus)
{
    const struct {
        const char *what;
        std::vector<platform::DeviceAbove> above;
        std::string modalias;
    } cases[] = {
        {"a PCI card", {{"pci", "pci:v8086d100E"}, {"pci", "pci:bridge"}}, "pci:v8086d100E"},
        {"a virtio card: its PCI function",
         {{"virtio", "virtio:d1v1AF4"}, {"pci", "pci:v1AF4d1041"}},
         "pci:v1AF4d1041"},
        {"a USB adapter, not its controller",
         {{"usb", "usb:v0BDAp8153ic02"}, {"usb", ""}, {"usb", ""}, {"pci", "pci:xhci"}},
         "usb:v0BDAp8153ic02"},
        {"a PCMCIA card", {{"pcmcia", "pcmcia:m0149c0230"}, {"pci", "pci:cardbus"}}, "pcmcia:m0149c0230"},
        {"a platform device", {{"platform", "of:Nethernet"}}, ""},
        {"a virtual link", {}, ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(platform::card_modalias(c.above), c.modalias) << c.what;
}

TEST(HardwareDatabase, NamesCardsByTheirModalias)
{
    platform::UdevProperties devices;
    // The test looks for the compiled database only at the usual paths. Without one, cards cannot
    // be named, so the test is skipped.
    const bool installed = std::any_of(std::begin(kHwdbFiles), std::end(kHwdbFiles),
                                       [](const char *file) { return fs::exists(file); });
    if (!installed)
        GTEST_SKIP() << "no compiled hardware database (hwdb.bin): the udev package is not installed here, or "
                        "systemd-hwdb update has not run";
    ASSERT_TRUE(devices.has_hardware_database());
    const struct {
        const char *modalias;
        const char *vendor;
        const char *model; // how the model begins: subsystem entries add the board's name
    } cases[] = {
        {"pci:v00008086d0000100Esv00008086sd0000001Ebc02sc00i00", "Intel Corporation",
         "82540EM Gigabit Ethernet Controller"},
        {"usb:v0BDAp8153d3000dc00dsc00dp00icFFiscFFip00in00", "Realtek Semiconductor Corp.",
         "RTL8153 Gigabit Ethernet Adapter"},
    };
    for (const auto &c : cases) {
        // The lookup takes a full modalias as the kernel writes it. The model is compared by its
        // start only.
        const platform::CardNames names = devices.names_of_modalias(c.modalias);
        EXPECT_EQ(names.vendor, QString::fromUtf8(c.vendor)) << c.modalias;
        EXPECT_TRUE(names.model.startsWith(QString::fromUtf8(c.model)))
            << c.modalias << ": " << names.model.toStdString();
    }
}
