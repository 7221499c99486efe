#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <QString>

#include "datastore/data_files.h"

// The first three parts of a dotted address ("a.b.c" of "a.b.c.d"), each only when a full stop
// follows it; a text without full stops gives "..". Two servers of one network share it.
QString network_key(const QString &address);
bool same_network(const QString &a, const QString &b);

// A phonebook entry name as the slots store it: Windows-1251, cut to 50 characters. Comparing in
// this form identifies also entries whose names are longer or hold other characters.
std::string stored_name(const QString &entry);

// Whether a slot holds the name exactly: at most 50 characters, all of them in Windows-1251.
// Another name would no longer match its entry, and its provider could not be recognised.
bool fits_a_slot(const QString &name);

// What the user is told of a connection no slot belongs to: that it is watched but not priced,
// why, and what to do about it.
QString no_slot_notice(const QString &entry, int provider_count, const std::vector<QString> &phonebook);

// The slot whose name is the entry's (the highest when several are); 0 when none, and for a name
// no slot can hold.
int slot_of_name(const datastore::ProviderRecord &providers, const QString &entry);

// The names table handed to the libraries: the first nine entries, 51 bytes each; the slots
// without an entry, or whose entry's name no slot can hold, hold `empty`: two such names would
// otherwise share one slot, its balance and its calls.
std::array<std::uint8_t, 459> names_table(const std::vector<QString> &entries, std::string_view empty = {});

// How many entries the slots can hold: the count compared with `provider_count`.
inline int slot_count(std::size_t entries)
{
    return entries > static_cast<std::size_t>(datastore::kSlots) ? datastore::kSlots : static_cast<int>(entries);
}
