/*
 * Lays out the call log file as one plain record of nine slots, each holding 500 call entries as
 * parallel arrays grouped by kind. It also gives accessors that take a 1-based slot and entry. The
 * static_asserts pin every size and offset, so the record's bytes are the file's bytes. Each
 * accessor picks the slot's array or group first, then the entry, and passes every index through
 * at1 with a label that says which index it is.
 */
#pragma once

#include <cstddef>
#include <cstdint>

#include "checked_index.h"

namespace datastore {

// Four arrays of 500 doubles: 4000 bytes each, 16000 in all, with no padding between them.
struct CallTimes {
    double call_start[kCallEntries];
    double call_end[kCallEntries];
    double call_duration[kCallEntries];
    double total_time[kCallEntries];
};

struct TrafficCost {
    float cost_in_total[kCallEntries];
    float cost_out_total[kCallEntries];
};

struct TrafficCounts {
    float bytes_out[kCallEntries];
    float bytes_in[kCallEntries];
    float mb_out[kCallEntries];
    float mb_in[kCallEntries];
};

// "Соединения.dat": 500 call entries per slot, as parallel arrays.
struct CallLogRecord {
    // Times and traffic are grouped per slot in structs, but speed and cost are plain
    // slot-by-entry arrays, so their accessors index twice.
    CallTimes call_times[kSlots];
    std::uint16_t call_speed[kSlots][kCallEntries];
    float call_cost[kSlots][kCallEntries];
    TrafficCost traffic_cost[kSlots];
    TrafficCounts traffic[kSlots];
};

// These sizes fix kCallEntries at 500 and kSlots at 9. call_times is 9 × 16000 = 144000 bytes,
// call_speed adds 9 × 500 × 2 = 9000 to 153000, call_cost adds 18000 to 171000, traffic_cost adds
// 36000 to 207000, and traffic adds 72000 to 279000. A change to any field's type or count stops
// the build here.
static_assert(sizeof(CallTimes) == 16000);
static_assert(offsetof(CallTimes, call_end) == 4000);
static_assert(offsetof(CallTimes, call_duration) == 8000);
static_assert(offsetof(CallTimes, total_time) == 12000);
static_assert(sizeof(TrafficCost) == 4000);
static_assert(offsetof(TrafficCost, cost_out_total) == 2000);
static_assert(sizeof(TrafficCounts) == 8000);
static_assert(offsetof(TrafficCounts, bytes_in) == 2000);
static_assert(offsetof(TrafficCounts, mb_out) == 4000);
static_assert(offsetof(TrafficCounts, mb_in) == 6000);
static_assert(sizeof(CallLogRecord) == 279000);
static_assert(offsetof(CallLogRecord, call_times) == 0);
static_assert(offsetof(CallLogRecord, call_speed) == 144000);
static_assert(offsetof(CallLogRecord, call_cost) == 153000);
static_assert(offsetof(CallLogRecord, traffic_cost) == 171000);
static_assert(offsetof(CallLogRecord, traffic) == 207000);

namespace detail {
template <class R>
auto &call_times(R &rec, int p) { return at1(rec.call_times, p, "call-log slot"); }
template <class R>
auto &traffic_cost(R &rec, int p) { return at1(rec.traffic_cost, p, "call-log slot"); }
template <class R>
auto &traffic(R &rec, int p) { return at1(rec.traffic, p, "call-log slot"); }
} // namespace detail

// Slot p = 1..9, entry b = 1..500.
#define VELMORA_CALL_FIELD(name, element)                                                   \
    template <RecordRef<CallLogRecord> R>                                                   \
    auto &name(R &rec, int p, int b) { return at1(element.name, b, "call-log entry"); }
// Each line expands to an accessor named after the field that picks slot p's group, then entry b
// of that array.
VELMORA_CALL_FIELD(call_start, detail::call_times(rec, p))
VELMORA_CALL_FIELD(call_end, detail::call_times(rec, p))
VELMORA_CALL_FIELD(call_duration, detail::call_times(rec, p))
VELMORA_CALL_FIELD(total_time, detail::call_times(rec, p))
VELMORA_CALL_FIELD(cost_in_total, detail::traffic_cost(rec, p))
VELMORA_CALL_FIELD(cost_out_total, detail::traffic_cost(rec, p))
VELMORA_CALL_FIELD(bytes_out, detail::traffic(rec, p))
VELMORA_CALL_FIELD(bytes_in, detail::traffic(rec, p))
VELMORA_CALL_FIELD(mb_out, detail::traffic(rec, p))
VELMORA_CALL_FIELD(mb_in, detail::traffic(rec, p))
#undef VELMORA_CALL_FIELD

template <RecordRef<CallLogRecord> R>
auto &call_speed(R &rec, int p, int b) { return at1(at1(rec.call_speed, p, "call-log slot"), b, "call-log entry"); }
template <RecordRef<CallLogRecord> R>
auto &call_cost(R &rec, int p, int b) { return at1(at1(rec.call_cost, p, "call-log slot"), b, "call-log entry"); }

// The top of the log's 16-bit speed field: a stored speed at it means "this fast or faster".
constexpr std::uint16_t kTopCallSpeed = 0xFFFF;

// The speed the dial-up statistics report, as the log keeps it. Faster links (115200 and up)
// would wrap the field to a speed that looks real, so they are held at its top.
constexpr std::uint16_t stored_call_speed(std::int64_t speed)
{
    // Clamps to 0..65535 before the cast. For example, 115200 is stored as 65535 instead of
    // wrapping to 49664, 57600 stays as it is, and a negative speed stores 0.
    return static_cast<std::uint16_t>(speed < 0 ? 0 : speed > kTopCallSpeed ? kTopCallSpeed : speed);
}

} // namespace datastore
