// The program as a Wayland client, under a headless compositor (weston): its window is mapped, and
// a stop signal ends it cleanly with every file written.
#include <csignal>

#include <QLibraryInfo>
#include <QStandardPaths>

#include "datastore/data_files.h"
#include "program.h"
#include "support/private_bus.h"

using namespace program_test;

namespace {

const QString kSocket = QStringLiteral("wayland-velmora");

// weston without a display, its socket in `runtime`; --debug lets weston-debug print its scene.
class Weston {
public:
    explicit Weston(const QString &runtime)
    {
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.remove(QStringLiteral("DISPLAY"));
        process_.setProcessEnvironment(env);
        process_.setStandardInputFile(QProcess::nullDevice());
        process_.start(QStringLiteral("weston"),
                       {QStringLiteral("--backend=headless-backend.so"), QStringLiteral("--socket=") + kSocket,
                        QStringLiteral("--idle-time=0"), QStringLiteral("--debug")});
        started_ = QTest::qWaitFor([&] { return QFile::exists(runtime + QLatin1Char('/') + kSocket); }, 10000);
    }
    ~Weston()
    {
        process_.terminate();
        if (!process_.waitForFinished(5000))
            process_.kill();
        process_.waitForFinished(5000);
    }
    bool started() const { return started_; }
    QString log() { return QString::fromUtf8(process_.readAll()); }
    // The compositor's scene: its outputs and each client's views, with their titles.
    QString scene() const
    {
        QProcess debug;
        auto env = process_.processEnvironment();
        env.insert(QStringLiteral("WAYLAND_DISPLAY"), kSocket);
        debug.setProcessEnvironment(env);
        debug.start(QStringLiteral("weston-debug"), {QStringLiteral("scene-graph")});
        debug.waitForFinished(5000);
        return QString::fromUtf8(debug.readAllStandardOutput());
    }

private:
    QProcess process_;
    bool started_ = false;
};

QString missing_for_wayland()
{
    for (const char *tool : {"weston", "weston-debug"}) {
        if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
            return QStringLiteral("needs weston (Debian's weston package) for a compositor without a display");
    }
    const QString plugins = QLibraryInfo::path(QLibraryInfo::PluginsPath);
    if (!QFile::exists(plugins + QStringLiteral("/platforms/libqwayland-generic.so")))
        return QStringLiteral("needs Qt's Wayland platform plug-in (Debian's qt6-wayland package)");
    return {};
}

} // namespace

TEST(Wayland, TheWindowIsShownAndAStopSignalEndsTheProgramWithEveryFileWritten)
{
    if (const QString missing = missing_for_wayland(); !missing.isEmpty())
        GTEST_SKIP() << missing.toStdString();
    QTemporaryDir runtime; // private to its owner, as a runtime folder must be
    Weston weston(runtime.path());
    ASSERT_TRUE(weston.started()) << weston.log().toStdString();

    Program program(runtime.path(), {}, {}, {}, kBinDir,
                    {{QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland")},
                     {QStringLiteral("WAYLAND_DISPLAY"), kSocket}});
    ASSERT_TRUE(wait_until_listening(runtime)) << program.errors().toStdString();
    QString scene;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return (scene = weston.scene()).contains(QStringLiteral("top-level window 'Velmora XP'")); }, 15000))
        << scene.toStdString();

    ASSERT_TRUE(program.signal(SIGTERM));
    ASSERT_TRUE(program.ended_cleanly()) << program.errors().toStdString();
    expect_all_files_written(program.folder());
    // Qt tells on standard error what a compositor refused (a position, a raise, an activation).
    EXPECT_FALSE(program.errors().contains(QStringLiteral("Wayland does not support")))
        << program.errors().toStdString();
}

// A desktop with StatusNotifier items (KDE, GNOME with its extension): the tray icon is there for
// a Wayland client too, through Qt's own support.
TEST_F(PrivateBus, UnderWaylandTheTrayIconIsRegisteredWithTheDesktopsWatcher)
{
    if (const QString missing = missing_for_wayland(); !missing.isEmpty())
        GTEST_SKIP() << missing.toStdString();
    const QString watcher = QStringLiteral("org.kde.StatusNotifierWatcher");
    start_mock(watcher, {watcher, QStringLiteral("/StatusNotifierWatcher"), watcher});
    const QString path = QStringLiteral("/StatusNotifierWatcher");
    QDBusMessage property = mock_control(watcher, path, QStringLiteral("AddProperty"));
    property << watcher << QStringLiteral("IsStatusNotifierHostRegistered") << QVariant::fromValue(QDBusVariant(true));
    QDBusMessage method = mock_control(watcher, path, QStringLiteral("AddMethod"));
    method << watcher << QStringLiteral("RegisterStatusNotifierItem") << QStringLiteral("s") << QString() << QString();
    for (const QDBusMessage &m : {property, method})
        ASSERT_EQ(probe().call(m).type(), QDBusMessage::ReplyMessage);

    QTemporaryDir runtime;
    Weston weston(runtime.path());
    ASSERT_TRUE(weston.started()) << weston.log().toStdString();
    // Started into the tray: the icon is shown from the start.
    const auto in_tray = [](const QString &folder) {
        auto data = datastore::make_data_set();
        data->settings.start_in_tray = 1;
        ASSERT_TRUE(datastore::save_all(*data, folder.toStdString()).empty());
    };
    Program program(runtime.path(), {}, in_tray, {}, kBinDir,
                    {{QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland")},
                     {QStringLiteral("WAYLAND_DISPLAY"), kSocket},
                     {QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address}});
    EXPECT_TRUE(QTest::qWaitFor([&] { return calls().contains(QStringLiteral("RegisterStatusNotifierItem")); }, 15000))
        << calls().toStdString() << program.errors().toStdString();
    ASSERT_TRUE(program.signal(SIGTERM));
    EXPECT_TRUE(program.ended_cleanly()) << program.errors().toStdString();
}
