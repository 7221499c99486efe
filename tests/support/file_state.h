#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include <sys/stat.h>

// A file as it stands: the inode under its name and its bytes. Every write replaces a data file
// by renaming a new one over it, so a write shows as another inode even when it wrote the same
// bytes; a modification time need not show it (a coarse clock gives two writes the same).
struct FileState {
    ino_t inode = 0;
    std::string bytes;
    bool operator==(const FileState &) const = default;
};

inline FileState file_state(const std::filesystem::path &file)
{
    FileState state;
    struct stat st {};
    if (::stat(file.c_str(), &st) == 0)
        state.inode = st.st_ino;
    std::ifstream in(file, std::ios::binary);
    state.bytes.assign(std::istreambuf_iterator<char>(in), {});
    return state;
}

inline void PrintTo(const FileState &state, std::ostream *os)
{
    *os << "inode " << state.inode << ", " << state.bytes.size() << " bytes";
}

// Every file of a folder with its bytes, to see that a run changed nothing.
inline std::map<std::string, std::string> folder_bytes(const std::filesystem::path &folder)
{
    std::map<std::string, std::string> files;
    for (const auto &entry : std::filesystem::directory_iterator(folder)) {
        std::ifstream in(entry.path(), std::ios::binary);
        files[entry.path().filename().string()].assign(std::istreambuf_iterator<char>(in), {});
    }
    return files;
}

// Names the first byte that differs rather than printing whole records.
inline void expect_same_files(const std::map<std::string, std::string> &now,
                              const std::map<std::string, std::string> &before)
{
    for (const auto &[name, bytes] : before) {
        const auto it = now.find(name);
        ASSERT_NE(it, now.end()) << name;
        const auto diff = std::mismatch(bytes.begin(), bytes.end(), it->second.begin(), it->second.end());
        EXPECT_TRUE(diff.first == bytes.end() && diff.second == it->second.end())
            << name << " differs from byte " << (diff.first - bytes.begin());
    }
    EXPECT_EQ(now.size(), before.size()) << "no file more, no file less";
}
