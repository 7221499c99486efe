#include "holidays.h"

#include <cmath>

namespace datastore {
namespace {

// The date of one value at the time of day of another, cut to whole seconds: what the row's
// boundary reads back as when written as text on that date.
TDateTime on_date_of(TDateTime date_part, TDateTime time_part)
{
    const TimeOfDay t = decode_time(time_part);
    return compose(decode_date(date_part), {t.hour, t.minute, t.second, 0});
}

} // namespace

bool holiday_span(const TariffRecord &tariff, int p, TDateTime start, TDateTime end)
{
    // A day or more is charged day by day by the weekday and weekend rows.
    if (!(std::fabs(end - start) < 1.0))
        return false;
    if (row_flag(tariff, p, kHolidaysOnFlag) == 0)
        return false;
    bool listed = false;
    for (int j = 1; j <= kHolidays; ++j) {
        const double day = holiday(tariff, p, j);
        listed = listed || (day != 0 && date_of(day) == date_of(start));
    }
    return listed && on_date_of(start, row_start(tariff, p, 8)) <= start &&
           end <= on_date_of(end, row_end(tariff, p, 8));
}

} // namespace datastore
