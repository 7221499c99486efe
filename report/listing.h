#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include <QDate>
#include <QString>

#include "datastore/data_files.h"

namespace report {

using datastore::TDateTime;

// One listing of the report window: the seven column captions and the rows, cell 0 being the
// row's caption. Empty cells are empty texts.
struct Listing {
    using Row = std::array<QString, 7>;
    // A cell that shows a span of time as a time of day, which drops whole days; a file that a
    // spreadsheet reads writes the span whole.
    struct Span {
        std::size_t cell;
        TDateTime days;
    };
    Row captions;
    std::vector<Row> rows;
    // Per row, bit c is set when cell c shows a number (a CSV writes it as one).
    std::vector<std::uint8_t> numeric;
    std::vector<std::optional<Span>> spans{};

    void add(const Row &row, std::uint8_t numbers = 0, std::optional<Span> span = {})
    {
        rows.push_back(row);
        numeric.push_back(numbers);
        spans.push_back(span);
    }
    bool is_number(std::size_t row, std::size_t cell) const { return (numeric.at(row) >> cell & 1u) != 0; }
    const std::optional<Span> &span(std::size_t row) const { return spans.at(row); }
};

// The suffixes that number cells carry on screen: a price per megabyte and a link speed, in the
// interface's language; the CSV writer strips the very text the screen shows.
inline const QString kPriceMark = QStringLiteral("*");
QString speed_unit();

Listing::Row provider_captions();
Listing::Row card_captions();

// From the first day's start to the last day's last second, both included.
struct Range {
    TDateTime from;
    TDateTime to;
};
Range day_range(QDate first, QDate last);

// The calls of slot p that lie wholly within the range, then the five closing rows; the listed
// cost is added into `cost_total`.
Listing provider_listing(const datastore::ProviderRecord &providers, const datastore::CallLogRecord &calls, int p,
                         Range range, float &cost_total);
// The readings of card n within the range, then the card's stored totals.
Listing card_listing(const datastore::AdapterStatsRecord &adapters, int n, Range range);

// The month before the one `today` is in, with its real length; December of the year before in
// January.
std::pair<QDate, QDate> previous_month(QDate today);

} // namespace report
