#pragma once

#include <cstdint>

#include "datastore/data_files.h"
#include "datastore/tdatetime.h"

namespace kolvane {

using datastore::TDateTime;

// The cost of a span at a price per hour; whole days and the sign of the span are dropped.
float span_cost(float price, TDateTime span);

struct RowPair {
    int start_row = 0; // 0: none found
    int end_row = 0;
};

// Dates rows first..last of slot p in `tariff` (the dated values stay for the rest of the call)
// and finds the rows that hold `start` and `end`.
RowPair find_rows(datastore::TariffRecord &tariff, int first, int last, int p, int mode, TDateTime date_a,
                  TDateTime date_b, TDateTime start, TDateTime end);

// The first row of slot p that the pricing can charge and whose price is no price (negative, NaN
// or infinite: what a damaged file holds); 0 when they are all sound. The rows that can be charged
// are the weekday and the weekend rows up to the last one switched on in each group, and the
// holiday row while holidays are on.
int unsound_price_row(const datastore::TariffRecord &tariff, int p);

// What a span costs on slot p of the records, and the tariff row in force at its end. `tariff` is
// the call's own copy: the row searches date its rows. `row` is the caller's row variable: left
// alone on a holiday and when no row can be named.
float price_span(const datastore::ProviderRecord &providers, datastore::TariffRecord &tariff, int p,
                 std::uint8_t &row, TDateTime start, TDateTime end, TDateTime now);

} // namespace kolvane
