/*
 * Turns the platform's interface list into a fixed-size snapshot of cp1251 rows and works those
 * rows against the adapter stats record. It matches a card's stored description to a row, formats
 * a row's figures and costs for the labels, appends a card's readings to a bounded history and
 * ties rows to cards on calibration. Snapshot rows are counted from 1 by these functions, with 0
 * meaning no row, and cards are numbered from 1. make_snapshot comes first; find_card then picks
 * the row that card_labels or keep_reading uses.
 */
#include "card_logic.h"

#include <algorithm>
#include <climits>

#include <QCoreApplication>

#include "datastore/cp1251.h"
#include "datastore/formats.h"

using namespace datastore;

namespace {

// The largest timer interval Qt counts, in whole hours.
constexpr int kMaxSaveHours = INT_MAX / 3600000;

// Moves every entry one place toward the start and loses the first: [a, b, c] becomes [b, c, c].
// The last slot keeps a stale value until the caller overwrites it.
template <class T, std::size_t N>
void drop_first(T (&entries)[N])
{
    std::move(std::begin(entries) + 1, std::end(entries), std::begin(entries));
}

// Megabytes (of 1048576 bytes) of a counter, as a 32-bit float.
float megabytes(float octets)
{
    // Divides through double and twice by 1024, so 2097152 octets give 2.0.
    return static_cast<float>(static_cast<double>(octets) / 1024 / 1024);
}

} // namespace

bool is_loopback(const SnapshotRow &row)
{
    // The marker is looked for anywhere in the cp1251 description, not only as the whole text.
    return row.description.find(kLoopbackMarker) != std::string::npos;
}

InterfaceSnapshot make_snapshot(const std::vector<platform::NetInterface> &interfaces)
{
    InterfaceSnapshot s;
    // At most kSnapshotRows interfaces are taken; any beyond that are left out, in the platform's
    // order.
    s.row_count = static_cast<int>(std::min<std::size_t>(interfaces.size(), kSnapshotRows));
    for (int k = 0; k < s.row_count; ++k) {
        const platform::NetInterface &i = interfaces[static_cast<std::size_t>(k)];
        SnapshotRow &row = s.rows[static_cast<std::size_t>(k)];
        // The 255-byte cut matters for find_card: assign_cards stores this same cut text, so an
        // exact comparison still matches a long description.
        row.description = to_cp1251(i.description.trimmed()).substr(0, 255);
        // The counters are kept as float, so counts above 2^24 octets are rounded.
        row.in_octets = static_cast<float>(i.in_octets);
        row.out_octets = static_cast<float>(i.out_octets);
        row.speed_bps = i.speed_bps;
        // An interface without an address leaves ip_text as the row's default.
        if (!i.ip.isEmpty())
            row.ip_text = to_cp1251(i.ip + QStringLiteral(" / ") + i.mask).substr(0, 31);
    }
    return s;
}

int find_card(const InterfaceSnapshot &snapshot, const AdapterStatsRecord &adapters, int n)
{
    // An empty stored description never matches, not even an interface whose own description is
    // empty.
    const std::string_view wanted = card_description(adapters, n).bytes();
    if (wanted.empty())
        return 0;
    // The min keeps the loop inside the array even if row_count were larger.
    for (int k = 1; k <= std::min(snapshot.row_count, kSnapshotRows); ++k) {
        // When two interfaces share a description, the first row wins.
        if (snapshot.rows[static_cast<std::size_t>(k - 1)].description == wanted)
            return k;
    }
    return 0;
}

CardLabels card_labels(const SnapshotRow &row, const CardPrices &prices)
{
    // Costs are megabytes times the card's price per megabyte. The speed is whole megabits by
    // integer division: 100000000 bps gives 100, and 1500000 gives 1.
    const float in = megabytes(row.in_octets);
    const float out = megabytes(row.out_octets);
    return {
        QCoreApplication::translate("CardLogic", "IP адрес: %1").arg(from_cp1251(row.ip_text)).left(41),
        QCoreApplication::translate("CardLogic", "МБайт получено/Стоимость: %1/%2")
            .arg(realtostr(4, in), realtostr(3, static_cast<double>(in) * prices.price_in_mb)),
        QCoreApplication::translate("CardLogic", "МБайт отправлено/Стоимость: %1/%2")
            .arg(realtostr(4, out), realtostr(3, static_cast<double>(out) * prices.price_out_mb)),
        QCoreApplication::translate("CardLogic", "Скорость, Мбит/сек: %1").arg(QString::number(row.speed_bps / 1000000)),
    };
}

// Writes the reading at the next index, count + 1. Once kReadings are kept, all seven arrays of
// the card shift together and the last slot is reused, so the count stays at kReadings. Costs are
// figured with the prices of this moment, and the index written is returned.
int keep_reading(AdapterStatsRecord &adapters, int n, const SnapshotRow &row, TDateTime now, bool at_exit)
{
    int k = reading_count(adapters, n) + 1;
    if (k > kReadings) {
        // The newest readings matter most to a user who is paying now: the oldest makes room.
        const int c = n - 1;
        drop_first(adapters.reading_ip[c]);
        drop_first(adapters.reading_speed[c]);
        drop_first(adapters.reading_time[c]);
        drop_first(adapters.counters[c].reading_in_kb);
        drop_first(adapters.counters[c].reading_out_kb);
        drop_first(adapters.costs[c].reading_cost_in);
        drop_first(adapters.costs[c].reading_cost_out);
        k = kReadings;
    }
    reading_time(adapters, n, k) = now;
    reading_ip(adapters, n, k).assign_bytes(row.ip_text);
    reading_in_kb(adapters, n, k) = row.in_octets / 1024;
    reading_out_kb(adapters, n, k) = row.out_octets / 1024;
    reading_speed(adapters, n, k) = stored_reading_speed(row.speed_bps);
    const CardPrices &prices = card_prices(adapters, n);
    reading_cost_in(adapters, n, k) = megabytes(row.in_octets) * prices.price_in_mb;
    reading_cost_out(adapters, n, k) = megabytes(row.out_octets) * prices.price_out_mb;
    // Only a save at exit adds this reading's costs onto the card's running exit totals.
    if (at_exit) {
        card_exit_costs(adapters, n).exit_cost_in += reading_cost_in(adapters, n, k);
        card_exit_costs(adapters, n).exit_cost_out += reading_cost_out(adapters, n, k);
    }
    set_reading_count(adapters, n, k);
    return k;
}

// Gives each non-loopback row in turn to card 1, then card 2, up to kCards. Each card given a row
// loses its reading count and saves at exit. A card without a row keeps what it had.
void assign_cards(AdapterStatsRecord &adapters, const InterfaceSnapshot &snapshot)
{
    int card = 1;
    for (int a = 1; a <= std::min(snapshot.row_count, kSnapshotRows) && card <= kCards; ++a) {
        const SnapshotRow &row = snapshot.rows[static_cast<std::size_t>(a - 1)];
        if (is_loopback(row))
            continue;
        card_description(adapters, card).assign_bytes(row.description);
        set_reading_count(adapters, card, 0);
        save_mode(adapters, card).assign_bytes(kSaveAtExit);
        ++card;
    }
}

// Accepts a whole number from 1 to kMaxSaveHours after trimming, so " 12 " gives 12, while "0" and
// "1,5" give nullopt. The cap keeps hours * 3600000 within int.
std::optional<int> save_hours(QStringView text)
{
    bool ok = false;
    const int hours = text.trimmed().toInt(&ok);
    if (!ok || hours < 1 || hours > kMaxSaveHours)
        return std::nullopt;
    return hours;
}
