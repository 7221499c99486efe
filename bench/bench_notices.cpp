// A balloon shown as a desktop notification: what the tick spends on it (the call is sent, not
// waited for) against the whole round trip to a notification server, python-dbusmock's on a
// private bus.
#include <benchmark/benchmark.h>

#include "mock_server.h"
#include "platform/linux/desktop_notices.h"

namespace {

const platform::DesktopNotices::Notice kForecast{QStringLiteral("0 сут. 1:30:00"),
                                                 QStringLiteral("Прогноз отключения\rНовых сообщений нет"), false, 10};

// Forecasts shown one after another, each answered before the next; `answer_timed`: whether the
// wait for the answer counts.
void show_forecasts(benchmark::State &state, bool answer_timed)
{
    MockServer server(QStringLiteral("notification_daemon"), QStringLiteral("org.freedesktop.Notifications"));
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
