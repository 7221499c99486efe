/*
 * Converts between TDateTime doubles and calendar dates and times through std::chrono, whose day
 * count starts at 1970-01-01 and is shifted by kEpochShift. Every decoder goes through split,
 * which clamps the value, rounds it to whole milliseconds and separates the day count from the
 * time of day. compose follows the opposite rule, subtracting the time fraction for days before
 * 1899-12-30.
 */
#include "tdatetime.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>

namespace datastore {
namespace {

constexpr std::int64_t kMsPerDay = 86400000;
// 1899-12-30 counted in days since 1970-01-01.
constexpr int kEpochShift = -25569;

double sanitize(TDateTime value)
{
    if (std::isnan(value))
        return 0;
    // Clamping before split multiplies by kMsecsPerDay keeps the product within the range of
    // std::int64_t.
    if (value < kMinDateTime)
        return kMinDateTime;
    if (value > kMaxDateTime)
        return kMaxDateTime;
    return value;
}

CivilDate civil_from_days(std::int64_t days)
{
    using namespace std::chrono;
    // Day 25569 becomes 0 days since 1970, which is 1970-01-01.
    const year_month_day ymd{sys_days{std::chrono::days{days + kEpochShift}}};
    return {static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
            static_cast<int>(static_cast<unsigned>(ymd.day()))};
}

struct Split {
    std::int64_t day;
    std::int64_t ms; // 0 .. kMsPerDay-1
};

Split split(TDateTime value)
{
    // Rounding here is what carries 23:59:59.9996 over to the next day's midnight.
    const auto total = static_cast<std::int64_t>(std::nearbyint(sanitize(value) * kMsecsPerDay));
    // Division truncates toward zero and the remainder is taken of the absolute value, so -1.25
    // gives day -1 and 21600000 ms (06:00).
    return {total / kMsPerDay, std::llabs(total) % kMsPerDay};
}

} // namespace

bool is_valid_date(int year, int month, int day)
{
    // Checked first so that the year's int never leaves the span the files can hold.
    if (year < 1 || year > 9999)
        return false;
    using namespace std::chrono;
    return year_month_day{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                          std::chrono::day{static_cast<unsigned>(day)}}
        .ok();
}

bool is_valid_time(int hour, int minute, int second, int msec)
{
    return hour >= 0 && hour < 24 && minute >= 0 && minute < 60 && second >= 0 && second < 60 && msec >= 0 &&
           msec < 1000;
}

double encode_date(const CivilDate &date)
{
    using namespace std::chrono;
    const sys_days days{year_month_day{std::chrono::year{date.year},
                                       std::chrono::month{static_cast<unsigned>(date.month)},
                                       std::chrono::day{static_cast<unsigned>(date.day)}}};
    return static_cast<double>(days.time_since_epoch().count() - kEpochShift);
}

double encode_time(const TimeOfDay &time)
{
    const std::int64_t ms = ((time.hour * 60LL + time.minute) * 60 + time.second) * 1000 + time.msec;
    return static_cast<double>(ms) / kMsecsPerDay;
}

TDateTime compose(const CivilDate &date, const TimeOfDay &time)
{
    const double day = encode_date(date);
    const double fraction = encode_time(time);
    // 1899-12-29 (-1) at 06:00 (0.25) gives -1.25, and day 0 adds its fraction like any later day.
    return day < 0 ? day - fraction : day + fraction;
}

DecodedDateTime decode(TDateTime value)
{
    const Split s = split(value);
    std::int64_t ms = s.ms;
    TimeOfDay t{};
    t.msec = static_cast<int>(ms % 1000);
    ms /= 1000;
    t.second = static_cast<int>(ms % 60);
    ms /= 60;
    t.minute = static_cast<int>(ms % 60);
    t.hour = static_cast<int>(ms / 60);
    return {civil_from_days(s.day), t};
}

int day_of_week(TDateTime value)
{
    // 1899-12-30 was a Saturday.
    const std::int64_t day = split(value).day;
    // Day 0 gives 7 (Saturday) and day -1 gives 6 (Friday); the second modulo lifts C++'s negative
    // remainders.
    return static_cast<int>(((day + 6) % 7 + 7) % 7) + 1;
}

TDateTime date_of(TDateTime value)
{
    return static_cast<double>(split(value).day);
}

TDateTime time_of(TDateTime value)
{
    return static_cast<double>(split(value).ms) / kMsecsPerDay;
}

TDateTime join_date_time(TDateTime date_part, TDateTime time_part)
{
    const TimeOfDay t = decode_time(time_part);
    // Milliseconds are dropped here, matching a value written as text and read back.
    return compose(decode_date(date_part), {t.hour, t.minute, t.second, 0});
}

TDateTime local_now()
{
    timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    tm local {};
    ::localtime_r(&now.tv_sec, &local);
    return compose({local.tm_year + 1900, local.tm_mon + 1, local.tm_mday},
                   {local.tm_hour, local.tm_min, local.tm_sec, static_cast<int>(now.tv_nsec / 1000000)});
}

} // namespace datastore
