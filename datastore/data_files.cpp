#include "data_files.h"

#include <algorithm>
#include <map>
#include <string>
#include <utility>

#include <sys/stat.h>
#include <unistd.h>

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
    auto error = commit_files({file_write(data.settings), file_write(data.calls), file_write(data.providers),
                               file_write(data.tariff), file_write(data.adapters)},
                              folder);
    if (error)
        return {*error};
    return {};
}

namespace {

// ".NAME." followed by the six letters and digits that mkostemp puts in place of XXXXXX.
bool is_temporary_of(const std::string &entry, const std::string &name)
{
    const std::string prefix = "." + name + ".";
    if (entry.size() != prefix.size() + 6 || entry.compare(0, prefix.size(), prefix) != 0)
        return false;
    return std::all_of(entry.begin() + static_cast<std::ptrdiff_t>(prefix.size()), entry.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    });
}

// A write makes and renames its temporary within seconds; one untouched for longer is what a
// killed write left.
constexpr time_t kInFlightSeconds = 60;

// Whether the file at `path` may be taken as a temporary of ours: a regular file (a link or a
// folder of such a name is nobody's temporary). Outside the data folder the name is also another
// writer's (rsync's temporary, a write through another link to the same target): there only a
// file of this user that no write can still be making is ours.
bool may_remove(const std::filesystem::path &path, bool shared_folder)
{
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    return !shared_folder || (st.st_uid == ::geteuid() && st.st_mtime + kInFlightSeconds < ::time(nullptr));
}

// Removes what `is_temporary_of` one of `names` in `folder` and `may_remove` allows.
int remove_temporaries_in(const std::filesystem::path &folder, const std::vector<std::string> &names,
                          bool shared_folder)
{
    std::error_code ec;
    int removed = 0;
    for (const auto &entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string file = entry.path().filename().string();
        const bool ours = std::any_of(names.begin(), names.end(),
                                      [&](const std::string &name) { return is_temporary_of(file, name); });
        if (ours && may_remove(entry.path(), shared_folder) && std::filesystem::remove(entry.path(), ec))
            ++removed;
    }
    return removed;
}

} // namespace

int remove_leftover_temporaries(const std::filesystem::path &folder)
{
    const std::filesystem::path where = folder.empty() ? std::filesystem::path(".") : folder;
    // Each folder once, with the names whose temporaries it may hold. A write through a link
    // makes its temporary beside the target, named after the target.
    std::map<std::filesystem::path, std::vector<std::string>> names_in;
    for (const char *name : kDataFileNames) {
        names_in[where].emplace_back(name);
        const auto target = resolve_links(where / name);
        if (target && *target != where / name && target->has_parent_path())
            names_in[target->parent_path()].push_back(target->filename().string());
    }
    int removed = 0;
    for (const auto &[dir, names] : names_in)
        removed += remove_temporaries_in(dir, names, dir != where);
    return removed;
}

} // namespace datastore
