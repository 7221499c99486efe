// The real window over pppd's peers and a mock NetworkManager on a private bus: NetworkManager
// going away and coming back, and a session on a connection no slot can hold.
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QTimer>

#include "drovik/main_window.h"
#include "platform/fake/fake_services.h"
#include "platform/linux/joined_dialup.h"
#include "support/fixture_tree.h"
#include "support/private_bus.h"
#include "support/qt_print.h"
#include "support/wait.h"

using namespace datastore;

namespace {

// Bus name used twice: to start the NetworkManager template on the private bus, and as the
// destination of the Delete call in the first test.
const QString kNetworkManager = QStringLiteral("org.freedesktop.NetworkManager");

// Each test gets a NetworkManager mock of its own and one pppd peer file named "provider", so the
// joined phonebook always lists "provider" besides whatever profiles the test adds with nm_mock.
class PhonebookOnTheBus : public PrivateBus {
protected:
    void SetUp() override
    {
        // The base runs first; when it reports the test skipped, no template is started and no
        // peer file is written.
        PrivateBus::SetUp();
        if (IsSkipped())
            return;
        // Started before any test body runs, because nm_mock adds its objects to this running
        // template.
        start_template(kNetworkManager, QStringLiteral("networkmanager"));
        // The peer's file name is what pppd lists, so "provider" shows up as a phonebook name next
        // to the mock's profiles.
        tree.file("etc/ppp/peers/provider", "/dev/ttyS0\n");
    }
    // Order matters: the data goes to disk before the window is built, because the window loads it
    // from the folder. The joined dialup is the only dialup service the window sees; every other
    // service is a fake.
    void start_window(const DataSet &data)
    {
        // An empty result from save_all is taken to mean that every file was written.
        ASSERT_TRUE(save_all(data, folder.path().toStdString()).empty());
        // The connection name includes the bus address. QDBusConnection::connectToBus hands back
        // an existing connection when the name is already in use, so "window " keeps this
        // connection apart from the "deleting " one used later.
        nm = std::make_unique<platform::NetworkManagerDialup>(
            QDBusConnection::connectToBus(address, QStringLiteral("window ") + address), tree.root());
        joined = std::make_unique<platform::JoinedDialup>(pppd, *nm);
        form = std::make_unique<MainWindow>(fakes.services({joined.get()}), folder.path().toStdString());
        // The test runs the checks and ticks itself.
        child<QTimer>(*form, "Timer1")->stop();
        // The window is never shown, so its first-shown step is run by hand once both timers are
        // stopped.
        child<QTimer>(*form, "Timer2")->stop();
        form->on_first_shown();
    }
    // Both conditions are required: a list of the right length alone does not pass while
    // NetworkManager's side of the phonebook is still unknown.
    bool listed(std::size_t count)
    {
        return wait_until([&] { return joined->phonebook_entries().size() == count && joined->phonebook_known(); },
                          10000);
    }
    // The window's list rows in display order, which the tests compare with the slot order.
    std::vector<QString> shown() const
    {
        std::vector<QString> names;
        for (int i = 0; i < child<QListWidget>(*form, "lstEntries")->count(); ++i)
            names.push_back(child<QListWidget>(*form, "lstEntries")->item(i)->text());
        return names;
    }

    // Members are built in declaration order, so tree must stay above pppd, which takes its root.
    // They are destroyed in reverse order, so form goes before joined, and joined before nm.
    FixtureTree tree;
    QTemporaryDir folder;
    platform::FakeServices fakes;
    platform::LinuxDialup pppd{tree.root()};
    std::unique_ptr<platform::NetworkManagerDialup> nm;
    std::unique_ptr<platform::JoinedDialup> joined;
    std::unique_ptr<MainWindow> form;
};

TEST_F(PhonebookOnTheBus, NetworkManagerRestartingLeavesTheSlotsAloneAndADeletedProfileRebuildsThem)
{
    // One profile plus the peer gives a phonebook of two names, which the two slot_map entries
    // below match. No rebuild is therefore due at start.
    nm_mock({QStringLiteral("profile"), QStringLiteral("MTS"), QStringLiteral("gsm")});
    auto data = make_data_set();
    provider_texts(data->providers, 1).name.assign(QStringLiteral("MTS"));
    provider_texts(data->providers, 2).name.assign(QStringLiteral("provider"));
    data->providers.slot_map[0] = 1;
    data->providers.slot_map[1] = 2;
    // Distinct values on provider 1 are checked again after the restart, to show that they were
    // not wiped by a rebuild.
    provider_numbers(data->providers, 1).balance = 123.45f;
    hour_price(data->tariff, 1, 1) = 7.5f;
    set_next_call(data->providers, 1, 41);
    data->settings.provider_count = 2;
    start_window(*data);
    ASSERT_EQ(shown(), (std::vector<QString>{QStringLiteral("MTS"), QStringLiteral("provider")}));

    // Killing the mock takes NetworkManager off the bus. The wait below holds until the joined
    // dialup stops claiming to know its phonebook.
    mocks.front()->kill();
    mocks.front()->waitForFinished(5000);
    ASSERT_TRUE(wait_until([&] { return !joined->phonebook_known(); }, 10000));
    // With only the pppd peer visible, a phonebook check must not send a new name list. An empty
    // name_lists means the slots were not rebuilt.
    form->monitor().check_phonebook();
    EXPECT_TRUE(fakes.tariff_library.name_lists.empty()) << "the slots were rebuilt for the peer alone";
    EXPECT_EQ(shown(), (std::vector<QString>{QStringLiteral("MTS"), QStringLiteral("provider")}));
    // A report opened while NetworkManager is gone must still list "MTS" first. That shows it took
    // the slot names rather than the one-name phonebook.
    form->open_reports();
    ASSERT_EQ(fakes.report_library.calls.size(), 1u);
    EXPECT_EQ(fakes.report_library.calls[0].names[0], QByteArray("MTS")) << "the report had a partial list";

    // The dead mock is dropped, and a fresh template is started. The object path nm_mock returns
    // for the profile is kept for the Delete call.
    mocks.clear();
    start_template(kNetworkManager, QStringLiteral("networkmanager"));
    const QString again = nm_mock({QStringLiteral("profile"), QStringLiteral("MTS"), QStringLiteral("gsm")});
    ASSERT_TRUE(listed(2));
    form->monitor().check_phonebook();
    EXPECT_TRUE(fakes.tariff_library.name_lists.empty());
    EXPECT_EQ(provider_numbers(form->data().providers, 1).balance, 123.45f);
    EXPECT_EQ(hour_price(form->data().tariff, 1, 1), 7.5f);
    // All three values set before the restart survive the return of the same phonebook.
    EXPECT_EQ(next_call(form->data().providers, 1), 41);

    // Deleted while NetworkManager runs: a real change of the phonebook.
    QDBusConnection::connectToBus(address, QStringLiteral("deleting ") + address)
        .call(QDBusMessage::createMethodCall(kNetworkManager, again,
                                             QStringLiteral("org.freedesktop.NetworkManager.Settings.Connection"),
                                             QStringLiteral("Delete")));
    // After the Delete only the peer is left. This is a change made while NetworkManager runs, so
    // the check sends exactly one list, holding "provider".
    ASSERT_TRUE(listed(1));
    form->monitor().check_phonebook();
    ASSERT_EQ(fakes.tariff_library.name_lists.size(), 1u);
    EXPECT_EQ(fakes.tariff_library.name_lists[0], std::vector<QByteArray>{QByteArray("provider")});
}

TEST_F(PhonebookOnTheBus, ASessionOnANameNoSlotHoldsIsWatchedAndTheProgramGoesOn)
{
    // A name with non-ASCII characters and a symbol, matching no slot of the empty data set.
    const QString name = QStringLiteral("Мой 4G ★");
    const QString profile = nm_mock({QStringLiteral("profile"), name, QStringLiteral("gsm")});
    const QString modem = nm_mock({QStringLiteral("device"), QStringLiteral("1"), QStringLiteral("wwan0"),
                                   QStringLiteral("ttyUSB2"), QStringLiteral("10.64.12.7"), QStringLiteral("10.64.0.1")});
    // Starting counters: 1000 received and 100 sent.
    tree.file("sys/class/net/wwan0/statistics/rx_bytes", "1000\n");
    tree.file("sys/class/net/wwan0/statistics/tx_bytes", "100\n");
    start_window(*make_data_set());
    // The returned session path is what the later "deactivate" call ends.
    const QString session = nm_mock({QStringLiteral("activate"), profile, modem, QStringLiteral("0")});
    ASSERT_TRUE(wait_until([&] { return joined->active_connections().size() == 1; }, 10000));
    // Its counters are taken from the moment its interface is known.
    const platform::ConnectionHandle handle = joined->active_connections().front().handle;
    // Waiting until statistics exist makes the 1000/100 counters the base that later traffic is
    // measured from.
    ASSERT_TRUE(wait_until([&] { return joined->statistics(handle).has_value(); }, 10000));
    form->monitor().tick();
    ASSERT_TRUE(form->session().online);
    EXPECT_FALSE(form->ending());
    ASSERT_EQ(fakes.dialogs.messages.size(), 1u);
    // Exactly one message is shown, and it names the profile. The session is still tracked online,
    // and the program does not end.
    EXPECT_TRUE(fakes.dialogs.messages[0].text.contains(QStringLiteral("«Мой 4G ★» не связано")));
    EXPECT_TRUE(fakes.dialogs.messages[0].text.contains(QStringLiteral("переименуйте подключение")));
    EXPECT_EQ(child<QGroupBox>(*form, "GroupBox2")->title(), QStringLiteral("Статистика активного подключения к ") + name);

    // Received rises from 1000 to 5000, so 4000 is shown (with a non-breaking space as the group
    // separator). Sent stays at 100, which shows as 0.
    tree.file("sys/class/net/wwan0/statistics/rx_bytes", "5000\n");
    fakes.clock.advance_ms(60000);
    form->monitor().tick();
    EXPECT_EQ(form->findChild<QLabel *>(QStringLiteral("Label23"))->text(),
              QStringLiteral("Байт принято: 4\u00A0000   Байт отправлено: 0"));
    EXPECT_EQ(form->findChild<QLabel *>(QStringLiteral("Label14"))->text(), QStringLiteral("0:01:02"));

    nm_mock({QStringLiteral("deactivate"), session, modem});
    ASSERT_TRUE(wait_until([&] { return joined->active_connections().empty(); }, 10000));
    form->monitor().tick();
    EXPECT_FALSE(form->session().online);
    // Ending the session adds no second message. Since no slot holds the name, nothing is priced
    // and every slot's next_call stays 0.
    EXPECT_EQ(fakes.dialogs.messages.size(), 1u);
    EXPECT_TRUE(fakes.tariff_library.pricing_calls.empty());
    for (int p = 1; p <= kSlots; ++p)
        EXPECT_EQ(next_call(form->data().providers, p), 0);
}

} // namespace
