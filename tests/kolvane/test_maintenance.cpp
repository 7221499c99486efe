// Rebuilding the provider slots when the phonebook changes, over whole records.
#include <cstring>
#include <filesystem>

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "datastore/tdatetime.h"
#include "kolvane/file_sets.h"
#include "kolvane/maintenance.h"

using namespace datastore;
using namespace kolvane;
namespace fs = std::filesystem;

namespace {

// A provider's own data, told apart by its letter: balance, flags, tariff, holidays, call log.
void fill_provider(DataSet &d, int slot, char letter)
{
    provider_texts(d.providers, slot).name.assign_bytes(std::string(1, letter));
    provider_texts(d.providers, slot).server_ip.assign_bytes(std::string("10.0.0.") + letter);
    provider_numbers(d.providers, slot).balance = static_cast<float>(letter);
    provider_flags(d.providers, slot).credit = 1;
    hour_price(d.tariff, slot, 1) = static_cast<float>(letter) / 10;
    row_end(d.tariff, slot, 1) = 0.5;
    row_flag(d.tariff, slot, 7) = 1;
    holiday(d.tariff, slot, 1) = 46000 + letter;
    call_cost(d.calls, slot, 5) = static_cast<float>(letter);
    total_time(d.calls, slot, 500) = letter;
    bytes_in(d.calls, slot, 1) = letter;
}

// Builds a data set with one provider per letter in slots 1 onward and an identity slot map. It
// also sets marker values outside the providers' own data (shared texts, three reserved bytes, the
// POP3 port), which expect_names_and_map later requires to be unchanged after change_record.
std::unique_ptr<DataSet> providers(const std::string &letters)
{
    auto d = make_data_set();
    for (std::size_t i = 0; i < letters.size(); ++i) {
        fill_provider(*d, static_cast<int>(i + 1), letters[i]);
        // slot_map entry i names slot i + 1, the identity mapping that a rebuild must restore for
        // the new list.
        d->providers.slot_map[i] = static_cast<std::uint8_t>(i + 1);
    }
    d->settings.provider_count = static_cast<std::uint8_t>(letters.size());
    for (int p = 1; p <= 6; ++p)
        provider_texts(d->providers, p).shared_text.assign_bytes("shared" + std::to_string(p));
    std::memset(d->settings.reserved, 0x5A, 3);
    d->settings.pop3_port.assign_bytes("995");
    return d;
}

// Only the first names.size() entries are filled; the rest of names stays default, and count tells
// change_record how many to read.
PhonebookList list_of(const std::vector<std::string> &names)
{
    PhonebookList l;
    l.count = static_cast<int>(names.size());
    for (std::size_t i = 0; i < names.size(); ++i)
        l.names[i] = names[i];
    return l;
}

// Slot `slot` carries provider `letter`'s own data (not its holidays, which stay with slots).
void expect_provider_data(const DataSet &d, int slot, char letter)
{
    SCOPED_TRACE(std::string("slot ") + std::to_string(slot) + " has " + letter);
    EXPECT_EQ(provider_texts(d.providers, slot).server_ip.bytes(), std::string("10.0.0.") + letter);
    EXPECT_EQ(provider_numbers(d.providers, slot).balance, static_cast<float>(letter));
    EXPECT_EQ(provider_flags(d.providers, slot).credit, 1);
    EXPECT_EQ(hour_price(d.tariff, slot, 1), static_cast<float>(letter) / 10);
    EXPECT_EQ(call_cost(d.calls, slot, 5), static_cast<float>(letter));
    EXPECT_EQ(total_time(d.calls, slot, 500), letter);
    EXPECT_EQ(bytes_in(d.calls, slot, 1), letter);
}

// Slots 1 to 9 are checked. A slot within the list carries its listed name and maps to itself;
// every slot past it has an empty name and a zero map entry. For example, names {"A", "C"} leave
// slot 3 named "" with slot_map[2] == 0.
void expect_names_and_map(const DataSet &d, const std::vector<std::string> &names)
{
    for (int p = 1; p <= 9; ++p) {
        const std::size_t i = static_cast<std::size_t>(p - 1);
        EXPECT_EQ(provider_texts(d.providers, p).name.bytes(), i < names.size() ? names[i] : "") << p;
        EXPECT_EQ(d.providers.slot_map[i], i < names.size() ? p : 0) << p;
    }
    EXPECT_EQ(d.settings.provider_count, names.size());
    for (int p = 1; p <= 6; ++p)
        EXPECT_EQ(provider_texts(d.providers, p).shared_text.bytes(), "shared" + std::to_string(p));
    EXPECT_EQ(d.settings.pop3_port.bytes(), "995");
    EXPECT_EQ(d.settings.reserved[2], 0x5A);
}

} // namespace

// Every kept entry's data lands in its entry's new slot; what a slot handed out or emptied keeps,
// and the holidays, which stay with the slot number, are told per case.
TEST(ChangeRecord, EveryKeptProvidersDataFollowsItsEntry)
{
    struct Slot {
        int slot;
        char data;    // the provider whose own data it holds, 0: not checked
        char left;    // handed out or emptied: only this provider's tariff and log stay in it
        char holiday; // whose holiday it holds, '-': none, 0: not checked
    };
    // Each case gives the letters first loaded, the new list of names and the per-slot
    // expectations that the generic checks below do not cover.
    const struct {
        const char *what;
        std::string letters;
        std::vector<std::string> names;
        std::vector<Slot> held;
    } cases[] = {
        {"an entry added between two", "AB", {"A", "C", "B"}, {{2, 0, 'B', 'B'}, {3, 0, 0, '-'}}},
        {"an entry removed", "ABC", {"A", "C"}, {{2, 0, 0, 'B'}, {3, 0, 'C', 0}}},
        // The slot handed out (4) held nothing to move.
        {"a removed entry and a renamed one", "ABC", {"A", "D"}, {{2, 'B', 0, 'B'}, {3, 'C', 0, 0}}},
        // B removed, X and Y added, in three orders.
        {"added and removed at once", "ABCDEFG", {"A", "X", "C", "D", "Y", "E", "F", "G"}, {}},
        {"added and removed at once, moved", "ABCDEFG", {"X", "A", "C", "D", "E", "F", "G", "Y"}, {}},
        {"added and removed at once, rotated", "ABCDEFG", {"C", "D", "X", "E", "F", "G", "A", "Y"}, {}},
    };
    // Each case starts from a fresh data set, so no case sees another's rebuild.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        auto d = providers(c.letters);
        change_record(*d, list_of(c.names));
        expect_names_and_map(*d, c.names);
        for (std::size_t i = 0; i < c.names.size(); ++i) {
            // A name that is among the first letters is a kept provider whose data must follow it
            // to index i + 1. A new name such as "X" is not found in "ABCDEFG" and is skipped.
            if (c.letters.find(c.names[i]) != std::string::npos)
                expect_provider_data(*d, static_cast<int>(i + 1), c.names[i][0]);
        }
        for (const Slot &s : c.held) {
            SCOPED_TRACE(std::string("slot ") + std::to_string(s.slot));
            if (s.data != 0)
                expect_provider_data(*d, s.slot, s.data);
            if (s.left != 0) {
                // A slot still inside the list gets the new-slot balance of 20, and a slot past
                // the list's end gets 0. In "an entry removed", slot 3 lies beyond the two names,
                // so its balance is 0.
                const bool named = static_cast<std::size_t>(s.slot) <= c.names.size();
                EXPECT_EQ(provider_numbers(d->providers, s.slot).balance, named ? 20.0f : 0.0f);
                EXPECT_TRUE(provider_texts(d->providers, s.slot).server_ip.empty());
                EXPECT_EQ(provider_flags(d->providers, s.slot).credit, 0);
                // The tariff and call log keep the left provider's letter values. For 'C' (code
                // 67), that is a price of 6.7 and a call cost of 67.
                EXPECT_EQ(hour_price(d->tariff, s.slot, 1), s.left / 10.0f);
                EXPECT_EQ(call_cost(d->calls, s.slot, 5), s.left);
            }
            if (s.holiday != 0) {
                // '-' means the holiday was cleared; otherwise it is 46000 plus the letter's code,
                // as fill_provider wrote it.
                EXPECT_EQ(holiday(d->tariff, s.slot, 1), s.holiday == '-' ? 0 : 46000 + s.holiday);
            }
        }
    }
}

// A new slot gets balance 20 and a row 1 priced at 1 from 0:00:00 to 23:59:59, while the kept
// slot's 0.01 balance is not reset. A 60-character name is cut to its first 50.
TEST(ChangeRecord, DefaultsForNewSlotsAndLongNames)
{
    auto d = providers("A");
    provider_numbers(d->providers, 1).balance = 0.01f;
    const std::string long_name(60, 'x');
    change_record(*d, list_of({"A", long_name}));
    EXPECT_EQ(provider_texts(d->providers, 2).name.bytes(), long_name.substr(0, 50));
    EXPECT_EQ(provider_numbers(d->providers, 1).balance, 0.01f);
    EXPECT_EQ(provider_numbers(d->providers, 2).balance, 20.0f);
    EXPECT_EQ(hour_price(d->tariff, 2, 1), 1.0f);
    EXPECT_EQ(row_start(d->tariff, 2, 1), 0.0);
    EXPECT_EQ(row_end(d->tariff, 2, 1), encode_time({23, 59, 59, 0}));
}

TEST(ChangeRecord, TheHostsNameBlockIsRead)
{
    // Each name takes one length byte and 50 text bytes, so name i starts at i * 51. 459 bytes
    // hold nine such names.
    std::uint8_t block[459] = {};
    block[0] = 3;
    std::memcpy(block + 1, "abc", 3);
    block[51] = 255; // a length byte above 50 reads as 50
    std::memset(block + 52, 'z', 50);
    // Only the first two names are read, because the count comes from the first argument and not
    // from the block.
    const PhonebookList l = phonebook_list(2, block);
    EXPECT_EQ(l.count, 2);
    EXPECT_EQ(l.names[0], "abc");
    EXPECT_EQ(l.names[1], std::string(50, 'z'));
}

TEST(FileSets, TheFiveFilesAreOneCommit)
{
    // The files are written relative to the current directory, so the test moves into a temporary
    // folder. It restores the old directory before the checks.
    QTemporaryDir folder;
    const fs::path old_dir = fs::current_path();
    fs::current_path(folder.path().toStdString());
    std::vector<WriteStep> steps;
    observe_write_steps([&](WriteStep step, const fs::path &) {
        // FileSynced steps are left out, so the check covers only the folder syncs, the commit
        // record and the renames.
        if (step != WriteStep::FileSynced)
            steps.push_back(step);
    });
    const auto error = write_all_files(*make_data_set());
    // The observer is cleared before steps goes out of scope, since the lambda holds a reference
    // to it.
    observe_write_steps({});
    fs::current_path(old_dir);
    EXPECT_FALSE(error.has_value());
    using enum WriteStep;
    // The order is one folder sync, the commit record, one rename for each of the five files, then
    // a closing folder sync.
    EXPECT_EQ(steps, (std::vector<WriteStep>{FolderSynced, CommitRecorded, Renamed, Renamed, Renamed, Renamed,
                                             Renamed, FolderSynced}));
}
