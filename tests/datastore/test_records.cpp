// The records are the files' bytes: values placed at the documented offsets must come out of the
// accessors, and a record must write back exactly the bytes it was read from.
#include <cmath>
#include <cstring>
#include <limits>
#include <fstream>
#include <vector>

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "datastore/data_files.h"

using namespace datastore;

namespace {

using Bytes = std::vector<unsigned char>;

// Writes value's bytes at offset in host byte order; a failed bound check returns from this helper
// only, not from the test.
template <class T>
void put(Bytes &bytes, std::size_t offset, T value)
{
    ASSERT_LE(offset + sizeof value, bytes.size());
    std::memcpy(bytes.data() + offset, &value, sizeof value);
}

// Lays out a length-prefixed text: a count byte, then the characters; length is stored as given,
// not computed from text.
void put_text(Bytes &bytes, std::size_t offset, std::uint8_t length, const char *text)
{
    bytes[offset] = length;
    std::memcpy(bytes.data() + offset + 1, text, std::strlen(text));
}

// Random-looking but fixed filler, so a field read from the wrong place shows.
Bytes noise(std::size_t size)
{
    // Each byte is the low byte of a 32-bit xorshift state, and the fixed seed gives the same
    // filler on every run.
    Bytes bytes(size);
    std::uint32_t x = 2463534242u;
    for (auto &b : bytes) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        b = static_cast<unsigned char>(x);
    }
    return bytes;
}

template <class Record>
std::unique_ptr<Record> decode(const Bytes &bytes)
{
    // The byte vector must be exactly one record long.
    EXPECT_EQ(bytes.size(), sizeof(Record));
    auto rec = std::make_unique<Record>();
    std::memcpy(rec.get(), bytes.data(), sizeof(Record));
    return rec;
}

// Written to its file, the record must give back the very bytes it was decoded from.
template <class Record>
void expect_same_bytes(const Record &rec, const Bytes &bytes)
{
    QTemporaryDir dir;
    // Saved into a new temporary folder, then read back whole and compared byte for byte.
    ASSERT_FALSE(save_record(rec, dir.path().toStdString()).has_value());
    std::ifstream in(record_path<Record>(dir.path().toStdString()), std::ios::binary);
    const Bytes written{std::istreambuf_iterator<char>(in), {}};
    EXPECT_TRUE(written == bytes);
}

} // namespace

TEST(RecordLayout, SettingsFieldsAtTheirOffsets)
{
    Bytes bytes = noise(60);
    // provider_count is the byte at offset 0.
    put<std::uint8_t>(bytes, 0, 3);
    // Texts are a length byte followed by characters: the length 7 sits at 12 and "9:05:00" at 13
    // to 19.
    put_text(bytes, 12, 7, "9:05:00");
    put_text(bytes, 23, 3, "110");
    put<std::uint8_t>(bytes, 45, 1);
    // close_to_tray sits at offset 56, past the end of a 56-byte file.
    put<std::uint8_t>(bytes, 56, 0);
    const auto rec = decode<SettingsRecord>(bytes);
    EXPECT_EQ(rec->provider_count, 3);
    EXPECT_EQ(rec->card1_save_param.bytes(), "9:05:00");
    EXPECT_EQ(rec->pop3_port.bytes(), "110");
    EXPECT_EQ(rec->start_in_tray, 1);
    EXPECT_EQ(rec->close_to_tray, 0);
    expect_same_bytes(*rec, bytes);
}

TEST(RecordLayout, ProviderSlotSevenAndSharedTexts)
{
    Bytes bytes = noise(2532);
    const int p = 7;
    // slot_map starts at offset 0 with one byte per entry, so entry 3 is at offset 2.
    put<std::uint8_t>(bytes, 0 + 2, 7); // slot_map[3]
    // Per-slot texts start at 9 with 255 bytes each: slot 7 starts at 9 + 255 * 6 = 1539, and
    // server_ip lies 51 bytes into it.
    put_text(bytes, 9 + 255 * (p - 1), 4, "Home");
    put_text(bytes, 9 + 255 * (p - 1) + 51, 8, "10.0.0.1");
    put_text(bytes, 9 + 255 * 5 + 102, 3, "abc"); // lock_password in slot 6
    // Numbers take 20 bytes per slot from 2304, with balance at 0 and next_call at 12.
    put<float>(bytes, 2304 + 20 * (p - 1), 12.5f);
    put<float>(bytes, 2304 + 20 * (p - 1) + 12, 42.0f);
    // Flags take 5 bytes per slot from 2484, with credit at 0 and show_month_bill at 4.
    put<std::uint8_t>(bytes, 2484 + 5 * (p - 1), 1);
    put<std::uint8_t>(bytes, 2484 + 5 * (p - 1) + 4, 0);
    const auto rec = decode<ProviderRecord>(bytes);
    EXPECT_EQ(slot_of_entry(*rec, 3), 7);
    EXPECT_EQ(provider_texts(*rec, p).name.bytes(), "Home");
    EXPECT_EQ(provider_texts(*rec, p).server_ip.bytes(), "10.0.0.1");
    EXPECT_EQ(lock_password(*rec).bytes(), "abc");
    EXPECT_EQ(provider_numbers(*rec, p).balance, 12.5f);
    // next_call is stored as a float, 42.0, and call_count is one less, 41.
    EXPECT_EQ(next_call(*rec, p), 42);
    EXPECT_EQ(call_count(*rec, p), 41);
    EXPECT_EQ(provider_flags(*rec, p).credit, 1);
    EXPECT_EQ(provider_flags(*rec, p).show_month_bill, 0);
    expect_same_bytes(*rec, bytes);
}

TEST(RecordLayout, TariffRowsOfSlotFour)
{
    Bytes bytes = noise(2160);
    const int p = 4;
    // Eight flag bytes per slot; index 7 is holidays_on.
    put<std::uint8_t>(bytes, 8 * (p - 1) + 7, 1); // holidays_on
    // Hour prices take 32 bytes per slot from 72, so hour 8 is 4 * 7 bytes in.
    put<float>(bytes, 72 + 32 * (p - 1) + 4 * (8 - 1), 3.25f);
    // Each slot's 128 bytes from 360 hold eight row starts and then eight row ends, so an end lies
    // 64 bytes after the start of its row.
    put<double>(bytes, 360 + 128 * (p - 1) + 8 * (2 - 1), 0.25);
    put<double>(bytes, 424 + 128 * (p - 1) + 8 * (2 - 1), 0.75);
    // Holidays take 72 bytes per slot from 1512, nine doubles.
    put<double>(bytes, 1512 + 72 * (p - 1) + 8 * (9 - 1), 46364.0);
    const auto rec = decode<TariffRecord>(bytes);
    EXPECT_EQ(row_flag(*rec, p, kHolidaysOnFlag), 1);
    EXPECT_EQ(hour_price(*rec, p, 8), 3.25f);
    EXPECT_EQ(row_start(*rec, p, 2), 0.25);
    EXPECT_EQ(row_end(*rec, p, 2), 0.75);
    EXPECT_EQ(holiday(*rec, p, 9), 46364.0);
    expect_same_bytes(*rec, bytes);
}

TEST(RecordLayout, CallLogEntryOfSlotNine)
{
    Bytes bytes = noise(279000);
    const int p = 9;
    const int b = 321;
    // Each slot has 16000 bytes of four 500-entry double arrays (starts, ends, durations, totals),
    // so entry 321 of slot 9 starts at 16000 * 8 + 8 * 320 = 130560.
    put<double>(bytes, 16000 * (p - 1) + 8 * (b - 1), 46364.5);
    put<double>(bytes, 16000 * (p - 1) + 4000 + 8 * (b - 1), 46364.75);
    put<double>(bytes, 16000 * (p - 1) + 8000 + 8 * (b - 1), 0.25);
    put<double>(bytes, 16000 * (p - 1) + 12000 + 8 * (b - 1), 2.5);
    // Speeds are 16-bit, 1000 bytes per slot from 144000.
    put<std::uint16_t>(bytes, 144000 + 1000 * (p - 1) + 2 * (b - 1), 49664);
    // Costs are floats, 2000 bytes per slot from 153000.
    put<float>(bytes, 153000 + 2000 * (p - 1) + 4 * (b - 1), 1.5f);
    // From 171000 each slot takes 4000 bytes, and the out total is in its second half.
    put<float>(bytes, 171000 + 4000 * (p - 1) + 2000 + 4 * (b - 1), 0.125f);
    // From 207000 each slot holds four 500-float arrays in 8000 bytes: bytes_in at 2000 and mb_in
    // at 6000.
    put<float>(bytes, 207000 + 8000 * (p - 1) + 2000 + 4 * (b - 1), 1048576.0f);
    put<float>(bytes, 207000 + 8000 * (p - 1) + 6000 + 4 * (b - 1), 1.0f);
    const auto rec = decode<CallLogRecord>(bytes);
    EXPECT_EQ(call_start(*rec, p, b), 46364.5);
    EXPECT_EQ(call_end(*rec, p, b), 46364.75);
    EXPECT_EQ(call_duration(*rec, p, b), 0.25);
    EXPECT_EQ(total_time(*rec, p, b), 2.5);
    EXPECT_EQ(call_speed(*rec, p, b), 49664);
    EXPECT_EQ(call_cost(*rec, p, b), 1.5f);
    EXPECT_EQ(cost_out_total(*rec, p, b), 0.125f);
    EXPECT_EQ(bytes_in(*rec, p, b), 1048576.0f);
    EXPECT_EQ(mb_in(*rec, p, b), 1.0f);
    expect_same_bytes(*rec, bytes);
}

TEST(RecordLayout, AdapterReadingsOfCardTwo)
{
    Bytes bytes = noise(62560);
    const int n = 2;
    const int k = 1;
    // Card 2's save mode is the length-prefixed text at offset 2.
    put_text(bytes, 2, 1, "3");
    // Readings are 36-byte texts, 500 per card, indexed by (n - 1) * 500 + (k - 1) from offset 4.
    put_text(bytes, 4 + 36 * ((n - 1) * 500 + (k - 1)), 27, "192.168.1.5 / 255.255.255.0");
    put_text(bytes, 36004 + 256 * (n - 1), 6, "enp3s0");
    // Reading speeds are 16-bit, in the same reading order, from 36516.
    put<std::int16_t>(bytes, 36516 + 2 * ((n - 1) * 500 + (k - 1)), 1000);
    // Reading counts are 32-bit, one per card, from 38516.
    put<std::int32_t>(bytes, 38516 + 4 * (n - 1), 17);
    put<float>(bytes, 38524 + 4000 * (n - 1) + 2000 + 4 * (k - 1), 2048.0f);
    put<float>(bytes, 46524 + 8 * (n - 1) + 4, 0.5f);
    put<float>(bytes, 46540 + 4000 * (n - 1) + 4 * (k - 1), 7.0f);
    put<double>(bytes, 58544, 46364.25); // the first reading of card 2
    put<float>(bytes, 62544 + 8 * (n - 1), 9.0f);
    const auto rec = decode<AdapterStatsRecord>(bytes);
    EXPECT_EQ(save_mode(*rec, n).bytes(), "3");
    EXPECT_EQ(reading_ip(*rec, n, k).text(), QStringLiteral("192.168.1.5 / 255.255.255.0"));
    EXPECT_EQ(card_description(*rec, n).bytes(), "enp3s0");
    EXPECT_EQ(reading_speed(*rec, n, k), 1000);
    EXPECT_EQ(reading_count(*rec, n), 17);
    EXPECT_EQ(reading_out_kb(*rec, n, k), 2048.0f);
    EXPECT_EQ(card_prices(*rec, n).price_out_mb, 0.5f);
    EXPECT_EQ(reading_cost_in(*rec, n, k), 7.0f);
    EXPECT_EQ(reading_time(*rec, n, k), 46364.25);
    EXPECT_EQ(card_exit_costs(*rec, n).exit_cost_in, 9.0f);
    expect_same_bytes(*rec, bytes);
}

// Whatever a file holds, the values that index must come out in range.
struct NextCallCase {
    // Raw float placed in the provider's next_call field.
    float stored;
    int next;
    int calls;
    // The call-log entry that choose_call_entry picks.
    int entry;
    bool warn;
};

class NextCallRule : public ::testing::TestWithParam<NextCallCase> {};

TEST_P(NextCallRule, ChoosesTheEntryAndWarnsNearTheLimit)
{
    const auto c = GetParam();
    auto rec = std::make_unique<ProviderRecord>();
    provider_numbers(*rec, 5).next_call = c.stored;
    EXPECT_EQ(next_call(*rec, 5), c.next);
    EXPECT_EQ(call_count(*rec, 5), c.calls);
    const CallEntryChoice choice = choose_call_entry(*rec, 5);
    EXPECT_EQ(choice.entry, c.entry);
    EXPECT_EQ(choice.limit_warning, c.warn);
}

// The stored value is rounded half to even and held in 0 to 498, and calls is next minus one,
// never below zero. The entry is next, except 1 when next is 0 or 498. The warning starts at 491.
INSTANTIATE_TEST_SUITE_P(
    Cases, NextCallRule,
    ::testing::Values(NextCallCase{0.0f, 0, 0, 1, false},     // first call of a provider
                      NextCallCase{1.0f, 1, 0, 1, false},     // log emptied by the balance editor
                      NextCallCase{2.4f, 2, 1, 2, false},     // read with rounding
                      NextCallCase{2.5f, 2, 1, 2, false},     // ties go to even
                      NextCallCase{490.0f, 490, 489, 490, false},
                      NextCallCase{491.0f, 491, 490, 491, true},
                      NextCallCase{497.0f, 497, 496, 497, true},
                      NextCallCase{498.0f, 498, 497, 1, true}, // wraps
                      NextCallCase{1e9f, 498, 497, 1, true},
                      NextCallCase{-5.0f, 0, 0, 1, false},
                      NextCallCase{std::numeric_limits<float>::quiet_NaN(), 0, 0, 1, false},
                      NextCallCase{std::numeric_limits<float>::infinity(), 498, 497, 1, true}));

TEST(RecordValues, OutOfRangeIndicesReadSoundly)
{
    auto providers = std::make_unique<ProviderRecord>();
    // 200 lies past every slot and reads as 0, while 9 is kept.
    providers->slot_map[0] = 200;
    providers->slot_map[1] = 9;
    EXPECT_EQ(slot_of_entry(*providers, 1), 0);
    EXPECT_EQ(slot_of_entry(*providers, 2), 9);

    auto adapters = std::make_unique<AdapterStatsRecord>();
    // Reading counts are clamped to 0 to 500.
    for (const auto &[stored, expected] : {std::pair{-5, 0}, {9000, 500}, {500, 500}, {0, 0}, {77, 77}}) {
        adapters->reading_count[0] = stored;
        EXPECT_EQ(reading_count(*adapters, 1), expected) << stored;
    }
}

TEST(RecordValues, StoredSpeedsKeepTheFieldsMeaning)
{
    // A call's speed never wraps: anything faster than the 16-bit field is held at its top.
    for (const auto &[speed, stored] : {std::pair<std::int64_t, int>{115200, 65535}, {65536, 65535}, {65535, 65535},
                                        {56000, 56000}, {0, 0}, {-1, 0}, {std::int64_t{1} << 40, 65535}})
        EXPECT_EQ(stored_call_speed(speed), stored) << speed;
    // Reading speeds are stored in millions: 100000000 gives 100, with values clamped to 32767 at
    // the top and to 0 below.
    EXPECT_EQ(stored_reading_speed(100000000), 100);
    EXPECT_EQ(stored_reading_speed(2500000000LL), 2500);
    EXPECT_EQ(stored_reading_speed(400000000000LL), 32767);
    EXPECT_EQ(stored_reading_speed(-1), 0);
}

TEST(RecordValuesDeathTest, AnIndexOutsideTheRecordStops)
{
    auto log = std::make_unique<CallLogRecord>();
    // Call-log slots run 1 to 9 and entries 1 to 500; anything outside aborts with a message
    // naming the index that was out of range.
    EXPECT_DEATH(call_cost(*log, 10, 1), "call-log slot");
    EXPECT_DEATH(call_cost(*log, 1, 501), "call-log entry");
    auto adapters = std::make_unique<AdapterStatsRecord>();
    EXPECT_DEATH(save_mode(*adapters, 0), "card");
}
