// A balloon shown as a desktop notification: what the tick spends on it (the call is sent, not
// waited for) against the whole round trip to a notification server, python-dbusmock's on a
// private bus.
#include <benchmark/benchmark.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QProcess>

#include "platform/linux/desktop_notices.h"
#include "support/wait.h"

namespace {

// The daemon and the mock server for one benchmark's life.
class Server {
public:
    Server()
    {
        daemon_.start(QStringLiteral("dbus-daemon"),
                      {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        if (!daemon_.waitForReadyRead(10000))
            return;
        const QString address = QString::fromUtf8(daemon_.readLine()).trimmed();
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address);
        mock_.setProcessEnvironment(env);
        mock_.start(QStringLiteral("/usr/bin/python3"),
                    {QStringLiteral("-m"), QStringLiteral("dbusmock"), QStringLiteral("--template"),
                     QStringLiteral("notification_daemon")});
        bus = QDBusConnection::connectToBus(address, QStringLiteral("bench ") + address);
        const QString service = QStringLiteral("org.freedesktop.Notifications");
        ready = wait_until([&] { return bus.interface()->isServiceRegistered(service).value(); }, 15000);
    }
    ~Server()
    {
        mock_.kill();
        mock_.waitForFinished(5000);
        daemon_.kill();
        daemon_.waitForFinished(5000);
    }
    QDBusConnection bus{QStringLiteral("none")};
    bool ready = false;

private:
    QProcess daemon_;
    QProcess mock_;
};

const platform::DesktopNotices::Notice kForecast{QStringLiteral("0 сут. 1:30:00"),
                                                 QStringLiteral("Прогноз отключения\rНовых сообщений нет"), false, 10};

// Forecasts shown one after another, each answered before the next; `answer_timed`: whether the
// wait for the answer counts.
void show_forecasts(benchmark::State &state, bool answer_timed)
{
    Server server;
    if (!server.ready) {
        state.SkipWithError("no dbus-daemon or python3-dbusmock");
        return;
    }
    platform::DesktopNotices notices(server.bus);
    for (auto _ : state) {
        notices.show(kForecast);
        if (!answer_timed)
            state.PauseTiming();
        wait_until([&] { return !notices.waiting(); }, 5000);
        if (!answer_timed)
            state.ResumeTiming();
    }
}

// What show() costs the tick.
void BM_NoticeInTheTick(benchmark::State &state)
{
    show_forecasts(state, false);
}
BENCHMARK(BM_NoticeInTheTick)->Unit(benchmark::kMicrosecond)->Iterations(500);

// From show() to the server's answer: the time the tick would lose if it waited.
void BM_NoticeRoundTrip(benchmark::State &state)
{
    show_forecasts(state, true);
}
BENCHMARK(BM_NoticeRoundTrip)->Unit(benchmark::kMicrosecond)->Iterations(500);

} // namespace
