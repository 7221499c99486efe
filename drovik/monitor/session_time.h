#pragma once

#include <cmath>
#include <cstdint>

#include "datastore/tdatetime.h"

// The session time shown at a tick: whole seconds from the start's tick to this one. Both ticks
// come a little after their second begins, by a few milliseconds more or less each time; cutting
// the plain difference would show a second twice and skip the next whenever this tick came
// earlier within its second than the start's did. Each tick counts as its own whole second.
inline datastore::TDateTime shown_session_time(datastore::TDateTime start, datastore::TDateTime now)
{
    const auto whole_second = [](datastore::TDateTime t) {
        // Milliseconds first: a time on a second's boundary is not a hair below it.
        const auto ms = static_cast<std::int64_t>(std::llround(t * datastore::kMsecsPerDay));
        return ms >= 0 ? ms / 1000 : -((999 - ms) / 1000);
    };
    return static_cast<double>(whole_second(now) - whole_second(start)) * 1000.0 / datastore::kMsecsPerDay;
}
