#include "chart_data.h"

#include <algorithm>
#include <map>

#include <QCoreApplication>

namespace report {
namespace {

using namespace datastore;

QDateTime date_time_of(TDateTime value)
{
    const DecodedDateTime d = decode(value);
    return QDateTime(QDate(d.date.year, d.date.month, d.date.day),
                     QTime(d.time.hour, d.time.minute, d.time.second, d.time.msec));
}

} // namespace

DayAxis day_axis(QDate first, QDate last)
{
    // Few enough labels to fit under the list's width, at 2 to 7 ticks.
    constexpr qint64 kMaxSteps = 6;
    constexpr qint64 kFewestSteps = 4;
    const qint64 days = std::max<qint64>(1, first.daysTo(last) + 1);
    // The split whose end lies closest after the last day; on a tie, the one with more labels.
    qint64 best_steps = 0;
    qint64 best_length = 0;
    for (qint64 steps = std::min(days, kFewestSteps); steps <= std::min(days, kMaxSteps); ++steps) {
        const qint64 length = (days + steps - 1) / steps * steps;
        if (best_steps == 0 || length <= best_length) {
            best_steps = steps;
            best_length = length;
        }
    }
    return {QDateTime(first, QTime(0, 0)), QDateTime(first.addDays(best_length), QTime(0, 0)),
            static_cast<int>(best_steps) + 1};
}

ChartData provider_chart(const ProviderRecord &providers, const CallLogRecord &calls, int p, Range range)
{
    // Per calendar day of the call's start, in order.
    std::map<QDate, std::pair<double, double>> days;
    const int n = call_count(providers, p);
    for (int b = 1; b <= n; ++b) {
        if (call_start(calls, p, b) < range.from || call_end(calls, p, b) > range.to)
            continue;
        auto &[cost, hours] = days[date_time_of(call_start(calls, p, b)).date()];
        cost += call_cost(calls, p, b);
        hours += call_duration(calls, p, b) * 24;
    }
    ChartData chart{QCoreApplication::translate("ChartData", "Стоимость"),
                    QCoreApplication::translate("ChartData", "Часы в сети"),
                    {{QCoreApplication::translate("ChartData", "Стоимость за день"), {}, false},
                     {QCoreApplication::translate("ChartData", "Часы в сети за день"), {}, true}}};
    for (const auto &[day, figures] : days) {
        const QDateTime noon(day, QTime(12, 0));
        chart.series[0].points.emplace_back(noon, figures.first);
        chart.series[1].points.emplace_back(noon, figures.second);
    }
    return chart;
}

ChartData card_chart(const AdapterStatsRecord &adapters, int n, Range range)
{
    ChartData chart{QCoreApplication::translate("ChartData", "Мбайт"), QString(),
                    {{QCoreApplication::translate("ChartData", "Принято Мбайт за интервал"), {}, false},
                     {QCoreApplication::translate("ChartData", "Отправлено Мбайт за интервал"), {}, false}}};
    // The counters are 32-bit and wrap at 4 GiB: a drop within them is a wrap. A value beyond them
    // cannot be such a counter, so a drop from it means the count started again.
    constexpr double kWrapKb = 4294967296.0 / 1024;
    const auto moved = [](double now, double before) {
        if (now >= before)
            return now - before;
        return before <= kWrapKb ? kWrapKb - before + now : now;
    };
    const int count = reading_count(adapters, n);
    // The first reading only starts the count: what came before it is not known.
    for (int k = 2; k <= count; ++k) {
        const TDateTime when = reading_time(adapters, n, k);
        if (when < range.from || when > range.to)
            continue;
        const QDateTime at = date_time_of(when);
        chart.series[0].points.emplace_back(at, moved(reading_in_kb(adapters, n, k), reading_in_kb(adapters, n, k - 1)) / 1024);
        chart.series[1].points.emplace_back(at, moved(reading_out_kb(adapters, n, k), reading_out_kb(adapters, n, k - 1)) / 1024);
    }
    return chart;
}

} // namespace report
