// The real program over a mock NetworkManager on a private bus: a mobile-broadband session of a
// profile is the provider's call, priced while it lasts and logged when it ends.
#include <algorithm>
#include <memory>

#include <QElapsedTimer>

#include "datastore/data_files.h"
#include "program.h"
#include "support/private_bus.h"

using namespace program_test;

namespace {

const QString kEntry = QStringLiteral("Мобильный интернет");
// The profile's uuid, the same whenever NetworkManager starts.
const QString kEntryUuid = QStringLiteral("9d41c7b0-2e6f-4a83-b5d9-71c0e2a4f836");
constexpr long kMiB = 1048576;

class NetworkManagerSession : public PrivateBus {
protected:
    void counters(const QTemporaryDir &root, long in, long out)
    {
        const fs::path stats = fs::path(root.path().toStdString()) / "sys/class/net/ppp0/statistics";
        fs::create_directories(stats);
        std::ofstream(stats / "rx_bytes") << in << '\n';
        std::ofstream(stats / "tx_bytes") << out << '\n';
    }
    // NetworkManager with the provider's profile and a modem whose link is ppp0.
    void start_network_manager()
    {
        start_template(QStringLiteral("org.freedesktop.NetworkManager"), QStringLiteral("networkmanager"));
        profile = nm_mock({QStringLiteral("profile"), kEntry, QStringLiteral("gsm"), kEntryUuid});
        modem = nm_mock({QStringLiteral("device"), QStringLiteral("1"), QStringLiteral("ppp0"), QStringLiteral("ttyUSB2"),
                         QStringLiteral("10.64.12.7"), QStringLiteral("10.64.0.1")});
    }
    // Takes the line down as NetworkManager would, waits for its call in the log, and stops the
    // program. `providers` and `calls` are then the files it left.
    void end_the_call(Program &program, const QString &session, datastore::ProviderRecord &providers,
                      datastore::CallLogRecord &calls)
    {
        nm_mock({QStringLiteral("deactivate"), session, modem});
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                datastore::ProviderRecord on_disk{};
                datastore::load_record(on_disk, program.folder());
                return datastore::next_call(on_disk, 1) != 1;
            },
            30000))
            << "the session's end logs the call";
        program.signal(SIGTERM);
        ASSERT_TRUE(program.ended_cleanly()) << program.errors().toStdString();
        datastore::load_record(providers, program.folder());
        datastore::load_record(calls, program.folder());
    }

    // The program over a data folder seeded for the profile, seeing this bus as the system's; null
    // when it does not come up.
    std::unique_ptr<Program> start_program(const QTemporaryDir &runtime, const QTemporaryDir &root)
    {
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", address.toUtf8());
        auto program = std::make_unique<Program>(runtime.path(), root.path(), [&](const QString &folder) {
            seed(folder, root.path(), kEntry, {QStringLiteral("--demo-data")});
        });
        qunsetenv("DBUS_SYSTEM_BUS_ADDRESS");
        if (!wait_until_listening(runtime)) {
            ADD_FAILURE() << program->errors().toStdString();
            return nullptr;
        }
        return program;
    }

    QString profile;
    QString modem;
};

TEST_F(NetworkManagerSession, IsPricedAndLoggedAsTheProvidersCall)
{
    ASSERT_NO_FATAL_FAILURE(start_network_manager());
    QTemporaryDir root;
    add_serial_modem(root);
    counters(root, 0, 0);

    QTemporaryDir runtime;
    const auto started = start_program(runtime, root);
    ASSERT_TRUE(started);
    Program &program = *started;

    // Each step waits for what the program does about the last, however slowly the machine runs.
    const fs::path stats = fs::path(root.path().toStdString()) / "sys/class/net/ppp0/statistics";
    FolderWatch written(program.folder(), IN_MOVED_TO);
    const QString session = nm_mock({QStringLiteral("activate"), profile, modem, QStringLiteral("0")});
    ASSERT_TRUE(written.wait_for([](const std::string &name) { return name == "Провайдер инфо.dat"; }, 30000))
        << "the session's start writes the data files";
    QElapsedTimer since_start;
    since_start.start();

    counters(root, 3 * 1048576, 1048576);
    // The first read seen may have begun before the new figures were written; the second began
    // after it ended.
    FolderWatch read(stats, IN_CLOSE_NOWRITE);
    for (const char *counter : {"rx_bytes", "tx_bytes"}) {
        for (int reads = 0; reads < 2; ++reads)
            ASSERT_TRUE(read.wait_for([&](const std::string &name) { return name == counter; }, 30000)) << counter;
    }
    // The call must last long enough to cost something.
    QTest::qWait(static_cast<int>(std::max<qint64>(0, 3000 - since_start.elapsed())));

    datastore::ProviderRecord providers{};
    datastore::CallLogRecord calls{};
    end_the_call(program, session, providers, calls);
    EXPECT_EQ(datastore::provider_texts(providers, 1).name.text(), kEntry);
    EXPECT_EQ(datastore::provider_texts(providers, 1).server_ip.text(), QStringLiteral("10.64.0.1"));
    EXPECT_EQ(datastore::next_call(providers, 1), 2) << "one call logged";
    EXPECT_GE(datastore::call_duration(calls, 1, 1), 3.0 / 86400);
    EXPECT_GT(datastore::call_cost(calls, 1, 1), 0.0f);
    EXPECT_FLOAT_EQ(datastore::mb_in(calls, 1, 1), 3.0f);
    EXPECT_LT(datastore::provider_numbers(providers, 1).balance, 250.0f) << "the call was charged";
}

// A restart of NetworkManager (an upgrade, a crash) need not take the link down: the user stays
// online and pays, and the call goes on.
TEST_F(NetworkManagerSession, GoesOnAsOneCallThroughRestartsOfNetworkManager)
{
    ASSERT_NO_FATAL_FAILURE(start_network_manager());
    QTemporaryDir root;
    add_serial_modem(root);
    counters(root, 0, 0);
    const fs::path link = fs::path(root.path().toStdString()) / "sys/class/net/ppp0";
    std::ofstream(link / "flags") << "0x1091\n";

    QTemporaryDir runtime;
    const auto started = start_program(runtime, root);
    ASSERT_TRUE(started);
    Program &program = *started;

    FolderWatch written(program.folder(), IN_MOVED_TO);
    QString session = nm_mock({QStringLiteral("activate"), profile, modem, QStringLiteral("0")});
    ASSERT_TRUE(written.wait_for([](const std::string &name) { return name == "Провайдер инфо.dat"; }, 30000))
        << "the session's start writes the data files";
    QElapsedTimer since_start;
    since_start.start();

    // A tick of the running call reads the link's counters, which nothing else reads; the first
    // read seen may belong to a tick that began before the last step, the third began after the
    // second had ended.
    FolderWatch read(link / "statistics", IN_CLOSE_NOWRITE);
    const auto ticks_of_the_call = [&] {
        for (int reads = 0; reads < 3; ++reads) {
            if (!read.wait_for([](const std::string &name) { return name == "rx_bytes"; }, 15000))
                return false;
        }
        return true;
    };
    for (int restart = 1; restart <= 3; ++restart) {
        SCOPED_TRACE(restart);
        counters(root, restart * kMiB, kMiB);
        mocks.back()->kill();
        mocks.back()->waitForFinished(5000);
        EXPECT_TRUE(ticks_of_the_call()) << "the call goes on while NetworkManager is away";
        ASSERT_NO_FATAL_FAILURE(start_network_manager());
        session = nm_mock({QStringLiteral("activate"), profile, modem, QStringLiteral("0")});
        ASSERT_TRUE(ticks_of_the_call()) << "and once it is back";
    }
    counters(root, 4 * kMiB, kMiB);
    // The call is logged with the time of its last tick, one that begins after this.
    const qint64 online_ms = since_start.elapsed();
    ASSERT_TRUE(ticks_of_the_call());

    datastore::ProviderRecord providers{};
    datastore::CallLogRecord calls{};
    end_the_call(program, session, providers, calls);
    EXPECT_EQ(datastore::next_call(providers, 1), 2) << "one call logged";
    EXPECT_GE(datastore::call_duration(calls, 1, 1), online_ms / 1000.0 / 86400) << "with all its time";
    EXPECT_FLOAT_EQ(datastore::mb_in(calls, 1, 1), 4.0f) << "and all its traffic";
}

} // namespace
