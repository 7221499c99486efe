// The Linux registry, modem list, volume identity, launcher and power-off, on fixture trees, a
// private D-Bus and programs of the test's own.
#include <filesystem>
#include <fstream>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include "platform/linux/linux_launcher.h"
#include "platform/linux/linux_modems.h"
#include "platform/linux/linux_power.h"
#include "platform/linux/linux_registry.h"
#include "platform/linux/linux_volume.h"
#include "support/fixture_tree.h"
#include "support/private_bus.h"
#include "support/qt_print.h"

namespace fs = std::filesystem;
using namespace platform;

// The registry is an ini file in a folder that does not exist yet, so the write must create it. A
// fresh LinuxRegistry on the same path must then read back what the first one wrote.
TEST(LinuxRegistry, MissingValuesReadAsNothingAndWritesPersist)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("conf/registry.ini"));
    const QString key = QStringLiteral("SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Memory Management");
    LinuxRegistry registry(file);
    EXPECT_FALSE(registry.read(key, QStringLiteral("LargeSystemCache")).has_value());
    ASSERT_TRUE(registry.write(key, QStringLiteral("LargeSystemCache"), 1));
    EXPECT_EQ(LinuxRegistry(file).read(key, QStringLiteral("LargeSystemCache")), 1u);
    // Another value under the same key stays absent: writing one value must not make its
    // neighbours readable.
    EXPECT_FALSE(LinuxRegistry(file).read(key, QStringLiteral("DisablePagingExecutive")).has_value());
}

TEST(LinuxModems, SerialPortsUsbModemsThenEthernetLines)
{
    FixtureTree t;
    t.file("sys/class/tty/ttyS0/type", "4");
    t.file("sys/class/tty/ttyS1/type", "0"); // reserved, no chip
    // Only ttyS0 and ttyS10 are expected, in that order, so ttyS1 with a type of 0 is left out of
    // the list.
    t.file("sys/class/tty/ttyS10/type", "4");
    t.file("sys/devices/usb1/1-1/product", "U.S. Robotics 56K Modem");
    t.file("sys/devices/usb1/1-1/manufacturer", "USR");
    fs::create_directories(t.root() / "sys/devices/usb1/1-1/1-1:1.0");
    fs::create_directories(t.root() / "sys/class/tty/ttyACM0");
    // The tty's device link points at the USB interface folder. The name is expected from the
    // manufacturer and product files one level up, joined as "USR U.S. Robotics 56K Modem".
    t.link("sys/class/tty/ttyACM0/device", "../../../devices/usb1/1-1/1-1:1.0");
    t.file("sys/class/net/eth0/type", "1");
    // Only eth0 has a device folder, and it is the only one expected to give a PPPoE line; br0
    // without one and lo give none.
    fs::create_directories(t.root() / "sys/class/net/eth0/device");
    t.file("sys/class/net/br0/type", "1"); // a bridge: no hardware
    t.file("sys/class/net/lo/type", "772");

    const auto devices = LinuxModems(t.root()).list();
    ASSERT_EQ(devices.size(), 4u);
    EXPECT_EQ(devices[0].name, QStringLiteral("16550A serial port"));
    EXPECT_EQ(devices[0].port, QStringLiteral("ttyS0"));
    EXPECT_EQ(devices[1].port, QStringLiteral("ttyS10"));
    EXPECT_EQ(devices[2].name, QStringLiteral("USR U.S. Robotics 56K Modem"));
    EXPECT_EQ(devices[2].port, QStringLiteral("ttyACM0"));
    EXPECT_EQ(devices[3].name, QStringLiteral("PPP over Ethernet (eth0)"));
    EXPECT_EQ(devices[3].port, QStringLiteral("eth0"));

    // An empty tree with no sys folder at all lists nothing rather than failing.
    EXPECT_TRUE(LinuxModems(FixtureTree().root()).list().empty());
}

TEST(LinuxVolume, TheFileSystemUuidOfTheDataFolder)
{
    FixtureTree t;
    struct stat st {};
    ASSERT_EQ(::stat(t.root().c_str(), &st), 0);
    // The fixture folder's device in the "major:minor" form. It names both the sys/dev/block entry
    // and the udev record written below.
    const std::string dev = std::to_string(major(st.st_dev)) + ":" + std::to_string(minor(st.st_dev));
    const fs::path data = t.root();

    // With no sysfs or udev entries in the tree, identity falls back to "C:\\".
    EXPECT_EQ(LinuxVolume(t.root()).identity(data), QStringLiteral("C:\\")) << "nothing known of the disk";

    t.file("sys/dev/block/" + dev + "/uevent", "MAJOR=254\nMINOR=1\nDEVNAME=vda1");
    t.link("dev/disk/by-uuid/0f1e2d3c-aaaa-bbbb-cccc-000000000000", "../../vda1");
    t.link("dev/disk/by-uuid/99999999-0000-0000-0000-000000000000", "../../vda2");
    // The uevent gives DEVNAME vda1, and only the by-uuid link resolving to vda1 counts. Its first
    // eight hex digits are upper-cased and split in two, so 0f1e2d3c gives 0F1E-2D3C.
    EXPECT_EQ(LinuxVolume(t.root()).identity(data), QStringLiteral("0F1E-2D3C"));

    t.file("run/udev/data/b" + dev, "S:disk/by-uuid/x\nE:ID_FS_TYPE=vfat\nE:ID_FS_UUID=a1b2-c3d4");
    // Once the udev record holds an ID_FS_UUID for the device, it wins over the by-uuid link.
    EXPECT_EQ(LinuxVolume(t.root()).identity(data), QStringLiteral("A1B2-C3D4"));

    // Text too short to give two groups of four falls back to "C:\\" as well.
    EXPECT_EQ(volume_serial_text("12ab"), QStringLiteral("C:\\"));

    // The machine's own disk through libudev: a folder on a device udev has no record of (no udevd,
    // or a container's file system on no block device) still gets an answer.
    const QString own = LinuxVolume("/").identity(data);
    EXPECT_TRUE(QRegularExpression(QStringLiteral(R"(^([0-9A-F]{4}-[0-9A-F]{4}|C:\\)$)")).match(own).hasMatch())
        << own.toStdString();
}

TEST(LinuxLauncher, StartsTheFirstInstalledProgram)
{
    QTemporaryDir bin;
    const QString marker = bin.filePath(QStringLiteral("started"));
    const QString script = bin.filePath(QStringLiteral("mate-calc"));
    {
        std::ofstream out(script.toStdString());
        // The script records its own path and arguments, so the marker shows both which file ran
        // and with what.
        out << "#!/bin/sh\necho \"$0 $*\" > '" << marker.toStdString() << "'\n";
    }
    ::chmod(script.toStdString().c_str(), 0755);

    LinuxLauncher launcher({bin.path()});
    EXPECT_TRUE(launcher.start(Program::Calculator, {}));
    // start returns before the program finishes, so the test waits for the marker to prove the
    // script in the given folder ran.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(marker); }, 5000));
    EXPECT_FALSE(launcher.start(Program::TextEditor, {})) << "none of the editors is there";

    EXPECT_FALSE(launcher.run_in_terminal({QStringLiteral("pppconfig")})) << "no terminal yet";
    // Removed so that the wait below only sees the terminal's run.
    QFile::remove(marker);
    QFile::copy(script, bin.filePath(QStringLiteral("xterm")));
    // The copy of the script named xterm is expected to get -e before the command, so the marker's
    // $0 ends in xterm.
    EXPECT_TRUE(launcher.run_in_terminal({QStringLiteral("pkexec"), QStringLiteral("pppconfig")}));
    // The script's one write, not just its file being opened.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo(marker).size() > 0; }, 5000));
    QFile started(marker);
    ASSERT_TRUE(started.open(QIODevice::ReadOnly));
    EXPECT_TRUE(started.readAll().endsWith("xterm -e pkexec pppconfig\n"));
}

TEST_F(PrivateBus, PowerOffAsksLogindWithoutAPrompt)
{
    start_template(QStringLiteral("org.freedesktop.login1"), QStringLiteral("logind"));
    // The first argument is the program run when logind can't be asked; address puts the object on
    // the private bus.
    LinuxPower power(QStringLiteral("false"), {}, address);
    EXPECT_TRUE(power.power_off(true));
    // The mock logs each call with its arguments. power_off(true) must still send False, so no
    // authentication prompt is asked for.
    EXPECT_TRUE(QTest::qWaitFor([&] { return calls().contains(QStringLiteral("PowerOff False")); }, 5000))
        << calls().toStdString();
}

TEST_F(PrivateBus, WithoutLogindTheFallbackDecides)
{
    // With no logind on the bus, the exit status of the fallback program decides: false fails and
    // true succeeds.
    EXPECT_FALSE(LinuxPower(QStringLiteral("false"), {}, address).power_off(true));
    EXPECT_TRUE(LinuxPower(QStringLiteral("true"), {}, address).power_off(true));
}
