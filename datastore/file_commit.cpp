#include "file_commit.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace datastore {
namespace {

namespace fs = std::filesystem;

constexpr const char *kHeader = "velmora-commit 1";

// FNV-1a over 64-bit words: enough to tell a whole temporary from one a power cut left half
// written, and eight times quicker than byte by byte over the 346 KB of an exit save.
std::uint64_t checksum(const void *bytes, std::size_t size)
{
    std::uint64_t h = 14695981039346656037ull ^ size;
    const auto *p = static_cast<const unsigned char *>(bytes);
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, p + i, 8);
        h = (h ^ word) * 1099511628211ull;
        h ^= h >> 29;
    }
    for (; i < size; ++i)
        h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

std::string hex(std::uint64_t value)
{
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

fs::path folder_or_here(const fs::path &folder)
{
    return folder.empty() ? fs::path(".") : folder;
}

fs::path parent_of(const fs::path &file)
{
    return file.has_parent_path() ? file.parent_path() : fs::path(".");
}

// What makes two paths one file: the same inode, or for a file not made yet the same place.
struct Identity {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    fs::path place;

    bool operator==(const Identity &o) const
    {
        return exists == o.exists && (exists ? device == o.device && inode == o.inode : place == o.place);
    }
};

Identity identity_of(const fs::path &target)
{
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0)
        return {true, st.st_dev, st.st_ino, {}};
    std::error_code ec;
    return {false, 0, 0, fs::absolute(target, ec).lexically_normal()};
}

// The folders in `paths`' parents, each once however it is spelt, other than `except`.
std::vector<fs::path> distinct_folders(const std::vector<fs::path> &files, const fs::path &except)
{
    std::vector<Identity> seen{identity_of(except)};
    std::vector<fs::path> folders;
    for (const auto &file : files) {
        const fs::path folder = parent_of(file);
        const Identity id = identity_of(folder);
        if (std::find(seen.begin(), seen.end(), id) == seen.end()) {
            seen.push_back(id);
            folders.push_back(folder);
        }
    }
    return folders;
}

// One line of the record: what a temporary must hold and where it stands.
struct Entry {
    std::size_t size = 0;
    std::uint64_t sum = 0;
    std::string suffix; // the six characters mkostemp chose
    std::string name;   // the data file's bare name
};

std::string record_text(const std::vector<Entry> &entries)
{
    std::string text = std::string(kHeader) + "\n";
    for (const Entry &e : entries)
        text += std::to_string(e.size) + " " + hex(e.sum) + " " + e.suffix + " " + e.name + "\n";
    return text + "end " + hex(checksum(text.data(), text.size())) + "\n";
}

bool is_bare_name(const std::string &name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

bool is_suffix(const std::string &s)
{
    return s.size() == 6 && std::all_of(s.begin(), s.end(), [](char c) {
               return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
           });
}

// The entries of a whole record; nothing for one cut short or not ours. A record names only bare
// names and mkostemp suffixes, so a forged one cannot move files outside the data files' places.
std::optional<std::vector<Entry>> parse_record(const std::string &text)
{
    const std::size_t end = text.rfind("end ");
    if (end == std::string::npos || text.compare(0, std::string(kHeader).size() + 1, std::string(kHeader) + "\n") != 0)
        return std::nullopt;
    if (text.substr(end) != "end " + hex(checksum(text.data(), end)) + "\n")
        return std::nullopt;
    std::vector<Entry> entries;
    std::istringstream lines(text.substr(0, end));
    std::string line;
    std::getline(lines, line); // the header
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        Entry e;
        std::string sum;
        if (!(fields >> e.size >> sum >> e.suffix) || fields.get() != ' ')
            return std::nullopt;
        std::getline(fields, e.name);
        e.sum = std::strtoull(sum.c_str(), nullptr, 16);
        if (!is_bare_name(e.name) || !is_suffix(e.suffix))
            return std::nullopt;
        entries.push_back(e);
    }
    return entries;
}

// The record is the text of a symbolic link: made whole in one step, and lasting with its folder's
// sync, where a file would need a sync of its own first.
std::optional<FileError> write_record(const fs::path &record, const std::string &text)
{
    if (::symlink(text.c_str(), record.c_str()) != 0)
        return file_error(record, errno);
    return std::nullopt;
}

// The record's text; nothing with `err` ENOENT when there is none. Anything but a link there is
// no record of ours: its text reads empty, which is no commit.
std::optional<std::string> read_record(const fs::path &record, int &err)
{
    struct stat st {};
    if (::lstat(record.c_str(), &st) != 0) {
        err = errno;
        return std::nullopt;
    }
    if (!S_ISLNK(st.st_mode))
        return std::string();
    std::string text(static_cast<std::size_t>(st.st_size) + 1, '\0');
    const ssize_t n = ::readlink(record.c_str(), text.data(), text.size());
    if (n < 0) {
        err = errno;
        return std::nullopt;
    }
    text.resize(static_cast<std::size_t>(n));
    return text;
}

std::optional<std::string> read_small_file(const fs::path &file, int &err)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        err = errno != 0 ? errno : EIO;
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Whether the temporary holds exactly the bytes the record names.
bool whole(const fs::path &temporary, const Entry &e)
{
    struct stat st {};
    if (::lstat(temporary.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || static_cast<std::size_t>(st.st_size) != e.size)
        return false;
    int err = 0;
    const auto bytes = read_small_file(temporary, err);
    return bytes && bytes->size() == e.size && checksum(bytes->data(), bytes->size()) == e.sum;
}

fs::path temporary_of(const fs::path &target, const std::string &suffix)
{
    return parent_of(target) / ("." + target.filename().string() + "." + suffix);
}

} // namespace

std::optional<FileError> commit_files(const std::vector<FileWrite> &files, const fs::path &folder)
{
    if (files.size() == 1)
        return write_durable(folder / files.front().name, files.front().bytes, files.front().size);
    if (files.empty())
        return std::nullopt;
    if (auto error = finish_interrupted_commit(folder))
        return error;

    std::vector<Identity> identities;
    for (const FileWrite &f : files) {
        const auto target = resolve_links(folder / f.name);
        if (!target)
            return FileError{(folder / f.name).string(), "the link cannot be followed"};
        // A rename over a folder or a device would fail past the commit point: refused before.
        struct stat st {};
        if (::lstat(target->c_str(), &st) == 0 && !S_ISREG(st.st_mode))
            return FileError{(folder / f.name).string(), "not a regular file"};
        const Identity id = identity_of(*target);
        const auto same = std::find(identities.begin(), identities.end(), id);
        if (same != identities.end()) {
            const std::string other = files[static_cast<std::size_t>(same - identities.begin())].name;
            return FileError{(folder / f.name).string(), "the same file as \"" + other + "\""};
        }
        identities.push_back(id);
    }

    std::vector<StagedWrite> staged;
    const auto drop = [&] {
        for (StagedWrite &s : staged)
            drop_staged_write(s);
    };
    std::vector<Entry> entries;
    for (const FileWrite &f : files) {
        StagedWrite s;
        if (auto error = stage_write(folder / f.name, f.bytes, f.size, s)) {
            drop();
            return error;
        }
        staged.push_back(s);
        const std::string temp = s.temporary.filename().string();
        entries.push_back({f.size, checksum(f.bytes, f.size), temp.substr(temp.size() - 6), f.name});
    }
    for (std::size_t i = 0; i < staged.size(); ++i) {
        if (auto error = sync_staged_write(staged[i], folder / files[i].name)) {
            drop();
            return error;
        }
    }

    // The temporaries' names must last before the record that names them; in this folder the one
    // sync after the record does both.
    const fs::path here = folder_or_here(folder);
    std::vector<fs::path> targets;
    for (const StagedWrite &s : staged)
        targets.push_back(s.target);
    for (const fs::path &other : distinct_folders(targets, here)) {
        if (auto error = sync_folder(other)) {
            drop();
            return error;
        }
    }
    const fs::path record = here / kCommitRecordName;
    std::optional<FileError> error = write_record(record, record_text(entries));
    if (!error)
        error = sync_folder(here);
    if (error) {
        ::unlink(record.c_str());
        drop();
        return error;
    }
    note_write_step(WriteStep::CommitRecorded, record);

    // Committed: every rename is tried, and one that fails is left to the next start.
    std::optional<FileError> first;
    for (std::size_t i = 0; i < staged.size(); ++i) {
        if (auto failed = finish_staged_write(staged[i], folder / files[i].name); failed && !first)
            first = failed;
    }
    if (first)
        return first;
    if (auto failed = sync_folder(here))
        return failed;
    for (const fs::path &other : distinct_folders(targets, here)) {
        if (auto failed = sync_folder(other))
            return failed;
    }
    // Left behind by a kill now, the record names only temporaries that are gone: harmless.
    ::unlink(record.c_str());
    return std::nullopt;
}

std::optional<FileError> finish_interrupted_commit(const fs::path &folder)
{
    const fs::path here = folder_or_here(folder);
    const fs::path record = here / kCommitRecordName;
    int err = 0;
    const auto text = read_record(record, err);
    if (!text) {
        if (err == ENOENT)
            return std::nullopt;
        return file_error(record, err);
    }
    const auto entries = parse_record(*text);
    if (!entries) {
        // Cut short before the commit point: its temporaries are leftovers like any other.
        ::unlink(record.c_str());
        return sync_folder(here);
    }

    std::vector<fs::path> targets, temporaries;
    std::vector<bool> present;
    bool complete = true;
    for (const Entry &e : *entries) {
        const auto target = resolve_links(here / e.name);
        if (!target)
            return FileError{(here / e.name).string(), "the link cannot be followed"};
        targets.push_back(*target);
        temporaries.push_back(temporary_of(*target, e.suffix));
        struct stat st {};
        // A temporary that is gone was renamed before the interruption.
        present.push_back(::lstat(temporaries.back().c_str(), &st) == 0);
        complete = complete && (!present.back() || whole(temporaries.back(), e));
    }
    for (std::size_t i = 0; i < entries->size(); ++i) {
        if (!present[i])
            continue;
        if (!complete) {
            ::unlink(temporaries[i].c_str());
        } else if (::rename(temporaries[i].c_str(), targets[i].c_str()) != 0) {
            return file_error(here / (*entries)[i].name, errno);
        } else {
            note_write_step(WriteStep::Renamed, targets[i]);
        }
    }
    for (const fs::path &other : distinct_folders(targets, here)) {
        if (auto error = sync_folder(other))
            return error;
    }
    if (auto error = sync_folder(here))
        return error;
    ::unlink(record.c_str());
    return sync_folder(here);
}

std::vector<std::vector<std::string>> names_of_one_file(const std::vector<std::string> &names, const fs::path &folder)
{
    std::vector<std::pair<Identity, std::vector<std::string>>> groups;
    for (const std::string &name : names) {
        const auto target = resolve_links(folder / name);
        if (!target)
            continue;
        const Identity id = identity_of(*target);
        const auto group = std::find_if(groups.begin(), groups.end(), [&](const auto &g) { return g.first == id; });
        if (group == groups.end())
            groups.push_back({id, {name}});
        else
            group->second.push_back(name);
    }
    std::vector<std::vector<std::string>> shared;
    for (auto &[id, members] : groups) {
        if (members.size() > 1)
            shared.push_back(std::move(members));
    }
    return shared;
}

} // namespace datastore
