#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "adapter_stats_record.h"
#include "call_log_record.h"
#include "file_commit.h"
#include "provider_record.h"
#include "record_file.h"
#include "settings_record.h"
#include "tariff_record.h"
#include "tdatetime.h"

namespace datastore {

// The five data files. Bare names: every deliverable resolves them against the current
// directory at each operation, so the three agree on where the data lives.
template <class Record> struct RecordFile;
template <> struct RecordFile<ProviderRecord> { static constexpr const char *name = "Провайдер инфо.dat"; };
template <> struct RecordFile<TariffRecord> { static constexpr const char *name = "Тариф.dat"; };
template <> struct RecordFile<SettingsRecord> { static constexpr const char *name = "Настройки.ini"; };
template <> struct RecordFile<CallLogRecord> { static constexpr const char *name = "Соединения.dat"; };
template <> struct RecordFile<AdapterStatsRecord> { static constexpr const char *name = "Ethernet.dat"; };

// The five names, in the order the program reads them.
inline constexpr const char *kDataFileNames[] = {RecordFile<ProviderRecord>::name, RecordFile<TariffRecord>::name,
                                                 RecordFile<SettingsRecord>::name, RecordFile<CallLogRecord>::name,
                                                 RecordFile<AdapterStatsRecord>::name};

template <class Record>
std::filesystem::path record_path(const std::filesystem::path &folder = {})
{
    return folder / RecordFile<Record>::name;
}

// `folder` is empty in the deliverables (the current directory); tests name a folder of their own.
template <class Record>
ReadOutcome load_record(Record &rec, const std::filesystem::path &folder = {})
{
    return read_lenient(record_path<Record>(folder), &rec, sizeof rec);
}

template <class Record>
std::optional<FileError> load_record_strict(Record &rec, const std::filesystem::path &folder = {})
{
    return read_strict(record_path<Record>(folder), &rec, sizeof rec);
}

template <class Record>
std::optional<FileError> save_record(const Record &rec, const std::filesystem::path &folder = {})
{
    return write_durable(record_path<Record>(folder), &rec, sizeof rec);
}

template <class Record>
FileWrite file_write(const Record &rec)
{
    return {RecordFile<Record>::name, &rec, sizeof rec};
}

// All five records of a process. At 346 KB it belongs on the heap: use make_data_set().
struct DataSet {
    ProviderRecord providers;
    TariffRecord tariff;
    SettingsRecord settings;
    CallLogRecord calls;
    AdapterStatsRecord adapters;
};

std::unique_ptr<DataSet> make_data_set(); // all zero, as before the first start

// The program's start-up reading, in its order: providers, tariff, settings, call log, adapters.
// Returns the files that exist but could not be read.
std::vector<FileError> load_all(DataSet &data, const std::filesystem::path &folder = {});

// The exit save, as one commit (see commit_files): settings, call log, providers, tariff,
// adapters. Returns what failed; nothing is written then.
std::vector<FileError> save_all(const DataSet &data, const std::filesystem::path &folder = {});

// Removes the temporary files that writes of the five files left when the process was killed
// (".NAME.XXXXXX" beside them, and beside the target of a file that is a link, named after the
// target; nothing else) and returns how many. Beside a target in another folder, where other
// writers use the same names, only this user's files older than a minute go. Only for the
// program once it is the single instance: another running writer may be using them.
int remove_leftover_temporaries(const std::filesystem::path &folder = {});

} // namespace datastore
