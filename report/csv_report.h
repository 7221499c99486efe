#pragma once

#include <QByteArray>

#include "report/listing.h"

namespace report {

// The listing as a spreadsheet in a Russian locale opens it without asking: UTF-8 with a byte
// order mark, semicolons, RFC 4180 quoting, numbers with a decimal comma and no units, spans of
// time in hours that add up ("25:00:00").
QByteArray csv_report(const Listing &listing);

} // namespace report
