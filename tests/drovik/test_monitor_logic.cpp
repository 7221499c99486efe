// The monitor's logic without its window: the forecast, the monthly bill and logging a call.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "drovik/monitor/call_logging.h"
#include "drovik/monitor/forecast.h"
#include "drovik/monitor/month_bill.h"
#include "drovik/monitor/provider_identity.h"
#include "support/qt_print.h"

using namespace datastore;

// Each row gives a count of hours and the text, whole days and encoded time of day that hour_pay
// must return. For example, 26 h 5 min 30 s splits into 1 day and 2:05:30, while negative hours,
// NaN and minus infinity all give zero days and 0:00:00.
TEST(HourPay, SplitsDaysAndTime)
{
    const struct {
        float hours;
        const char *text;
        int days;
        TimeOfDay time;
    } cases[] = {
        {24.0f, "1 cут. 0:00:00", 1, {0, 0, 0, 0}},
        {1.5f, "0 cут. 1:30:00", 0, {1, 30, 0, 0}},
        {-3.0f, "0 cут. 0:00:00", 0, {0, 0, 0, 0}},
        {std::numeric_limits<float>::quiet_NaN(), "0 cут. 0:00:00", 0, {0, 0, 0, 0}},
        {26.0f + 5.0f / 60 + 30.0f / 3600, "1 cут. 2:05:30", 1, {2, 5, 30, 0}},
        {5.0f / 60, "0 cут. 0:05:00", 0, {0, 5, 0, 0}},
        {24.0f + 5.0f / 60, "1 cут. 0:05:00", 1, {0, 5, 0, 0}},
        // A huge balance or a tiny price: capped, never an overflowed day count.
        {6e10f, "999999 cут. 0:00:00", 999999, {0, 0, 0, 0}},
        {std::numeric_limits<float>::infinity(), "999999 cут. 0:00:00", 999999, {0, 0, 0, 0}},
        {999999.0f * 24 + 48, "999999 cут. 0:00:00", 999999, {0, 0, 0, 0}},
        {-std::numeric_limits<float>::infinity(), "0 cут. 0:00:00", 0, {0, 0, 0, 0}},
    };
    // The hour count is streamed after each expectation, so a failure names the row that caused
    // it.
    for (const auto &c : cases) {
        const Forecast f = hour_pay(c.hours);
        EXPECT_EQ(f.text, QString::fromUtf8(c.text)) << c.hours;
        EXPECT_EQ(f.days, c.days) << c.hours;
        // The expected time goes through the same encode_time, so the check compares encoded
        // values rather than the TimeOfDay fields.
        EXPECT_EQ(f.time, encode_time(c.time)) << c.hours;
    }
}

namespace {

// Writes call entries for one provider straight through the field accessors, without log_call, so
// the month tests set each start, end and cost exactly. Times are in days: 20 minutes is 20 /
// 1440, about 0.0139.
struct Log {
    std::unique_ptr<DataSet> data = make_data_set();
    int p = 2;
    // Adds a logged call of `minutes` minutes at `cost`, starting at `start`.
    void call(double start, double minutes, float cost)
    {
        // The new entry is the one after the current count, and set_next_call then moves the
        // provider's next entry past it, so repeated calls fill consecutive entries.
        const int b = call_count(data->providers, p) + 1;
        call_start(data->calls, p, b) = start;
        call_end(data->calls, p, b) = start + minutes / 1440;
        // The duration is stored alongside the end, so end minus start and the duration agree.
        call_duration(data->calls, p, b) = minutes / 1440;
        call_cost(data->calls, p, b) = cost;
        set_next_call(data->providers, p, b + 1);
    }
};

// Builds the day-based time value used for call times from a date and a time of day; seconds and
// milliseconds default to zero.
double at(int y, int mo, int d, int h, int mi, int s = 0, int ms = 0) { return compose({y, mo, d}, {h, mi, s, ms}); }

} // namespace

// Only calls lying inside February count: 1 + 2 + 4 = 7. The 100 of the call that starts on the
// last evening of January and runs into February is left out, and so is the 1000 of the call in
// March. The reference time in mid-February picks the month.
TEST(MonthBill, CountsTheCallsWithinTheCalendarMonth)
{
    Log log;
    log.call(at(2028, 1, 31, 23, 50), 20, 100); // across the month's start: not counted
    log.call(at(2028, 2, 1, 0, 0), 10, 1);      // the month's first moment
    log.call(at(2028, 2, 29, 12, 0), 30, 2);    // 29 February
    log.call(at(2028, 2, 29, 23, 59, 0), 59.5 / 60, 4); // ends in the month's last second
    log.call(at(2028, 3, 1, 0, 0), 5, 1000);    // next month
    const MonthBill bill = month_bill(log.data->providers, log.data->calls, log.p, at(2028, 2, 15, 9, 0));
    EXPECT_FLOAT_EQ(bill.cost, 7.0f);
    // The bill's time is in days, so multiplying by 1440 gives 10 + 30 + 0.99… minutes.
    EXPECT_NEAR(bill.time * 1440, 10 + 30 + 59.5 / 60, 1e-6);

    // now_month stores the same bill on the provider. Its 40 minutes 59.5 seconds shows as
    // 0:40:59, with the half second dropped.
    now_month(log.data->providers, log.data->calls, log.p, at(2028, 2, 15, 9, 0));
    EXPECT_EQ(provider_texts(log.data->providers, log.p).month_time.bytes(), "0:40:59");
    EXPECT_FLOAT_EQ(provider_numbers(log.data->providers, log.p).month_cost, 7.0f);
}

TEST(MonthBill, OnlyTheEntriesSinceTheLogRestarted)
{
    Log log;
    log.call(at(2026, 12, 2, 10, 0), 60, 5);
    log.call(at(2026, 12, 3, 10, 0), 60, 7);
    set_next_call(log.data->providers, log.p, 2); // the log started again at entry 1
    // With the next entry put back to 2, only entry 1's cost of 5 is billed, and entry 2's 7 is
    // ignored.
    EXPECT_FLOAT_EQ(month_bill(log.data->providers, log.data->calls, log.p, at(2026, 12, 9, 0, 0)).cost, 5.0f);
}

// With a balance of 20 and a charge of 3.5, the first call leaves 16.5, and 2 MB in at 0.5 gives
// an incoming cost of 1.0. The second call, on credit, adds the charge back to reach 20. It also
// doubles the running totals: time, incoming cost 2.0 and outgoing cost 0.5 (1 MB at 0.25 on each
// call).
TEST(LogCall, WritesEveryFieldChargesAndAdvances)
{
    auto data = make_data_set();
    const int p = 4;
    provider_numbers(data->providers, p).balance = 20;
    provider_numbers(data->providers, p).price_mb_in = 0.5f;
    provider_numbers(data->providers, p).price_mb_out = 0.25f;
    // A fresh provider's first entry is 1, with no warning.
    const LoggedCall first = next_log_entry(data->providers, p);
    ASSERT_EQ(first.entry, 1);
    EXPECT_FALSE(first.limit_warning);

    // The fields run start, end, bytes in, bytes out and speed, as the checks below show: 2 ×
    // 1048576 bytes in is 2 MB, and 1048576 bytes out is 1 MB.
    const FinishedSession s{at(2026, 12, 8, 10, 0), at(2026, 12, 8, 10, 30), 2 * 1048576, 1048576, 115200};
    log_call(data->providers, data->calls, p, 1, s, 3.5f);
    EXPECT_EQ(call_start(data->calls, p, 1), s.start);
    EXPECT_EQ(call_end(data->calls, p, 1), s.end);
    EXPECT_DOUBLE_EQ(total_time(data->calls, p, 1), s.end - s.start);
    EXPECT_EQ(call_cost(data->calls, p, 1), 3.5f);
    EXPECT_EQ(bytes_in(data->calls, p, 1), 2097152.0f);
    EXPECT_EQ(mb_in(data->calls, p, 1), 2.0f);
    EXPECT_EQ(mb_out(data->calls, p, 1), 1.0f);
    EXPECT_EQ(call_speed(data->calls, p, 1), 65535) << "115200 held at the field's top";
    EXPECT_EQ(cost_in_total(data->calls, p, 1), 1.0f);
    EXPECT_EQ(provider_numbers(data->providers, p).balance, 16.5f);
    EXPECT_EQ(next_call(data->providers, p), 2);

    provider_flags(data->providers, p).credit = 1;
    log_call(data->providers, data->calls, p, 2, s, 3.5f);
    EXPECT_EQ(provider_numbers(data->providers, p).balance, 20.0f) << "on credit the debt grows";
    // total_time is a running sum: entry 2 holds entry 1's duration plus its own.
    EXPECT_DOUBLE_EQ(total_time(data->calls, p, 2), 2 * (s.end - s.start));
    EXPECT_EQ(cost_in_total(data->calls, p, 2), 2.0f);
    EXPECT_EQ(cost_out_total(data->calls, p, 2), 0.5f);
}

TEST(LogCall, TheLogWrapsAfterEntry497)
{
    auto data = make_data_set();
    const int p = 1;
    // Next entries up to 490 pass quietly, and from 491 the warning is raised. At 498 the log
    // wraps back to entry 1 with the warning still on.
    for (const auto &[next, entry, warn] : {std::tuple{490, 490, false}, {491, 491, true}, {498, 1, true}}) {
        set_next_call(data->providers, p, next);
        const LoggedCall c = next_log_entry(data->providers, p);
        EXPECT_EQ(c.entry, entry) << next;
        EXPECT_EQ(c.limit_warning, warn) << next;
    }
    // A large total left in the last entry shows that entry 1, after the wrap, does not add to it:
    // it holds only its own 1.25 − 1.0 = 0.25 days.
    total_time(data->calls, p, 497) = 5;
    const FinishedSession s{1.0, 1.25, 0, 0, 9600};
    log_call(data->providers, data->calls, p, 1, s, 0);
    EXPECT_DOUBLE_EQ(total_time(data->calls, p, 1), 0.25) << "the total starts again";
    EXPECT_EQ(next_call(data->providers, p), 2);
}

#include "drovik/monitor/provider_identity.h"

// From these cases, the key is the address up to its last full stop, filled out with full stops to
// two of them. "10.1" gives "10..", "10.1.2" gives "10.1.", and both an empty string and
// "localhost" give "..", so those two match.
TEST(ServerGuard, NetworkKeys)
{
    EXPECT_TRUE(same_network(QStringLiteral("195.34.10.200"), QStringLiteral("195.34.10.7")));
    EXPECT_FALSE(same_network(QStringLiteral("195.34.11.7"), QStringLiteral("195.34.10.7")));
    EXPECT_FALSE(same_network(QStringLiteral("195.34.10.7"), QString()));
    EXPECT_TRUE(same_network(QString(), QStringLiteral("localhost"))) << "no full stops: both keys are \"..\"";
    EXPECT_EQ(network_key(QStringLiteral("10.1")), QStringLiteral("10.."));
    EXPECT_EQ(network_key(QStringLiteral("10.1.2")), QStringLiteral("10.1."));
}

// Slots 2 and 5 both hold the name, and the higher one, 5, is returned; no match gives 0.
TEST(ProviderIdentity, TheHighestSlotWithTheStoredNameWins)
{
    auto providers = std::make_unique<ProviderRecord>();
    const QString long_name = QString(60, u'Ж');
    provider_texts(*providers, 2).name.assign(QStringLiteral("Дом"));
    provider_texts(*providers, 5).name.assign(QStringLiteral("Дом"));
    provider_texts(*providers, 7).name.assign(long_name);
    EXPECT_EQ(slot_of_name(*providers, QStringLiteral("Дом")), 5);
    EXPECT_EQ(slot_of_name(*providers, QStringLiteral("дом")), 0) << "letter case counts";
    EXPECT_EQ(slot_of_name(*providers, long_name), 0) << "cut to 50, it could be another entry's name";
}

// The table is a run of 51-byte records, each a length byte followed by the name's bytes. Record 0
// starts with 7, the length of "entry 0", and record 8, at byte 408, holds "entry 8". Of 11
// entries, only 9 get slots.
TEST(ProviderIdentity, TheNamesTableHoldsTheFirstNine)
{
    std::vector<QString> entries;
    for (int i = 0; i < 11; ++i)
        entries.push_back(QStringLiteral("entry %1").arg(i));
    const auto table = names_table(entries);
    EXPECT_EQ(table[0], 7);
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(&table[51 * 8 + 1]), table[51 * 8]), "entry 8");
    EXPECT_EQ(slot_count(entries.size()), 9);
}

// Each row pairs an entry, the provider count and the phonebook with the reason the notice must
// give. The reasons are: no providers yet, a name a slot cannot hold (the star, or 51 characters),
// an entry past the first nine, or otherwise a call to calibrate again. Even with no providers, a
// name a slot cannot hold asks for a rename rather than a calibration.
TEST(NoSlotNotice, SaysWhyTheConnectionHasNoProvider)
{
    std::vector<QString> ten;
    for (int i = 0; i < 10; ++i)
        ten.push_back(QStringLiteral("Линия %1").arg(i));
    const struct {
        QString entry;
        int provider_count;
        std::vector<QString> phonebook;
        const char *why;
    } cases[] = {
        {QStringLiteral("Дом"), 0, {QStringLiteral("Дом")}, "Провайдеры ещё не откалиброваны"},
        {QStringLiteral("Мой 4G ★"), 0, {QStringLiteral("Дом"), QStringLiteral("Мой 4G ★")}, "переименуйте подключение"},
        {QString(51, u'x'), 1, {QString(51, u'x')}, "переименуйте подключение"},
        {ten.back(), 9, ten, "только первые девять"},
        {QStringLiteral("Дом"), 1, {QStringLiteral("Дом")}, "Повторите калибровку"},
    };
    for (const auto &c : cases) {
        const QString text = no_slot_notice(c.entry, c.provider_count, c.phonebook);
        // Whatever the reason, the notice opens with the same sentence quoting the entry's name.
        EXPECT_TRUE(text.startsWith(QStringLiteral("Подключение «") + c.entry + QStringLiteral("» не связано")));
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.why))) << text.toStdString();
    }
}
