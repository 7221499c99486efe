#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "record_file.h"

namespace datastore {

// One file of a commit: its bare name in the data folder and its whole new content.
struct FileWrite {
    std::string name;
    const void *bytes;
    std::size_t size;
};

// Writes several files of `folder` (empty: the current directory) as one: after a kill or a
// power cut at any moment, and the next finish_interrupted_commit, either every file holds its
// old bytes or every file its new ones.
//
// How: every new content goes to a synced temporary beside the file its name stands for (links
// are followed, as a single write follows them); the folders of temporaries outside `folder` are
// synced; then a commit record naming each temporary with its size and checksum is made in
// `folder` (the text of a symbolic link, made whole in one step) and the folder synced. That
// record is the commit point: before it is on disk nothing at any name has changed. After it
// the temporaries are renamed over their files, the folders synced, and the record removed.
// A commit record found later (a kill after the commit point) is finished by renaming the
// temporaries still there; a temporary already renamed is simply gone.
//
// A single file is written as write_durable writes it, without a record. Two names that stand for
// one file are refused before anything is written. On a failure before the commit point the
// temporaries are removed and nothing has changed; a failure to rename after it leaves the record
// for the next start to finish.
std::optional<FileError> commit_files(const std::vector<FileWrite> &files, const std::filesystem::path &folder = {});

// Finishes the commit that a kill or a power cut interrupted in `folder`, if any: a whole record
// whose temporaries are whole is carried through; a record cut short, or one naming a damaged
// temporary, is dropped with its temporaries. Cheap when there is none (one failed open). For the
// start of the program and of each library entry that reads the files.
std::optional<FileError> finish_interrupted_commit(const std::filesystem::path &folder = {});

// The commit record's name in the data folder.
inline constexpr const char *kCommitRecordName = ".velmora-commit";

// The groups of `names` (bare names in `folder`) that stand for one file, through links or hard
// links: writing one of them would overwrite another. Each group holds two names or more.
std::vector<std::vector<std::string>> names_of_one_file(const std::vector<std::string> &names,
                                                        const std::filesystem::path &folder = {});

} // namespace datastore
