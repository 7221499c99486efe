#include "chart_data.h"

#include <map>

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
    ChartData chart{QStringLiteral("Стоимость"), QStringLiteral("Часы в сети"),
                    {{QStringLiteral("Стоимость за день"), {}, false}, {QStringLiteral("Часы в сети за день"), {}, true}}};
    for (const auto &[day, figures] : days) {
        const QDateTime noon(day, QTime(12, 0));
        chart.series[0].points.emplace_back(noon, figures.first);
        chart.series[1].points.emplace_back(noon, figures.second);
    }
    return chart;
}

ChartData card_chart(const AdapterStatsRecord &adapters, int n, Range range)
{
    ChartData chart{QStringLiteral("Мбайт"), QString(),
                    {{QStringLiteral("Принято Мбайт"), {}, false}, {QStringLiteral("Отправлено Мбайт"), {}, false}}};
    const auto moved = [](float now, float before) { return now >= before ? now - before : now; };
    const int count = reading_count(adapters, n);
    for (int k = 1; k <= count; ++k) {
        const TDateTime when = reading_time(adapters, n, k);
        if (when < range.from || when > range.to)
            continue;
        const float in_before = k > 1 ? reading_in_kb(adapters, n, k - 1) : 0.0f;
        const float out_before = k > 1 ? reading_out_kb(adapters, n, k - 1) : 0.0f;
        chart.series[0].points.emplace_back(date_time_of(when), moved(reading_in_kb(adapters, n, k), in_before) / 1024.0);
        chart.series[1].points.emplace_back(date_time_of(when), moved(reading_out_kb(adapters, n, k), out_before) / 1024.0);
    }
    return chart;
}

} // namespace report
