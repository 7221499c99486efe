// The pricing of a span against the examples of the tariff it was designed with.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "datastore/formats.h"
#include "kolvane/pricing.h"

using namespace datastore;
using namespace kolvane;

namespace {

constexpr int kPricedSlot = 3;
double at(int day, int h, int m, int s = 0, int ms = 0) { return compose({2026, 12, day}, {h, m, s, ms}); }
double time_of_day(int h, int m, int s) { return encode_time({h, m, s, 0}); }

struct Setup {
    bool saturday = false;
    bool sunday = false;
    bool holiday_on = false;
    bool three_weekday_rows = false;
    double row8_start = time_of_day(0, 0, 0);
    double row8_end = time_of_day(23, 59, 59);
    int holiday_place = 4; // of nine
};

// Row 1 8:00:00–19:59:59 at 30; row 2 20:00:00–7:59:59 at 15; row 6 the whole day at 10; row 8
// at 2. With three weekday rows: row 2 20:00:00–22:59:59 at 15, row 3 23:00:00–7:59:59 at 5.
struct Records {
    std::unique_ptr<DataSet> data = make_data_set();
    explicit Records(const Setup &s)
    {
        provider_flags(data->providers, kPricedSlot).saturday = s.saturday;
        provider_flags(data->providers, kPricedSlot).sunday = s.sunday;
        TariffRecord &t = data->tariff;
        const double base = 46000; // the editor writes one common date part
        auto set = [&](int r, double a, double b, float price) {
            row_start(t, kPricedSlot, r) = base + a;
            row_end(t, kPricedSlot, r) = base + b;
            hour_price(t, kPricedSlot, r) = price;
        };
        set(1, time_of_day(8, 0, 0), time_of_day(19, 59, 59), 30);
        row_flag(t, kPricedSlot, row_on_flag(2)) = 1;
        if (s.three_weekday_rows) {
            set(2, time_of_day(20, 0, 0), time_of_day(22, 59, 59), 15);
            set(3, time_of_day(23, 0, 0), time_of_day(7, 59, 59), 5);
            row_flag(t, kPricedSlot, row_on_flag(3)) = 1;
        } else {
            set(2, time_of_day(20, 0, 0), time_of_day(7, 59, 59), 15);
        }
        set(6, time_of_day(0, 0, 0), time_of_day(23, 59, 59), 10);
        set(8, s.row8_start, s.row8_end, 2);
        row_flag(t, kPricedSlot, kHolidaysOnFlag) = s.holiday_on;
        holiday(t, kPricedSlot, s.holiday_place) = encode_date({2026, 12, 8});
    }
};

struct Example {
    const char *what;
    Setup setup;
    double start;
    double end;
    double now; // 0: the end
    float cost;
    int row;    // 99: the caller's value stays
};

class PricingExamples : public ::testing::TestWithParam<Example> {};

} // namespace

TEST_P(PricingExamples, CostAndRow)
{
    const Example &e = GetParam();
    SCOPED_TRACE(e.what);
    Records r(e.setup);
    std::uint8_t row = 99;
    const float cost = price_span(r.data->providers, r.data->tariff, kPricedSlot, row, e.start, e.end, e.now != 0 ? e.now : e.end);
    EXPECT_FLOAT_EQ(cost, e.cost);
    EXPECT_EQ(row, e.row);
}

INSTANTIATE_TEST_SUITE_P(
    Examples, PricingExamples,
    ::testing::Values(
        Example{"1 weekday row", {}, at(8, 10, 0), at(8, 10, 30), 0, 15.0f, 1},
        Example{"2 two rows", {}, at(8, 19, 30), at(8, 20, 30), 0, 22.491667f, 2},
        Example{"3 across midnight, second attempt", {}, at(7, 23, 30), at(8, 0, 30), 0, 15.0f, 2},
        // The weekday search dates the rows by the day the pricing runs, not by the span's end: the
        // same span priced two days later finds the day row.
        Example{"3 across midnight, priced later", {}, at(7, 23, 30), at(8, 0, 30), at(9, 0, 10), 30.0f, 1},
        // Left open: the morning part of the night row; each moment at its row.
        Example{"4 morning part of a wrapping row", {}, at(8, 7, 0), at(8, 21, 0), 0,
                float(double(span_cost(15, time_of_day(0, 59, 59))) + span_cost(30, time_of_day(11, 59, 59)) + span_cost(15, time_of_day(1, 0, 0))), 2},
        Example{"5 three rows", Setup{.three_weekday_rows = true}, at(8, 18, 0), at(8, 23, 30), 0, 107.4875f, 3},
        Example{"6 weekend", Setup{.saturday = true, .sunday = true}, at(5, 10, 0), at(5, 11, 0), 0, 10.0f, 6},
        Example{"7 Sunday into Monday", Setup{.saturday = true, .sunday = true}, at(6, 23, 0), at(7, 1, 0), 0, 24.997223f, 2},
        Example{"8 Friday into Saturday", Setup{.saturday = true, .sunday = true}, at(4, 23, 0), at(5, 1, 0), 0, 24.995834f, 6},
        Example{"9 Saturday into Sunday", Setup{.saturday = true, .sunday = true}, at(5, 23, 0), at(6, 1, 0), 0, 20.0f, 6},
        Example{"10 holiday", Setup{.holiday_on = true}, at(8, 10, 0), at(8, 11, 0), 0, 2.0f, 99},
        Example{"10 holiday in the last place", Setup{.holiday_on = true, .holiday_place = 9}, at(8, 10, 0), at(8, 11, 0), 0,
                2.0f, 99},
        Example{"11 span starts before the holiday row", Setup{.holiday_on = true, .row8_start = time_of_day(10, 0, 0), .row8_end = time_of_day(12, 0, 0)},
                at(8, 9, 0), at(8, 11, 0), 0, 60.0f, 1},
        Example{"12 no weekend day: Saturday on weekday rows", {}, at(5, 10, 0), at(5, 11, 0), 0, 30.0f, 1},
        // Left open: the end falls in the free second between two rows; the row just before it.
        Example{"14 end in the gap", {}, at(8, 19, 0), at(8, 19, 59, 59, 500), 0, span_cost(30, time_of_day(0, 59, 59)), 1},
        // Left open, only Saturday ticked: weekday rows on Friday, weekend rows on Saturday.
        Example{"one weekend day, within a weekday", Setup{.saturday = true}, at(8, 10, 0), at(8, 11, 0), 0, 30.0f, 1},
        Example{"one weekend day, within it", Setup{.saturday = true}, at(5, 10, 0), at(5, 11, 0), 0, 10.0f, 6},
        // Left open, both ticked, Sunday to Tuesday: each day by its own rows.
        Example{"no kind: Sunday to Tuesday", Setup{.saturday = true, .sunday = true}, at(6, 23, 0), at(8, 0, 30), 0,
                float(double(span_cost(10, time_of_day(0, 59, 59))) + span_cost(15, time_of_day(7, 59, 59)) + span_cost(30, time_of_day(11, 59, 59)) +
                      span_cost(15, time_of_day(4, 0, 0)) + span_cost(15, time_of_day(0, 30, 0))),
                2}));

// A day or more: each calendar day by the rows in force on it, one free second at each midnight.
struct LongSpan {
    const char *what;
    bool one_row; // else the two weekday rows with both weekend days ticked
    double start;
    double end;
    double cost;
    int row;
};

TEST(LongSpans, EachDayByItsRows)
{
    auto d = [](int h, int m, int s) { return time_of_day(h, m, s); };
    // Monday 7 December 2026 and the days around it.
    const LongSpan cases[] = {
        {"24 hours", true, at(8, 10, 0), at(9, 10, 0), span_cost(1, d(13, 59, 59)) + double(span_cost(1, d(10, 0, 0))), 1},
        {"25 hours", true, at(8, 10, 0), at(9, 11, 0), 25.0 - 1.0 / 3600, 1},
        {"48 hours", true, at(8, 10, 0), at(10, 10, 0), 48.0 - 2.0 / 3600, 1},
        {"72.5 hours", true, at(8, 10, 0), at(11, 10, 30), 72.5 - 3.0 / 3600, 1},
        {"24 hours, Friday into Saturday", false, at(4, 12, 0), at(5, 12, 0),
         span_cost(30, d(7, 59, 59)) + double(span_cost(15, d(4, 0, 0))) + span_cost(10, d(12, 0, 0)), 6},
        {"25 hours, Sunday into Monday", false, at(6, 0, 30), at(7, 1, 30),
         span_cost(10, d(23, 29, 59)) + double(span_cost(15, d(1, 30, 0))), 2},
        {"48 hours, the weekend", false, at(5, 10, 0), at(7, 10, 0),
         span_cost(10, d(13, 59, 59)) + double(span_cost(10, d(23, 59, 59))) + span_cost(15, d(7, 59, 59)) +
             span_cost(30, d(2, 0, 0)),
         1},
        {"72.5 hours of weekdays", false, at(7, 6, 0), at(10, 6, 30),
         span_cost(15, d(1, 59, 59)) + 3 * (double(span_cost(30, d(11, 59, 59))) + span_cost(15, d(4, 0, 0))) +
             2 * double(span_cost(15, d(7, 59, 59))) + span_cost(15, d(6, 30, 0)),
         2},
        // The last second is the free one before 8:00: the row that priced the second before it.
        {"ending as a row begins", false, at(7, 8, 0), at(8, 8, 0),
         span_cost(30, d(11, 59, 59)) + double(span_cost(15, d(4, 0, 0))) + span_cost(15, d(7, 59, 59)), 2},
    };
    for (const LongSpan &c : cases) {
        SCOPED_TRACE(c.what);
        Records r(::Setup{.saturday = !c.one_row, .sunday = !c.one_row});
        if (c.one_row) {
            row_flag(r.data->tariff, kPricedSlot, row_on_flag(2)) = 0;
            row_start(r.data->tariff, kPricedSlot, 1) = 46000 + time_of_day(0, 0, 0);
            row_end(r.data->tariff, kPricedSlot, 1) = 46000 + time_of_day(23, 59, 59);
            hour_price(r.data->tariff, kPricedSlot, 1) = 1;
        }
        std::uint8_t row = 99;
        EXPECT_FLOAT_EQ(price_span(r.data->providers, r.data->tariff, kPricedSlot, row, c.start, c.end, c.end), float(c.cost));
        EXPECT_EQ(row, c.row);
    }
}

TEST(SpanCost, DropsDaysAndSign)
{
    const struct {
        float price;
        double span;
        float cost;
    } cases[] = {
        {30, 25.0 / 24, 30.0f},                 // 25 hours cost as one
        {12, -0.5 / 24, 6.0f},                  // a negative span as its absolute value
        {3600, 1.5 / 86400, 1.5f},              // milliseconds count
        {3600, 0.0004 / 86400, 0.0f},           // below a millisecond
        {30, time_of_day(0, 29, 59), 14.991667f},
        {30, 1e302, 0.0f},                      // beyond any count of milliseconds: nothing
        {30, std::numeric_limits<double>::quiet_NaN(), 0.0f},
        {30, std::numeric_limits<double>::infinity(), 0.0f},
    };
    for (const auto &c : cases)
        EXPECT_FLOAT_EQ(span_cost(c.price, c.span), c.cost) << c.span;
}

TEST(JoinDateTime, EqualsTheTextRoute)
{
    const Formats &f = Formats::russian();
    const double dates[] = {46364.0, 46364.999, 2.25, 73050.5};
    const double times[] = {0.0, time_of_day(23, 59, 59) + 0.0009 / 86400, at(8, 7, 59, 59, 999), 46000 + time_of_day(20, 0, 0), 0.5};
    for (const double d : dates) {
        for (const double t : times) {
            const auto by_text = f.parse_date_time(QString(f.date_text(d) + u' ' + f.time_text(t)));
            ASSERT_TRUE(by_text.has_value());
            EXPECT_EQ(join_date_time(d, t), *by_text) << d << " " << t;
        }
    }
}
