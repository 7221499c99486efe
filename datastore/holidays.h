#pragma once

#include "datastore/tariff_record.h"
#include "datastore/tdatetime.h"

namespace datastore {

// Whether slot p charges a span of less than a day at its holiday row (row 8): holidays are on,
// the span starts on a listed date, and it lies within row 8's hours. The tariff library prices
// by it and the program names the price in force by it, so the two cannot disagree.
bool holiday_span(const TariffRecord &tariff, int p, TDateTime start, TDateTime end);

} // namespace datastore
