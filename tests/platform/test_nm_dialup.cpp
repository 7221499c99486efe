// NetworkManager's dial-up profiles and sessions, and ModemManager's modems, over python-dbusmock
// on a private bus; the sessions' counters come from a fixture tree.
#include <functional>
#include <set>

#include <QFileInfo>
#include <QProcess>

#include "platform/fake/fake_services.h"
#include "platform/linux/joined_dialup.h"
#include "platform/linux/linux_modems.h"
#include "platform/linux/mm_modems.h"
#include "platform/linux/nm_dialup.h"
#include "support/fixture_tree.h"
#include "support/private_bus.h"
#include "support/qt_print.h"
#include "support/wait.h"

using namespace platform;

namespace {


// Just the entry names, in the order the connections came, so whole lists can be compared.
std::vector<QString> names(const std::vector<ActiveConnection> &connections)
{
    std::vector<QString> found;
    for (const auto &c : connections)
        found.push_back(c.entry_name);
    return found;
}

// The uuid of the profile that NetworkManager, started again, reads again from its files.
const QString kMtsUuid = QStringLiteral("3f0c8a2e-6b1d-4e57-9a44-0d2b7c91e5a8");

// Runs python-dbusmock's NetworkManager template on the private bus. It also keeps a fixture tree
// for the sysfs files the dial-up code reads.
class NetworkManagerBus : public PrivateBus {
protected:
    void SetUp() override
    {
        PrivateBus::SetUp();
        // When the base fixture has skipped the test, no mock is started.
        if (!IsSkipped())
            start_network_manager();
    }
    QDBusConnection bus()
    {
        // QDBusConnection hands back an existing connection when the name repeats. The counter
        // keeps each name distinct, so every call opens a connection of its own.
        return QDBusConnection::connectToBus(address, QStringLiteral("nm-test-%1 %2").arg(++connections_).arg(address));
    }
    void counters(const std::string &interface, long in, long out)
    {
        // Written as the kernel's sysfs statistics files, with the trailing newline the kernel
        // gives.
        tree.file("sys/class/net/" + interface + "/statistics/rx_bytes", std::to_string(in) + "\n");
        tree.file("sys/class/net/" + interface + "/statistics/tx_bytes", std::to_string(out) + "\n");
    }
    // The interface's flags as the kernel shows them: a PPP link with IFF_UP, or without it.
    void link(const std::string &interface, bool up)
    {
        tree.file("sys/class/net/" + interface + "/flags", up ? "0x1091\n" : "0x1090\n");
    }
    void start_network_manager()
    {
        start_template(QStringLiteral("org.freedesktop.NetworkManager"), QStringLiteral("networkmanager"));
    }
    // The last NetworkManager started.
    void stop_network_manager()
    {
        // Killed outright, so NetworkManager's name simply leaves the bus.
        mocks.back()->kill();
        mocks.back()->waitForFinished(5000);
    }
    // A property of an object of the mock NetworkManager, its change signalled.
    void set_property(const QString &path, const QString &interface, const QString &name, const QVariant &value)
    {
        // The value is wrapped in a QDBusVariant so it travels as a D-Bus variant, the form the
        // mock's SetProperty takes as its last argument.
        QDBusConnection(bus()).call(QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.NetworkManager"),
                                                                   QStringLiteral("/org/freedesktop/NetworkManager"),
                                                                   QStringLiteral("org.freedesktop.DBus.Mock"),
                                                                   QStringLiteral("SetProperty"))
                                    << path << interface << name << QVariant::fromValue(QDBusVariant(value)));
    }
    // An activated session of a mobile-broadband profile on the modem whose link is `interface`
    // (none yet when empty).
    void dial(const QString &name, const QString &uuid, const QString &interface)
    {
        // Each call makes a new profile and a new device object. After a restart this lets a fresh
        // mock hold a profile with the same uuid.
        const QString profile = nm_mock({QStringLiteral("profile"), name, QStringLiteral("gsm"), uuid});
        const QString modem = nm_mock({QStringLiteral("device"), QStringLiteral("1"), interface, QStringLiteral("ttyUSB2"),
                                       QStringLiteral("10.64.12.7"), QStringLiteral("10.64.0.1")});
        // The third argument matches the number in the session's object path in the other tests,
        // where ActiveConnection/1 and /2 come from activations given 1 and 2.
        nm_mock({QStringLiteral("activate"), profile, modem, QStringLiteral("0")});
    }
    // The one session once its counters are read, its interface known; 0 if none comes.
    ConnectionHandle counted_session(NetworkManagerDialup &nm)
    {
        ConnectionHandle handle = 0;
        wait_until(
            [&] {
                const auto now = nm.active_connections();
                // A handle only counts once statistics are readable, which needs the session's
                // interface known and its counters read.
                handle = now.size() == 1 && nm.statistics(now.front().handle) ? now.front().handle : 0;
                return handle != 0;
            },
            5000);
        return handle;
    }
    // The one session, once a hang-up of it reaches NetworkManager: refused there once, so the
    // line stays up. Before that, the session reported may be one NetworkManager no longer knows.
    std::optional<ActiveConnection> answered_by_network_manager(
        NetworkManagerDialup &nm, const std::function<void(const std::vector<ActiveConnection> &)> &seen = {})
    {
        // The trailing "1" makes a single DeactivateConnection fail with Not authorized. Getting
        // that error back proves the hang-up reached NetworkManager for a session it holds, while
        // the line stays up.
        nm_mock({QStringLiteral("refuse"), QStringLiteral("DeactivateConnection"),
                 QStringLiteral("/org/freedesktop/NetworkManager"), QStringLiteral("org.freedesktop.NetworkManager"),
                 QStringLiteral("o"), QStringLiteral("1")});
        std::optional<ActiveConnection> answered;
        // wait_until asks once more after the answer: that must not hang up.
        wait_until(
            [&] {
                // Checked first because wait_until calls the predicate again after it turns true.
                // A second hang_up would no longer be refused and would end the session.
                if (answered)
                    return true;
                const auto now = nm.active_connections();
                if (seen)
                    seen(now);
                // A hang-up of a session NetworkManager does not hold gives some other result, so
                // the loop keeps asking until the refusal comes.
                if (now.size() == 1 && nm.hang_up(now.front().handle).value_or(QString()).contains(
                                           QStringLiteral("Not authorized")))
                    answered = now.front();
                return answered.has_value();
            },
            10000);
        return answered;
    }

    FixtureTree tree;
    int connections_ = 0;
};

TEST_F(NetworkManagerBus, TheDialupProfilesAreThePhonebookAndFollowItsChanges)
{
    // Six profiles of six kinds are made, and only the pppoe, gsm, cdma and dun ones should become
    // phonebook entries.
    for (const auto &[name, kind] : std::vector<std::pair<QString, QString>>{
             {QStringLiteral("Ростелеком"), QStringLiteral("pppoe")},
             {QStringLiteral("МТС"), QStringLiteral("gsm")},
             {QStringLiteral("Скай Линк"), QStringLiteral("cdma")},
             {QStringLiteral("телефон"), QStringLiteral("dun")},
             {QStringLiteral("Дом"), QStringLiteral("wifi")},
             {QStringLiteral("Офис"), QStringLiteral("vpn")}})
        nm_mock({QStringLiteral("profile"), name, kind});
    NetworkManagerDialup nm(bus(), tree.root());
    // The order ignores case, so the lower-case телефон sorts after Скай Линк. Дом (wifi) and Офис
    // (vpn) are left out.
    EXPECT_EQ(nm.phonebook_entries(), (std::vector<QString>{QStringLiteral("МТС"), QStringLiteral("Ростелеком"),
                                                            QStringLiteral("Скай Линк"), QStringLiteral("телефон")}));
    EXPECT_TRUE(nm.present());
    EXPECT_TRUE(nm.phonebook_known());

    const QString added = nm_mock({QStringLiteral("profile"), QStringLiteral("Билайн"), QStringLiteral("gsm")});
    // A profile added after construction reaches the list by signal. Билайн sorts before МТС, so
    // it becomes the front.
    EXPECT_TRUE(wait_until([&] { return nm.phonebook_entries().front() == QStringLiteral("Билайн"); }, 5000));
    QDBusConnection(bus()).call(QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.NetworkManager"), added,
        QStringLiteral("org.freedesktop.NetworkManager.Settings.Connection"), QStringLiteral("Delete")));
    // Deleting it through its own object takes the list back to four.
    EXPECT_TRUE(wait_until([&] { return nm.phonebook_entries().size() == 4; }, 5000));
}

TEST_F(NetworkManagerBus, OnlyActivatedDialupSessionsCountAndArePricedFromTheirInterface)
{
    const QString gsm = nm_mock({QStringLiteral("profile"), QStringLiteral("МТС"), QStringLiteral("gsm")});
    const QString pppoe = nm_mock({QStringLiteral("profile"), QStringLiteral("Ростелеком"), QStringLiteral("pppoe")});
    const QString wifi = nm_mock({QStringLiteral("profile"), QStringLiteral("Дом"), QStringLiteral("wifi")});
    const QString modem = nm_mock({QStringLiteral("device"), QStringLiteral("1"), QStringLiteral("ppp0"),
                                QStringLiteral("ttyUSB2"), QStringLiteral("10.64.12.7"), QStringLiteral("10.64.0.1")});
    const QString line = nm_mock({QStringLiteral("device"), QStringLiteral("2"), QStringLiteral("ppp1"),
                               QStringLiteral("eth0"), QStringLiteral("95.24.1.2"), QStringLiteral("95.24.0.1")});
    const QString card = nm_mock({QStringLiteral("device"), QStringLiteral("3"), QStringLiteral("wlan0"),
                               QStringLiteral("wlan0"), QStringLiteral("192.168.1.5"), QString()});
    // These counters exist before the dialer does, and ppp0's become the base the session's counts
    // are taken from.
    counters("ppp0", 1000, 200);
    counters("ppp1", 0, 0);
    tree.file("sys/class/net/eth0/speed", "100\n");
    // ppp1's own speed of -1 is unusable, so the PPPoE speed has to come from the carrier card
    // eth0.
    tree.file("sys/class/net/ppp1/speed", "-1\n");

    NetworkManagerDialup nm(bus(), tree.root());
    nm_mock({QStringLiteral("activate"), wifi, card, QStringLiteral("0")});
    // The extra argument leaves this PPPoE session still activating. Like the wifi session, it
    // must not be listed yet.
    nm_mock({QStringLiteral("activate"), pppoe, line, QStringLiteral("1"), QStringLiteral("1")}); // still activating
    nm_mock({QStringLiteral("activate"), gsm, modem, QStringLiteral("2")});
    ASSERT_TRUE(wait_until([&] { return nm.active_connections().size() == 1; }, 5000));
    const ActiveConnection mts = nm.active_connections().front();
    EXPECT_EQ(mts.entry_name, QStringLiteral("МТС"));
    EXPECT_GE(mts.handle, NetworkManagerDialup::kFirstHandle);
    ASSERT_TRUE(nm.ip_projection(mts.handle).has_value()) << "an address still on its way is waited for";
    EXPECT_EQ(nm.ip_projection(mts.handle)->client_ip, QStringLiteral("10.64.12.7"));
    EXPECT_EQ(nm.ip_projection(mts.handle)->server_ip, QStringLiteral("10.64.0.1"));

    // Counted from the session's appearance; no speed anywhere gives the smallest one.
    counters("ppp0", 5000, 700);
    const auto stats = nm.statistics(mts.handle);
    ASSERT_TRUE(stats);
    // Counted from the first counters: 5000 − 1000 = 4000 in and 700 − 200 = 500 out. Neither ppp0
    // nor its modem port has a speed file, so speed falls to 1.
    EXPECT_EQ(stats->bytes_in, 4000);
    EXPECT_EQ(stats->bytes_out, 500);
    EXPECT_EQ(stats->speed_bps, 1);

    // The PPPoE session once activated: the carrier card gives the speed.
    set_property(QStringLiteral("/org/freedesktop/NetworkManager/ActiveConnection/1"),
                 QStringLiteral("org.freedesktop.NetworkManager.Connection.Active"), QStringLiteral("State"), 2u);
    ASSERT_TRUE(wait_until([&] { return nm.active_connections().size() == 2; }, 5000));
    const ActiveConnection rostelecom = nm.active_connections().front();
    EXPECT_EQ(rostelecom.entry_name, QStringLiteral("Ростелеком")) << "in the order NetworkManager listed them";
    ASSERT_TRUE(wait_until([&] { return nm.statistics(rostelecom.handle).has_value(); }, 5000));
    // eth0's speed file of 100 (Mb/s) becomes 100000000 bits per second.
    EXPECT_EQ(nm.statistics(rostelecom.handle)->speed_bps, 100000000);

    // ActiveConnection/2 is the gsm session. Its end removes it from the list and takes its
    // statistics with it.
    nm_mock({QStringLiteral("deactivate"), QStringLiteral("/org/freedesktop/NetworkManager/ActiveConnection/2"), modem});
    EXPECT_TRUE(wait_until([&] { return names(nm.active_connections()) == std::vector{QStringLiteral("Ростелеком")}; },
                           5000));
    EXPECT_FALSE(nm.statistics(mts.handle));
}

TEST_F(NetworkManagerBus, HangUpDeactivatesTheSessionAndTellsARefusal)
{
    const QString gsm = nm_mock({QStringLiteral("profile"), QStringLiteral("МТС"), QStringLiteral("gsm")});
    const QString modem = nm_mock({QStringLiteral("device"), QStringLiteral("1"), QStringLiteral("ppp0"),
                                QStringLiteral("ttyUSB2"), QStringLiteral("10.64.12.7"), QStringLiteral("10.64.0.1")});
    NetworkManagerDialup nm(bus(), tree.root());
    nm_mock({QStringLiteral("activate"), gsm, modem, QStringLiteral("0")});
    ASSERT_TRUE(wait_until([&] { return nm.active_connections().size() == 1; }, 5000));
    const ConnectionHandle first = nm.active_connections().front().handle;
    // nullopt means the hang-up went through; the session then leaves by signal.
    EXPECT_EQ(nm.hang_up(first), std::nullopt);
    EXPECT_TRUE(wait_until([&] { return nm.active_connections().empty(); }, 5000));

    nm_mock({QStringLiteral("activate"), gsm, modem, QStringLiteral("1")});
    ASSERT_TRUE(wait_until([&] { return nm.active_connections().size() == 1; }, 5000));
    // A new activation of the same profile on the same device gets a handle of its own.
    EXPECT_NE(nm.active_connections().front().handle, first) << "a new session, a new handle";
    nm_mock({QStringLiteral("refuse"), QStringLiteral("DeactivateConnection"),
          QStringLiteral("/org/freedesktop/NetworkManager"), QStringLiteral("org.freedesktop.NetworkManager"),
          QStringLiteral("o")});
    // The refusal's text comes back from hang_up, and the session is kept.
    const auto refused = nm.hang_up(nm.active_connections().front().handle);
    ASSERT_TRUE(refused);
    EXPECT_TRUE(refused->contains(QStringLiteral("Not authorized"))) << refused->toStdString();
    EXPECT_EQ(nm.active_connections().size(), 1u);
}

TEST_F(NetworkManagerBus, RenameSendsTheWholeProfileWithTheNewName)
{
    nm_mock({QStringLiteral("profile"), QStringLiteral("МТС"), QStringLiteral("gsm")});
    const QString pppoe = nm_mock({QStringLiteral("profile"), QStringLiteral("Ростелеком"), QStringLiteral("pppoe")});
    NetworkManagerDialup nm(bus(), tree.root());
    ASSERT_EQ(nm.phonebook_entries().size(), 2u);
    // Rejected: a name already taken, a leading dot, a slash, and the empty name.
    for (const QString &bad : {QStringLiteral("Ростелеком"), QStringLiteral(".скрытое"), QStringLiteral("a/b"),
                               QString()})
        EXPECT_FALSE(nm.is_valid_new_entry_name(bad)) << bad.toStdString();

    EXPECT_EQ(nm.rename_entry(QStringLiteral("МТС"), QStringLiteral("МТС Коннект")), std::nullopt);
    // The list shows the new name straight after the call, with no wait.
    EXPECT_EQ(nm.phonebook_entries(), (std::vector<QString>{QStringLiteral("МТС Коннект"), QStringLiteral("Ростелеком")}));
    // The mock merges an update; the real NetworkManager replaces the profile with it, so the
    // call itself must carry every setting the profile had.
    const QString update = calls().section(QStringLiteral("Update "), 1).section(u'\n', 0, 0);
    // The mock profile's gsm settings, the new name and the kind must all travel in that one call.
    for (const char *kept : {"internet.mts.ru", "*99#", "МТС Коннект", "auto", "gsm"})
        EXPECT_TRUE(update.contains(QString::fromUtf8(kept))) << kept << " in " << update.toStdString();

    // Update is refused on the pppoe profile's own path; a{sa{sv}} is the settings dictionary it
    // takes.
    nm_mock({QStringLiteral("refuse"), QStringLiteral("Update"), pppoe,
          QStringLiteral("org.freedesktop.NetworkManager.Settings.Connection"), QStringLiteral("a{sa{sv}}")});
    const auto refused = nm.rename_entry(QStringLiteral("Ростелеком"), QStringLiteral("Дом.ру"));
    ASSERT_TRUE(refused);
    EXPECT_TRUE(refused->contains(QStringLiteral("Not authorized"))) << refused->toStdString();
    // A refused rename leaves the old name in the list.
    EXPECT_EQ(nm.phonebook_entries().back(), QStringLiteral("Ростелеком"));
}

// A refused part of the first picture: the list of profiles, or one profile's settings.
class RefusedAtStart : public NetworkManagerBus, public ::testing::WithParamInterface<bool> {};

TEST_P(RefusedAtStart, APartialPhonebookIsNotKnownUntilAskedAgain)
{
    const QString gsm = nm_mock({QStringLiteral("profile"), QStringLiteral("МТС"), QStringLiteral("gsm")});
    const QString modem = nm_mock({QStringLiteral("device"), QStringLiteral("1"), QStringLiteral("ppp0"),
                                   QStringLiteral("ttyUSB2"), QStringLiteral("10.64.12.7"), QStringLiteral("10.64.0.1")});
    // The session is active before the dialer exists, so it is part of the first picture along
    // with the profiles.
    nm_mock({QStringLiteral("activate"), gsm, modem, QStringLiteral("0")});
    counters("ppp0", 1000, 200);
    const QString pppoe = nm_mock({QStringLiteral("profile"), QStringLiteral("Ростелеком"), QStringLiteral("pppoe")});
    const bool whole_list = GetParam();
    // The trailing "1" makes the refusal happen once. A true parameter refuses the whole
    // ListConnections, a false one only the pppoe profile's GetSettings.
    nm_mock({QStringLiteral("refuse"), whole_list ? QStringLiteral("ListConnections") : QStringLiteral("GetSettings"),
             whole_list ? QStringLiteral("/org/freedesktop/NetworkManager/Settings") : pppoe,
             whole_list ? QStringLiteral("org.freedesktop.NetworkManager.Settings")
                        : QStringLiteral("org.freedesktop.NetworkManager.Settings.Connection"),
             QString(), QStringLiteral("1")});
    NetworkManagerDialup nm(bus(), tree.root());
    nm.wait_until_loaded(5000);
    // "raised" in the mock's log shows the refusal really happened.
    ASSERT_TRUE(calls().contains(QStringLiteral("raised"))) << calls().toStdString();
    // present stays true, since NetworkManager did answer; only its list is incomplete.
    EXPECT_FALSE(nm.phonebook_known()) << "the provider slots would be rebuilt from a partial list";
    EXPECT_TRUE(nm.present());
    // The counters move after the first load, so the later count shows which base the session
    // kept.
    counters("ppp0", 5000, 700);

    // The refusal was once: the next round of questions gets the whole list, and the session
    // already seen stays the same session, counted from where it was first seen.
    ASSERT_TRUE(wait_until([&] { return nm.phonebook_known(); }, 10000));
    EXPECT_EQ(nm.phonebook_entries(), (std::vector<QString>{QStringLiteral("МТС"), QStringLiteral("Ростелеком")}));
    ASSERT_EQ(nm.active_connections().size(), 1u);
    const ConnectionHandle session = nm.active_connections().front().handle;
    // The session keeps the first handle. 5000 − 1000 = 4000 shows it is counted from the counters
    // of the first round, not those of the retry.
    EXPECT_EQ(session, NetworkManagerDialup::kFirstHandle);
    ASSERT_TRUE(nm.statistics(session));
    EXPECT_EQ(nm.statistics(session)->bytes_in, 4000);
}

INSTANTIATE_TEST_SUITE_P(ListOrProfile, RefusedAtStart, ::testing::Bool());

TEST_F(NetworkManagerBus, EditAndCreateUseTheConnectionEditorElseNmtuiElseSayWhatToInstall)
{
    nm_mock({QStringLiteral("profile"), QStringLiteral("МТС"), QStringLiteral("gsm")});
    // FakeLauncher records what would have been run in a terminal.
    FakeLauncher terminal;
    NetworkManagerDialup nm(bus(), tree.root(), &terminal);
    ASSERT_EQ(nm.phonebook_entries().size(), 1u);

    EXPECT_FALSE(nm.edit_entry(QStringLiteral("МТС")));
    // With neither editor installed, the call fails and leaves a notice naming the package to
    // install.
    EXPECT_TRUE(nm.take_phonebook_notice().value_or(QString()).contains(QStringLiteral("network-manager-gnome")));
    EXPECT_FALSE(nm.create_entry());
    // The notice is handed out only once, and create_entry's failure adds no second one.
    EXPECT_FALSE(nm.take_phonebook_notice()) << "told once";

    const std::string nmtui = "usr/bin/nmtui";
    tree.file(nmtui, "#!/bin/sh\n");
    // owner_all gives the execute bit that makes nmtui count as installed.
    std::filesystem::permissions(tree.root() / nmtui, std::filesystem::perms::owner_all);
    EXPECT_TRUE(nm.edit_entry(QStringLiteral("МТС")));
    ASSERT_EQ(terminal.in_terminal.size(), 1u);
    // The first element is nmtui's path, and the rest are "edit" and the entry name.
    EXPECT_EQ(terminal.in_terminal[0].mid(1), (QStringList{QStringLiteral("edit"), QStringLiteral("МТС")}));

    const std::string editor = "usr/bin/nm-connection-editor";
    const std::string marker = (tree.root() / "started").string();
    // The script appends with >>, so both runs leave their arguments in the marker.
    tree.file(editor, "#!/bin/sh\necho \"$@\" >> '" + marker + "'\n");
    std::filesystem::permissions(tree.root() / editor, std::filesystem::perms::owner_all);
    EXPECT_TRUE(nm.edit_entry(QStringLiteral("МТС")));
    EXPECT_TRUE(nm.create_entry());
    // An entry that does not exist fails without starting anything.
    EXPECT_FALSE(nm.edit_entry(QStringLiteral("Нет такого")));
    ASSERT_TRUE(wait_until([&] { return QFileInfo(QString::fromStdString(marker)).size() > 0; }, 5000));
    EXPECT_TRUE(wait_until(
        [&] {
            QFile f(QString::fromStdString(marker));
            f.open(QIODevice::ReadOnly);
            const QString said = QString::fromUtf8(f.readAll());
            return said.contains(QStringLiteral("--edit=")) && said.contains(QStringLiteral("--create"));
        },
        5000));
    // Once nm-connection-editor is there, nothing more goes to the terminal.
    EXPECT_EQ(terminal.in_terminal.size(), 1u);
}

// NetworkManager stopping, or the whole bus going away; then the link taken down, or removed.
class Leaving : public NetworkManagerBus, public ::testing::WithParamInterface<std::tuple<bool, bool>> {};

TEST_P(Leaving, TakesTheProfilesAtOnceAndTheSessionWithItsLink)
{
    // whole_bus kills the bus daemon instead of only NetworkManager's mock. link_removed deletes
    // ppp0's sysfs folder instead of clearing IFF_UP.
    const auto [whole_bus, link_removed] = GetParam();
    link("ppp0", true);
    counters("ppp0", 1000, 100);
    NetworkManagerDialup nm(bus(), tree.root());
    dial(QStringLiteral("МТС"), kMtsUuid, QStringLiteral("ppp0"));
    const ConnectionHandle handle = counted_session(nm);
    ASSERT_NE(handle, 0);
    // The addresses are fetched as the session begins, so they are still there after
    // NetworkManager leaves.
    ASSERT_TRUE(nm.ip_projection(handle)) << "the addresses are asked for as the session begins";

    // mocks.front() is the NetworkManager mock started in SetUp.
    QProcess &gone = whole_bus ? daemon : *mocks.front();
    gone.kill();
    gone.waitForFinished(5000);
    // phonebook_known turning false marks the profiles as unknown, not as gone.
    EXPECT_TRUE(wait_until([&] { return !nm.phonebook_known(); }, 5000)) << "gone for now, not without profiles";
    EXPECT_FALSE(nm.present());
    EXPECT_TRUE(nm.phonebook_entries().empty());
    // The link is up: the user is online, and paying.
    counters("ppp0", 4000, 400);
    ASSERT_EQ(nm.active_connections().size(), 1u);
    EXPECT_EQ(nm.active_connections().front().handle, handle);
    EXPECT_EQ(nm.active_connections().front().entry_name, QStringLiteral("МТС"));
    ASSERT_TRUE(nm.statistics(handle));
    // Worked: 4000 − 1000 = 3000 in, from the base read before NetworkManager left.
    EXPECT_EQ(nm.statistics(handle)->bytes_in, 3000);
    ASSERT_TRUE(nm.ip_projection(handle)) << "as last known";
    EXPECT_EQ(nm.ip_projection(handle)->server_ip, QStringLiteral("10.64.0.1"));

    if (link_removed)
        std::filesystem::remove_all(tree.root() / "sys/class/net/ppp0");
    else
        link("ppp0", false);
    EXPECT_TRUE(nm.active_connections().empty());
    EXPECT_FALSE(nm.statistics(handle));
    // A hang-up of a session that is no longer held returns a message, so the optional is set.
    EXPECT_TRUE(nm.hang_up(handle)) << "nothing to hang up";
}

INSTANTIATE_TEST_SUITE_P(NetworkManagerOrBusThenLinkDownOrRemoved, Leaving,
                         ::testing::Combine(::testing::Bool(), ::testing::Bool()));

TEST_F(NetworkManagerBus, RestartsOfNetworkManagerLeaveOneSessionCountedFromItsStart)
{
    link("ppp0", true);
    // in carries ppp0's rx counter through the loop, while the session's base stays at 1000.
    long in = 1000;
    counters("ppp0", in, 100);
    NetworkManagerDialup nm(bus(), tree.root());
    dial(QStringLiteral("МТС"), kMtsUuid, QStringLiteral("ppp0"));
    const ConnectionHandle handle = counted_session(nm);
    ASSERT_NE(handle, 0);

    // Every look at the sessions, from here to the hang-up, must find this one alone.
    std::set<ConnectionHandle> handles;
    std::set<std::size_t> counts;
    // Records the size and handles of every list seen, to be checked after the loop.
    const auto look = [&](const std::vector<ActiveConnection> &now) {
        counts.insert(now.size());
        for (const auto &c : now)
            handles.insert(c.handle);
    };
    const auto bytes_in = [&] {
        const auto stats = nm.statistics(handle);
        return stats ? stats->bytes_in : -1;
    };
    for (int restart = 1; restart <= 3; ++restart) {
        SCOPED_TRACE(restart);
        counters("ppp0", in += 1000, 100);
        // Each step raises rx by 1000, and bytes_in stays in − 1000. On the first restart, 2000,
        // 3000 and 4000 give 1000, 2000 and 3000.
        EXPECT_EQ(bytes_in(), in - 1000);
        stop_network_manager();
        EXPECT_TRUE(wait_until(
            [&] {
                look(nm.active_connections());
                return !nm.present();
            },
            5000));
        counters("ppp0", in += 1000, 100);
        EXPECT_EQ(bytes_in(), in - 1000) << "while NetworkManager is away";
        look(nm.active_connections());

        ASSERT_NO_FATAL_FAILURE(start_network_manager());
        // NetworkManager may name the modem's link after it reports the session: until then that
        // session may be the held one going on, and must not be shown beside it.
        dial(QStringLiteral("МТС"), kMtsUuid, QString());
        ASSERT_TRUE(wait_until(
            [&] {
                look(nm.active_connections());
                // Waits until the device object has been read, so the interface set next arrives
                // as a change.
                return calls().contains(QStringLiteral("GetAll /org/freedesktop/NetworkManager/Devices/1"));
            },
            5000));
        nm.wait_until_loaded(5000);
        look(nm.active_connections());
        // Naming ppp0 as the device's interface is what ties the new report to the held session.
        set_property(QStringLiteral("/org/freedesktop/NetworkManager/Devices/1"),
                     QStringLiteral("org.freedesktop.NetworkManager.Device"), QStringLiteral("IpInterface"),
                     QStringLiteral("ppp0"));
        const auto session = answered_by_network_manager(nm, look);
        ASSERT_TRUE(session);
        // The reported session keeps the handle from before the restarts.
        EXPECT_EQ(session->handle, handle);
        counters("ppp0", in += 1000, 100);
        EXPECT_EQ(bytes_in(), in - 1000) << "from the session's first counters";
    }
    // Every look found exactly one session, always with this handle: none missing while
    // NetworkManager was away, and none doubled when it came back.
    EXPECT_EQ(handles, std::set<ConnectionHandle>{handle});
    EXPECT_EQ(counts, std::set<std::size_t>{1});

    // NetworkManager now reports the session again, so the hang-up goes through to it and ends it.
    EXPECT_EQ(nm.hang_up(handle), std::nullopt);
    EXPECT_TRUE(wait_until([&] { return nm.active_connections().empty(); }, 5000))
        << "NetworkManager's own session, though the link is still up";
}

// What NetworkManager, started again, reports on a link that stayed up.
struct Return {
    // The label that names each test instance and is printed for it.
    const char *what;
    QString name;
    QString uuid;
    QString interface;
    // Another profile is made first and takes the path the held profile had.
    bool path_taken;
    // Whether the reported session should keep the held handle.
    bool same_session;
};

// Prints just the label instead of gtest's dump of the struct's bytes.
void PrintTo(const Return &r, std::ostream *os)
{
    *os << r.what;
}

class AfterARestart : public NetworkManagerBus, public ::testing::WithParamInterface<Return> {};

TEST_P(AfterARestart, OnlyTheSameProfileOnTheSameLinkGoesOn)
{
    const Return &r = GetParam();
    link("ppp0", true);
    link("ppp1", true);
    counters("ppp0", 1000, 100);
    // ppp1 has counters of its own, so a session on it would start from 50.
    counters("ppp1", 50, 5);
    NetworkManagerDialup nm(bus(), tree.root());
    dial(QStringLiteral("МТС"), kMtsUuid, QStringLiteral("ppp0"));
    const ConnectionHandle held = counted_session(nm);
    ASSERT_NE(held, 0);
    stop_network_manager();
    ASSERT_TRUE(wait_until([&] { return !nm.present(); }, 5000));
    // ppp0 moves to 3000 while NetworkManager is away.
    counters("ppp0", 3000, 300);

    ASSERT_NO_FATAL_FAILURE(start_network_manager());
    if (r.path_taken)
        nm_mock({QStringLiteral("profile"), QStringLiteral("Дом"), QStringLiteral("pppoe")});
    dial(r.name, r.uuid, r.interface);
    const auto session = answered_by_network_manager(nm);
    ASSERT_TRUE(session) << "one session, the one NetworkManager reports";
    EXPECT_EQ(session->entry_name, r.name);
    EXPECT_EQ(session->handle == held, r.same_session);
    ASSERT_TRUE(nm.statistics(session->handle));
    // Worked: the held session counts 3000 − 1000 = 2000. A new one starts from the counters it
    // was first seen with, so it shows 0.
    EXPECT_EQ(nm.statistics(session->handle)->bytes_in, r.same_session ? 2000 : 0)
        << "a session goes on from its first counters, a new one from its own";
    if (!r.same_session) {
        // A new session takes the held one's place, and the held one ends.
        EXPECT_FALSE(nm.statistics(held)) << "the held session ended";
    }
}

INSTANTIATE_TEST_SUITE_P(
    ProfileAndLink, AfterARestart,
    ::testing::Values(
        Return{"AnotherProfileOnTheSameLink", QStringLiteral("Билайн"),
               QStringLiteral("b7e4d2c1-0a9f-4f3e-8c6d-5a1b2c3d4e5f"), QStringLiteral("ppp0"), false, false},
        Return{"TheSameProfileOnAnotherLink", QStringLiteral("МТС"), kMtsUuid, QStringLiteral("ppp1"), false,
               false},
        Return{"TheSameProfileAtAnotherPathOnTheSameLink", QStringLiteral("МТС"), kMtsUuid,
               QStringLiteral("ppp0"), true, true}),
    [](const auto &info) { return std::string(info.param.what); });

TEST_F(PrivateBus, WithoutNetworkManagerOrABusThereIsNothingToDial)
{
    // One dialer on a private bus with no NetworkManager, and one on a QDBusConnection that was
    // never connected.
    NetworkManagerDialup on_bus(QDBusConnection::connectToBus(address, QStringLiteral("nm-none ") + address), "/");
    NetworkManagerDialup no_bus(QDBusConnection(QStringLiteral("no bus")), "/");
    for (NetworkManagerDialup *nm : {&on_bus, &no_bus}) {
        EXPECT_TRUE(nm->phonebook_entries().empty());
        // With NetworkManager never seen, the empty phonebook counts as known.
        EXPECT_TRUE(nm->phonebook_known()) << "never seen: nothing to wait for";
        EXPECT_TRUE(nm->active_connections().empty());
        EXPECT_FALSE(nm->present());
    }
}

TEST_F(NetworkManagerBus, BothPhonebooksAreOneAndEachActionGoesToItsOwner)
{
    nm_mock({QStringLiteral("profile"), QStringLiteral("МТС"), QStringLiteral("gsm")});
    nm_mock({QStringLiteral("profile"), QStringLiteral("дом"), QStringLiteral("pppoe")});
    // Peer files make the pppd side's entries, and дом exists on both sides.
    for (const char *peer : {"peers/Ростелеком", "peers/дом", "peers/Авангард"})
        tree.file(std::string("etc/ppp/") + peer, "/dev/ttyS0\n");
    FakeLauncher terminal;
    LinuxDialup pppd(tree.root(), &terminal);
    NetworkManagerDialup nm(bus(), tree.root(), &terminal);
    JoinedDialup joined(pppd, nm);
    // Merged with дом listed once, in the same case-ignoring order.
    EXPECT_EQ(joined.phonebook_entries(), (std::vector<QString>{QStringLiteral("Авангард"), QStringLiteral("дом"),
                                                                QStringLiteral("МТС"), QStringLiteral("Ростелеком")}));
    EXPECT_FALSE(joined.is_valid_new_entry_name(QStringLiteral("МТС"))) << "a profile's name";
    EXPECT_FALSE(joined.is_valid_new_entry_name(QStringLiteral("Авангард"))) << "a peer's name";

    // Each rename goes to the side that owns the name: МТС to NetworkManager, Авангард to its peer
    // file.
    EXPECT_EQ(joined.rename_entry(QStringLiteral("МТС"), QStringLiteral("Мегафон")), std::nullopt);
    EXPECT_EQ(joined.rename_entry(QStringLiteral("Авангард"), QStringLiteral("Авангард 2")), std::nullopt);
    EXPECT_TRUE(std::filesystem::exists(tree.root() / "etc/ppp/peers/Авангард 2"));
    EXPECT_EQ(nm.phonebook_entries(), (std::vector<QString>{QStringLiteral("дом"), QStringLiteral("Мегафон")}));
    // A name neither side knows returns a message.
    EXPECT_TRUE(joined.rename_entry(QStringLiteral("Нет такого"), QStringLiteral("Другой")));

    // With NetworkManager running, a new connection is made with its tools, not pppconfig.
    tree.file("usr/bin/nmtui", "#!/bin/sh\n");
    std::filesystem::permissions(tree.root() / "usr/bin/nmtui", std::filesystem::perms::owner_all);
    EXPECT_TRUE(joined.create_entry());
    ASSERT_EQ(terminal.in_terminal.size(), 1u);
    EXPECT_TRUE(terminal.in_terminal[0].front().endsWith(QStringLiteral("nmtui")));
}

TEST_F(PrivateBus, ModemManagerModemsComeBeforeTheSerialPorts)
{
    FixtureTree tree;
    tree.file("sys/class/tty/ttyS0/type", "4\n");
    LinuxModems serial(tree.root());
    // No ModemManager on the bus yet, so the list is empty.
    ModemManagerModems none(QDBusConnection::connectToBus(address, QStringLiteral("mm-none ") + address));
    EXPECT_TRUE(none.list().empty());

    start_mock(QStringLiteral("org.freedesktop.ModemManager1"),
               {QStringLiteral("-m"), QStringLiteral("org.freedesktop.ModemManager1"),
                QStringLiteral("/org/freedesktop/ModemManager1"), QStringLiteral("org.freedesktop.ModemManager1")});
    for (const QStringList &modem : {QStringList{QStringLiteral("0"), QStringLiteral("huawei"),
                                                 QStringLiteral("E3372"), QStringLiteral("ttyUSB0")},
                                     QStringList{QStringLiteral("1"), QStringLiteral("Quectel"),
                                                 QStringLiteral("EM05-G  "), QStringLiteral("cdc-wdm0")}})
        nm_mock(QStringList{QStringLiteral("modem")} + modem);
    ModemManagerModems modem_manager(QDBusConnection::connectToBus(address, QStringLiteral("mm ") + address));
    JoinedModems modems(modem_manager, serial);
    const auto listed = modems.list();
    ASSERT_EQ(listed.size(), 3u);
    EXPECT_EQ(listed[0].name, QStringLiteral("huawei E3372"));
    EXPECT_EQ(listed[0].port, QStringLiteral("ttyUSB0"));
    // Trailing spaces of the model are trimmed, so "EM05-G  " gives "Quectel EM05-G".
    EXPECT_EQ(listed[1].name, QStringLiteral("Quectel EM05-G"));
    EXPECT_EQ(listed[1].port, QStringLiteral("cdc-wdm0"));
    // The serial port comes after both ModemManager modems.
    EXPECT_EQ(listed[2].port, QStringLiteral("ttyS0"));
}

} // namespace
