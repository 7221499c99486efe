#include "forecast.h"

#include <cmath>

#include <QCoreApplication>

namespace {

QString days_and_time(int days, const QString &time)
{
    return QCoreApplication::translate("Forecast", "%1 cут. %2").arg(QString::number(days), time);
}

} // namespace

Forecast hour_pay(float hours, const datastore::Formats &formats)
{
    if (!(hours >= 0))
        hours = 0;
    // Past this a forecast means "never"; the day count must still fit the text and an int.
    constexpr int kMostDays = 999999;
    if (hours / 24 >= kMostDays)
        return {days_and_time(kMostDays, formats.time_text(0)), 0, kMostDays};
    int days = 0;
    if (hours >= 24) {
        days = static_cast<int>(hours / 24);
        hours = static_cast<float>(hours - days * 24.0);
    }
    const int h = static_cast<int>(hours);
    const auto m = static_cast<float>((hours - h) * 60.0);
    const auto s = static_cast<float>((m - std::trunc(m)) * 60.0);
    // Each figure is written without decimals; a 60 that rounding makes is written 0, as the
    // forecast always has been (the minute is not carried).
    int minutes = static_cast<int>(m);
    int seconds = static_cast<int>(std::round(s));
    if (minutes == 60)
        minutes = 0;
    if (seconds == 60)
        seconds = 0;
    const datastore::TDateTime time = datastore::encode_time({h % 24, minutes, seconds, 0});
    return {days_and_time(days, formats.time_text(time)), time, days};
}
