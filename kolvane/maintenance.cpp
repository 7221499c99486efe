/*
 * Rebuilds the provider slots after the phonebook list changes. phonebook_list turns a packed
 * table of length-prefixed names into strings. change_record then matches each listed name to the
 * slot that holds it and gives unmatched names free slot numbers. It moves each matched slot's
 * provider, tariff and call data to the name's list position, then renumbers the slot map and
 * fills defaults. Copies of the moving slots are taken before any slot is cleared, so one slot may
 * be both a source and a destination.
 */
#include "maintenance.h"

#include "datastore/tdatetime.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace kolvane {
namespace {

using namespace datastore;

// `from` is the slot the data leaves; `to` is the 1-based list position it lands in.
struct Move {
    int from;
    int to;
};

// Empties only slot s's provider texts, numbers and flags; its tariff and call data stay unless
// another slot is moved onto it.
void clear_provider_slot(ProviderRecord &providers, int s)
{
    ProviderTexts &t = provider_texts(providers, s);
    for (auto *text : {&t.name, &t.server_ip, &t.shared_text, &t.month_time, &t.spare_text})
        text->length = 0;
    provider_numbers(providers, s) = {};
    provider_flags(providers, s) = {};
}

// What moves with a slot. Taken before any move, so that moves may cross.
struct SlotCopy {
    int from;
    ProviderTexts texts;
    ProviderNumbers numbers;
    ProviderFlags flags;
    std::uint8_t row_flags[8];
    float hour_price[kTariffRows];
    TariffTimes times;
    CallTimes call_times;
    std::uint16_t call_speed[kCallEntries];
    float call_cost[kCallEntries];
    TrafficCost traffic_cost;
    TrafficCounts traffic;
};

// Slots are 1-based, hence `s - 1` into the arrays. The holiday dates are not taken, matching
// put_slot, which leaves them with the slot number.
void take_slot(SlotCopy &copy, const DataSet &data, int s)
{
    copy.from = s;
    copy.texts = provider_texts(data.providers, s);
    copy.numbers = provider_numbers(data.providers, s);
    copy.flags = provider_flags(data.providers, s);
    std::copy_n(data.tariff.row_flags[s - 1], 8, copy.row_flags);
    std::copy_n(data.tariff.hour_price[s - 1], kTariffRows, copy.hour_price);
    copy.times = data.tariff.times[s - 1];
    copy.call_times = data.calls.call_times[s - 1];
    std::copy_n(data.calls.call_speed[s - 1], kCallEntries, copy.call_speed);
    std::copy_n(data.calls.call_cost[s - 1], kCallEntries, copy.call_cost);
    copy.traffic_cost = data.calls.traffic_cost[s - 1];
    copy.traffic = data.calls.traffic[s - 1];
}

void put_slot(DataSet &data, const SlotCopy &copy, int d)
{
    provider_texts(data.providers, d) = copy.texts;
    provider_numbers(data.providers, d) = copy.numbers;
    provider_flags(data.providers, d) = copy.flags;
    // The holiday dates stay with the slot number.
    std::copy_n(copy.row_flags, 8, data.tariff.row_flags[d - 1]);
    std::copy_n(copy.hour_price, kTariffRows, data.tariff.hour_price[d - 1]);
    data.tariff.times[d - 1] = copy.times;
    data.calls.call_times[d - 1] = copy.call_times;
    std::copy_n(copy.call_speed, kCallEntries, data.calls.call_speed[d - 1]);
    std::copy_n(copy.call_cost, kCallEntries, data.calls.call_cost[d - 1]);
    data.calls.traffic_cost[d - 1] = copy.traffic_cost;
    data.calls.traffic[d - 1] = copy.traffic;
}

} // namespace

PhonebookList phonebook_list(std::uint8_t count, const std::uint8_t *names)
{
    PhonebookList list;
    list.count = count;
    for (int i = 0; i < kSlots; ++i) {
        // Each entry is 51 bytes: a length byte, then up to 50 name bytes. A length above 50 is
        // clamped, so the read stays inside its entry; a length byte of 7 reads bytes 1..7.
        const std::uint8_t *slot = names + 51 * i;
        const int length = std::min<int>(slot[0], 50);
        list.names[static_cast<std::size_t>(i)].assign(reinterpret_cast<const char *>(slot + 1),
                                                        static_cast<std::size_t>(length));
    }
    return list;
}

void change_record(DataSet &data, const PhonebookList &list)
{
    const int count = list.count;
    std::array<int, kSlots> old_map{};
    std::array<int, kSlots> map{};
    for (int i = 0; i < kSlots; ++i)
        old_map[static_cast<std::size_t>(i)] = data.providers.slot_map[i];

    // `map[i-1]` becomes the slot whose current name equals the i-th listed name, or 0 if none
    // does. When two slots hold the same name, the higher slot wins because later p overwrite.
    for (int i = 1; i <= count; ++i) {
        for (int p = 1; p <= kSlots; ++p) {
            if (provider_texts(data.providers, p).name.bytes() == list.names[static_cast<std::size_t>(i - 1)])
                map[static_cast<std::size_t>(i - 1)] = p;
        }
    }

    // Free slots counted from the old count upward; these numbers can pass 9 and are only compared.
    const int old_count = data.settings.provider_count;
    // Example: old count 3, new count 5 gives delta 2. The first unmatched name gets 3+2=5, delta
    // drops to 1, and the next gets 4. A shrink from 3 to 2 gives delta -2, which yields 5 and
    // then 4 as well. The loop stops at delta 0, so any further unmatched names keep 0.
    const int delta_before = count - old_count;
    int delta = delta_before;
    for (int i = 1; i <= count && delta != 0; ++i) {
        if (map[static_cast<std::size_t>(i - 1)] == 0) {
            map[static_cast<std::size_t>(i - 1)] = old_count + std::abs(delta);
            delta += delta > 0 ? -1 : 1;
        }
    }

    std::vector<Move> moves;
    // A move is recorded when name i's slot equals old map entry k. Each k holding that slot adds
    // the pair again, duplicates that are merged below. Slot numbers above kSlots never move.
    auto consider = [&](int i, int k) {
        const int slot = map[static_cast<std::size_t>(i - 1)];
        if (slot != 0 && slot == old_map[static_cast<std::size_t>(k - 1)] && slot <= kSlots)
            moves.push_back({slot, i});
    };
    // The scan runs backward when the list grew and forward when it shrank; an unchanged count
    // records no moves, so the slot data stays and only the names and map below are rewritten.
    if (delta_before > 0) {
        for (int i = count; i >= 1; --i)
            for (int k = kSlots; k >= 1; --k)
                consider(i, k);
    } else if (delta_before < 0) {
        for (int i = 1; i <= count; ++i)
            for (int k = 1; k <= kSlots; ++k)
                consider(i, k);
    }

    // Every move from the records as they were: first clear what moves away, then copy. Only the
    // slots that move are kept aside (a whole set is 346 KB).
    const ProviderRecord providers_before = data.providers;
    // Each source slot is copied once, however many moves name it.
    std::vector<int> froms;
    for (const Move &m : moves) {
        if (std::find(froms.begin(), froms.end(), m.from) == froms.end())
            froms.push_back(m.from);
    }
    std::vector<SlotCopy> sources(froms.size());
    for (std::size_t i = 0; i < froms.size(); ++i)
        take_slot(sources[i], data, froms[i]);
    // Clearing comes before any copy, so a slot that is both left and filled ends up holding the
    // copied data rather than being emptied.
    for (const Move &m : moves) {
        if (m.from != m.to)
            clear_provider_slot(data.providers, m.from);
    }
    // The search always finds a copy, since every `from` was taken into `sources` above.
    for (const Move &m : moves) {
        const auto source = std::find_if(sources.begin(), sources.end(), [&](const SlotCopy &c) { return c.from == m.from; });
        put_slot(data, *source, m.to);
    }
    // shared_text is restored for every slot from the record as it was before the moves, so it
    // stays with the slot number.
    for (int p = 1; p <= kSlots; ++p)
        provider_texts(data.providers, p).shared_text = provider_texts(providers_before, p).shared_text;

    // Names are erased and rewritten in list order below. The map becomes 1..count for the first
    // count positions and 0 for the rest.
    for (int p = 1; p <= kSlots; ++p)
        provider_texts(data.providers, p).name.length = 0;
    for (int i = 1; i <= kSlots; ++i)
        data.providers.slot_map[i - 1] = static_cast<std::uint8_t>(i <= count ? i : 0);
    // Each listed slot gets a default where its value is 0: row 1 price 1.0, row 1 end 23:59:59
    // and balance 20.0.
    for (int i = 1; i <= count; ++i) {
        if (hour_price(data.tariff, i, 1) == 0)
            hour_price(data.tariff, i, 1) = 1.0f;
        if (row_end(data.tariff, i, 1) == 0)
            row_end(data.tariff, i, 1) = encode_time({23, 59, 59, 0});
        provider_texts(data.providers, i).name.assign_bytes(list.names[static_cast<std::size_t>(i - 1)]);
        if (provider_numbers(data.providers, i).balance == 0)
            provider_numbers(data.providers, i).balance = 20.0f;
    }
    data.settings.provider_count = static_cast<std::uint8_t>(count);
}

} // namespace kolvane
