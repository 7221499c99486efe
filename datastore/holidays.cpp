#include "holidays.h"

#include <cmath>

namespace datastore {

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
    return listed && join_date_time(start, row_start(tariff, p, 8)) <= start &&
           end <= join_date_time(end, row_end(tariff, p, 8));
}

} // namespace datastore
