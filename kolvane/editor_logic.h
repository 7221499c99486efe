#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include <QStringView>

#include "datastore/data_files.h"

namespace kolvane {

using datastore::TDateTime;

// What the editor window holds for one slot: every field it writes except the balance.
struct EditorValues {
    struct Row {
        TDateTime start;
        TDateTime end;
        float price;
    };
    bool credit = false;
    float price_mb_in = 0;
    float price_mb_out = 0;
    bool saturday = false;
    bool sunday = false;
    std::array<Row, datastore::kTariffRows> rows{};
    std::array<bool, 4> rows_on{}; // rows 2..5
    bool row7_on = false;
    bool holidays_on = false;
    std::array<double, datastore::kHolidays> holidays{};
};

// What one press of "Изменить" did to the balance. Only then are `balance` and `next_call`
// written: a session may have charged the balance in the files since the window opened.
struct BalanceChange {
    enum Kind { Keep, Set, Add, NewCard, Reset };
    Kind kind = Keep;
    float value = 0;
    // A new card and a full reset lose the provider's past calls, as the user was told.
    bool clears_calls() const { return kind == NewCard || kind == Reset; }
};

// Writes the window's fields of slot p over records just read from the files.
void apply_edits(const EditorValues &values, datastore::ProviderRecord &providers, datastore::TariffRecord &tariff,
                 int p);
// False, changing nothing, when the new balance is beyond a single (a top-up too large).
bool apply_balance(const BalanceChange &change, datastore::ProviderRecord &providers, int p);
// The start, end, duration and total time of every call of slot p become 0.
void clear_call_dates(datastore::CallLogRecord &calls, int p);

// The dearest price of rows 1..rows of slot p; 0 when none is above 0.
float dearest_price(const datastore::TariffRecord &tariff, int p, int rows);

// A number typed into the window, as the files keep it: a single. Point and comma both separate
// the decimals (the main window shows a point, the files' texts a comma).
struct TypedNumber {
    enum Fault { None, NotANumber, TooLarge, Negative };
    float value = 0;
    Fault fault = None;
};
enum class NumberKind { Amount, Price };
TypedNumber read_number(QStringView text, NumberKind kind);
// a × b or a + b as a single; nothing when the result is beyond one.
std::optional<float> single_product(float a, float b);
std::optional<float> single_sum(float a, float b);

// Hours of a time left, in singles as the balance group counts them.
float hours_of(int hour, int minute, int second);

} // namespace kolvane
