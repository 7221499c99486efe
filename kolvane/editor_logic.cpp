/*
 * Turns the editor window's values into provider slot p's provider and tariff records, and parses
 * typed numbers into the singles the files keep. read_number gives a float or the reason it cannot
 * be stored, and single_sum and single_product reject results beyond a single's range. apply_edits
 * and apply_balance then write into the records.
 */
#include "editor_logic.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "datastore/formats.h"

namespace kolvane {

using namespace datastore;

// Copies every value of v into slot p. The record accessors count rows and holidays from 1, while
// v's arrays count from 0.
void apply_edits(const EditorValues &v, ProviderRecord &providers, TariffRecord &tariff, int p)
{
    ProviderNumbers &numbers = provider_numbers(providers, p);
    ProviderFlags &flags = provider_flags(providers, p);
    flags.credit = v.credit ? 1 : 0;
    numbers.price_mb_in = v.price_mb_in;
    numbers.price_mb_out = v.price_mb_out;
    flags.saturday = v.saturday ? 1 : 0;
    flags.sunday = v.sunday ? 1 : 0;
    for (int n = 1; n <= kTariffRows; ++n) {
        const EditorValues::Row &row = v.rows[static_cast<std::size_t>(n - 1)];
        row_start(tariff, p, n) = row.start;
        row_end(tariff, p, n) = row.end;
        hour_price(tariff, p, n) = row.price;
    }
    // Only rows 2 to 5 have an on flag, so v.rows_on[0] belongs to row 2.
    for (int n = 2; n <= 5; ++n)
        row_flag(tariff, p, row_on_flag(n)) = v.rows_on[static_cast<std::size_t>(n - 2)] ? 1 : 0;
    row_flag(tariff, p, kHolidaysOnFlag) = v.holidays_on ? 1 : 0;
    // Switched on with a weekend day and never off again, as the file has always kept it.
    if (v.saturday || v.sunday)
        row_flag(tariff, p, kWeekendOnFlag) = 1;
    row_flag(tariff, p, kRow7OnFlag) = v.row7_on ? 1 : 0;
    for (int j = 1; j <= kHolidays; ++j)
        holiday(tariff, p, j) = v.holidays[static_cast<std::size_t>(j - 1)];
}

namespace {

// The comparison is negated so that NaN fails as well as infinities and magnitudes above the
// largest float; 1e39 gives nothing.
std::optional<float> as_single(double value)
{
    if (!(std::fabs(value) <= std::numeric_limits<float>::max()))
        return std::nullopt;
    return static_cast<float>(value);
}

} // namespace

// Returns false only when an Add overflows a single, and then the balance is left unchanged; every
// other kind succeeds.
bool apply_balance(const BalanceChange &change, ProviderRecord &providers, int p)
{
    float &balance = provider_numbers(providers, p).balance;
    switch (change.kind) {
    case BalanceChange::Keep: return true;
    case BalanceChange::Set: balance = change.value; return true;
    case BalanceChange::Add:
        if (const auto sum = single_sum(balance, change.value)) {
            balance = *sum;
            return true;
        }
        return false;
    // NewCard and Reset store the value and also zero the slot's next call; Set does not touch it.
    case BalanceChange::NewCard:
    case BalanceChange::Reset:
        balance = change.value;
        set_next_call(providers, p, 0);
        return true;
    }
    // Reached only for a kind outside the listed enumerators, which leaves the balance as it was.
    return true;
}

// Zeroes the start, end, duration and total time of every call entry of slot p.
void clear_call_dates(CallLogRecord &calls, int p)
{
    for (int b = 1; b <= kCallEntries; ++b) {
        call_start(calls, p, b) = 0;
        call_end(calls, p, b) = 0;
        call_duration(calls, p, b) = 0;
        total_time(calls, p, b) = 0;
    }
}

// The highest hour price among rows 1 to rows, starting from 0, so negative prices give 0. A NaN
// price is passed over, because std::max keeps its first argument when the comparison is false.
float dearest_price(const TariffRecord &tariff, int p, int rows)
{
    float dearest = 0;
    for (int n = 1; n <= rows; ++n)
        dearest = std::max(dearest, hour_price(tariff, p, n));
    return dearest;
}

// Both '.' and ',' become the Russian decimal separator, so "2.5" and "2,5" read alike. The checks
// run in this order: not a number, too large, then negative, and the last only for prices.
TypedNumber read_number(QStringView text, NumberKind kind)
{
    const Formats &formats = Formats::russian();
    QString text_with_separator = text.toString();
    text_with_separator.replace(u'.', formats.decimal_separator()).replace(u',', formats.decimal_separator());
    const auto value = formats.parse_float(text_with_separator);
    if (!value)
        return {0, TypedNumber::NotANumber};
    const auto single = as_single(*value);
    if (!single)
        return {0, TypedNumber::TooLarge};
    if (kind == NumberKind::Price && *single < 0)
        return {0, TypedNumber::Negative};
    return {*single, TypedNumber::None};
}

// Done in doubles and rounded to a single, a sum or product of singles equals the single's own
// result (a double has more than twice a single's digits); only the overflow shows.
std::optional<float> single_product(float a, float b) { return as_single(static_cast<double>(a) * b); }
std::optional<float> single_sum(float a, float b) { return as_single(static_cast<double>(a) + b); }

// Gives whole hours with a fraction; 1:30:36 gives 1 + (30 + 0,6) / 60 = 1,51.
float hours_of(int hour, int minute, int second)
{
    return static_cast<float>(hour) + (static_cast<float>(minute) + static_cast<float>(second) / 60.0f) / 60.0f;
}

} // namespace kolvane
