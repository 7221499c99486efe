#pragma once

// A private D-Bus with mock system services (python-dbusmock), so that no test reaches the
// machine's own. Each test starts the daemon and the mocks it needs; all end with the test.
#include <memory>
#include <vector>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

// The daemon and its mocks, for a fixture that has other parts to set up as well. start_bus()
// skips or fails the test when it cannot start: check IsSkipped() and HasFatalFailure() after it.
class MockBus {
public:
    void start_bus()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty() ||
            QProcess::execute(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QStringLiteral("import dbusmock")}) != 0)
            GTEST_SKIP() << "dbus-daemon and python3-dbusmock are needed";
        daemon.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                                     QStringLiteral("--print-address=1")});
        ASSERT_TRUE(daemon.waitForReadyRead(10000));
        address = QString::fromUtf8(daemon.readLine()).trimmed();
        ASSERT_FALSE(address.isEmpty());
    }
    void stop_bus()
    {
        for (auto &p : mocks) {
            p->kill();
            p->waitForFinished(5000);
        }
        daemon.kill();
        daemon.waitForFinished(5000);
    }
    QProcessEnvironment bus_environment() const
    {
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), address);
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address);
        return env;
    }
    // A mock from a dbusmock template (`logind`, `networkmanager`), or `arguments` as given.
    void start_mock(const QString &service, const QStringList &arguments)
    {
        auto &mock = mocks.emplace_back(std::make_unique<QProcess>());
        mock->setProcessEnvironment(bus_environment());
        mock->start(QStringLiteral("/usr/bin/python3"),
                    QStringList{QStringLiteral("-m"), QStringLiteral("dbusmock"), QStringLiteral("--system"),
                                QStringLiteral("-l"), log.filePath(QStringLiteral("calls"))} +
                        arguments);
        const QDBusConnection bus = probe();
        ASSERT_TRUE(QTest::qWaitFor([&] { return bus.interface()->isServiceRegistered(service).value(); }, 15000))
            << service.toStdString();
    }
    // The test's own connection to the bus. A name of this bus alone: a connection by name outlives
    // the test that made it.
    QDBusConnection probe() const
    {
        return QDBusConnection::connectToBus(address, QStringLiteral("probe ") + address);
    }
    // A call to a mock's own control interface (AddMethod, AddProperty, GetCalls, EmitSignal).
    static QDBusMessage mock_control(const QString &service, const QString &path, const QString &method)
    {
        return QDBusMessage::createMethodCall(service, path, QStringLiteral("org.freedesktop.DBus.Mock"), method);
    }
    void start_template(const QString &service, const QString &name)
    {
        start_mock(service, {QStringLiteral("--template"), name});
    }
    // What scripts/lib/nm_mock.py prints for `arguments` (it drives the mock NetworkManager).
    QString nm_mock(const QStringList &arguments) const
    {
        QProcess p;
        p.start(QStringLiteral("/usr/bin/python3"),
                QStringList{QStringLiteral(VELMORA_SOURCE_DIR "/scripts/lib/nm_mock.py"), address} + arguments);
        EXPECT_TRUE(p.waitForFinished(15000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    }
    QString calls() const
    {
        QFile f(log.filePath(QStringLiteral("calls")));
        f.open(QIODevice::ReadOnly);
        return QString::fromUtf8(f.readAll());
    }

    QProcess daemon;
    std::vector<std::unique_ptr<QProcess>> mocks;
    QTemporaryDir log;
    QString address;
};

class PrivateBus : public ::testing::Test, public MockBus {
protected:
    void SetUp() override { start_bus(); }
    void TearDown() override { stop_bus(); }
};
