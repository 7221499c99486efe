#pragma once

// A private bus with one python-dbusmock template on it, for one benchmark's life. The bus serves
// as both the system and the session bus, so any template finds its place.
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QProcess>

#include "support/wait.h"

class MockServer {
public:
    MockServer(const QString &template_name, const QString &service)
    {
        daemon_.start(QStringLiteral("dbus-daemon"),
                      {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        if (!daemon_.waitForReadyRead(10000))
            return;
        address = QString::fromUtf8(daemon_.readLine()).trimmed();
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), address);
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address);
        mock_.setProcessEnvironment(env);
        mock_.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-m"), QStringLiteral("dbusmock"),
                                                         QStringLiteral("--system"), QStringLiteral("--template"),
                                                         template_name});
        bus = QDBusConnection::connectToBus(address, QStringLiteral("bench ") + address);
        ready = wait_until([&] { return bus.interface()->isServiceRegistered(service).value(); }, 15000);
    }
    ~MockServer()
    {
        mock_.kill();
        mock_.waitForFinished(5000);
        daemon_.kill();
        daemon_.waitForFinished(5000);
    }

    QString address;
    QDBusConnection bus{QStringLiteral("none")};
    // False without dbus-daemon or python3-dbusmock, or when the template did not come up.
    bool ready = false;

private:
    QProcess daemon_;
    QProcess mock_;
};
