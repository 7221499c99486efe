#pragma once

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "datastore/data_files.h"

// The five data files' bytes in a folder; a missing file is absent from the map.
inline std::map<std::string, std::string> data_file_bytes(const std::filesystem::path &folder)
{
    std::map<std::string, std::string> files;
    for (const char *name : datastore::kDataFileNames) {
        std::ifstream in(folder / name, std::ios::binary);
        if (in)
            files[name].assign(std::istreambuf_iterator<char>(in), {});
    }
    return files;
}

// Runs `write` in a child process killed (SIGKILL) right after its write step number `step`
// (from 0: a temporary synced, a folder synced, the commit recorded, a rename). Tells whether the
// kill landed; false when the write ended before that step.
inline bool killed_after_step(int step, const std::function<void()> &write)
{
    const pid_t child = ::fork();
    if (child < 0)
        return false;
    if (child == 0) {
        int seen = 0;
        datastore::observe_write_steps([&](datastore::WriteStep, const std::filesystem::path &) {
            if (seen++ == step)
                ::raise(SIGKILL);
        });
        write();
        ::_exit(0);
    }
    int status = 0;
    return ::waitpid(child, &status, 0) == child && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

// Kills `write` after each of its write steps in turn, each time over the data files as they
// were before, lets `start` do what the next start does, and expects the five files to hold either
// all their bytes from before or all the bytes the write meant (those of a run left to its end).
// `check` may look further at each state after a start.
inline void expect_each_kill_leaves_before_or_after(const std::filesystem::path &folder,
                                                    const std::function<void()> &write,
                                                    const std::function<void()> &start,
                                                    const std::function<void(int step)> &check = {})
{
    const auto before = data_file_bytes(folder);
    const auto put_back = [&] {
        for (const auto &entry : std::filesystem::directory_iterator(folder))
            std::filesystem::remove_all(entry.path());
        for (const auto &[name, bytes] : before)
            std::ofstream(folder / name, std::ios::binary) << bytes;
    };
    std::vector<std::map<std::string, std::string>> after_kills;
    int step = 0;
    for (;; ++step) {
        put_back();
        if (!killed_after_step(step, write))
            break;
        start();
        after_kills.push_back(data_file_bytes(folder));
        if (check)
            check(step);
    }
    const auto after = data_file_bytes(folder);
    ASSERT_NE(after, before) << "the write changed nothing to tell apart";
    ASSERT_GE(step, 4) << "too few steps to have killed a save of several files";
    for (std::size_t k = 0; k < after_kills.size(); ++k) {
        SCOPED_TRACE("killed after step " + std::to_string(k));
        const auto &got = after_kills[k];
        if (got == before || got == after)
            continue;
        for (const auto &[name, bytes] : got) {
            const auto b = before.find(name);
            const auto a = after.find(name);
            ADD_FAILURE() << name << (b != before.end() && b->second == bytes ? ": as before"
                                      : a != after.end() && a->second == bytes ? ": as meant"
                                                                               : ": neither");
        }
    }
    put_back();
}
