#include "data_files.h"

#include <algorithm>

namespace datastore {

std::unique_ptr<DataSet> make_data_set()
{
    return std::make_unique<DataSet>(); // value-initialised: every byte zero
}

std::vector<FileError> load_all(DataSet &data, const std::filesystem::path &folder)
{
    std::vector<FileError> errors;
    auto load = [&](auto &rec) {
        if (auto outcome = load_record(rec, folder); outcome.error)
            errors.push_back(*outcome.error);
    };
    load(data.providers);
    load(data.tariff);
    load(data.settings);
    load(data.calls);
    load(data.adapters);
    return errors;
}

std::vector<FileError> save_all(const DataSet &data, const std::filesystem::path &folder)
{
    std::vector<FileError> errors;
    auto save = [&](const auto &rec) {
        if (auto error = save_record(rec, folder))
            errors.push_back(*error);
    };
    save(data.settings);
    save(data.calls);
    save(data.providers);
    save(data.tariff);
    save(data.adapters);
    return errors;
}

namespace {

// ".NAME." followed by the six letters and digits that mkostemp puts in place of XXXXXX.
bool is_temporary_of(const std::string &entry, const char *name)
{
    const std::string prefix = std::string(".") + name + ".";
    if (entry.size() != prefix.size() + 6 || entry.compare(0, prefix.size(), prefix) != 0)
        return false;
    return std::all_of(entry.begin() + static_cast<std::ptrdiff_t>(prefix.size()), entry.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    });
}

} // namespace

int remove_leftover_temporaries(const std::filesystem::path &folder)
{
    const char *names[] = {RecordFile<ProviderRecord>::name, RecordFile<TariffRecord>::name,
                           RecordFile<SettingsRecord>::name, RecordFile<CallLogRecord>::name,
                           RecordFile<AdapterStatsRecord>::name};
    std::error_code ec;
    const std::filesystem::path where = folder.empty() ? std::filesystem::path(".") : folder;
    int removed = 0;
    for (const auto &entry : std::filesystem::directory_iterator(where, ec)) {
        const std::string file = entry.path().filename().string();
        const bool ours = std::any_of(std::begin(names), std::end(names),
                                      [&](const char *name) { return is_temporary_of(file, name); });
        // A link or a folder of that name is nobody's temporary file.
        if (ours && entry.is_regular_file(ec) && !entry.is_symlink(ec) && std::filesystem::remove(entry.path(), ec))
            ++removed;
    }
    return removed;
}

} // namespace datastore
