#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QString>

namespace datastore {

// A failed file operation: the file's name and the system's reason, ready to show the user.
struct FileError {
    std::string file;
    std::string reason;

    QString text() const { return QString::fromStdString(file + ": " + reason); }
};

// The error of a system call on `file`, from its errno.
FileError file_error(const std::filesystem::path &file, int err);

enum class ReadStatus {
    Read,    // the whole record came from the file (a longer file is read up to the record's size)
    Short,   // the file held fewer bytes: only the leading bytes were filled
    Missing, // no such file: the record is unchanged (the first start)
    Failed,  // the file exists but could not be read, or a link leads into a missing folder;
             // bytes read before a failure were kept
};

struct ReadOutcome {
    ReadStatus status;
    std::size_t bytes;               // how many leading bytes of the record were filled
    std::optional<FileError> error;  // for Failed
};

// The program's reading: never an error for the caller to handle, and a missing or short file
// leaves the rest of the record as it was.
ReadOutcome read_lenient(const std::filesystem::path &file, void *record, std::size_t size);

// The libraries' reading: anything but a file of at least the record's size is an error.
std::optional<FileError> read_strict(const std::filesystem::path &file, void *record, std::size_t size);

// Writes the record as the file's whole content so that a crash or power loss at any moment
// leaves either the old file or the new one: a temporary file beside it, flushed to disk, then
// renamed over it, and the folder synced so that the rename lasts too. A new file is readable by
// its owner only (it holds passwords); a replaced file keeps its permissions. On failure the old
// file is untouched, except when only the folder could not be synced: the new content is then in
// place but may not survive a power cut.
// A link at the name is followed, and its target written (the data files), or replaced by the
// new file (a saved report, which must never write through a link it did not make).
enum class AtALink { Follow, Replace };
std::optional<FileError> write_durable(const std::filesystem::path &file, const void *bytes, std::size_t size,
                                       AtALink at_a_link = AtALink::Follow);

// A durable write in steps, for writes of several files: the bytes in a new temporary
// ".NAME.XXXXXX" beside the file the name stands for (links followed), left open and unsynced;
// then synced; then renamed over `target`. Nothing at the name changes before the rename. Syncing
// all temporaries after all are written lets one journal commit carry them all.
struct StagedWrite {
    std::filesystem::path target;
    std::filesystem::path temporary;
    int fd = -1; // open until synced or dropped
};
std::optional<FileError> stage_write(const std::filesystem::path &file, const void *bytes, std::size_t size,
                                     StagedWrite &staged);
std::optional<FileError> sync_staged_write(StagedWrite &staged, const std::filesystem::path &file);
// Closes and removes the temporary: the write is abandoned.
void drop_staged_write(StagedWrite &staged);
// The temporary renamed into place (not yet synced).
std::optional<FileError> finish_staged_write(const StagedWrite &staged, const std::filesystem::path &file);

// Makes the renames and new names in a folder last. Some file systems cannot sync a folder at all
// (EINVAL): there is nothing more to make durable there.
std::optional<FileError> sync_folder(const std::filesystem::path &folder);

// For tests: each step of a durable write as it is taken, with the file or folder it touched.
enum class WriteStep { FileSynced, CommitRecorded, Renamed, FolderSynced };
using WriteStepObserver = std::function<void(WriteStep, const std::filesystem::path &)>;
void observe_write_steps(WriteStepObserver observer); // an empty one stops observing
// For the writers of this library: tells the observer of a step.
void note_write_step(WriteStep step, const std::filesystem::path &path);

// The file a name stands for once symbolic links are followed, also to a target that does not
// exist yet: where a write through the name puts its file and its temporary. Nothing for a link
// that cannot be read or a loop.
std::optional<std::filesystem::path> resolve_links(const std::filesystem::path &file);

// Whether a file can be made in `folder` (empty: the current directory), by making one that
// leaves no trace. The error names the folder.
std::optional<FileError> check_writable_folder(const std::filesystem::path &folder);

} // namespace datastore
