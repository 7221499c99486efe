#pragma once

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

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
