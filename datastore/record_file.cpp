#include "record_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace datastore {
namespace {

// Reads up to `size` bytes; stops early only at the end of the file or on an error.
std::size_t read_fully(int fd, char *out, std::size_t size, int &err)
{
    std::size_t done = 0;
    err = 0;
    while (done < size) {
        const ssize_t n = ::read(fd, out + done, size - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
        } else if (n == 0) {
            break;
        } else if (errno != EINTR) {
            err = errno;
            break;
        }
    }
    return done;
}

bool write_fully(int fd, const char *data, std::size_t size)
{
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n > 0)
            done += static_cast<std::size_t>(n);
        else if (n < 0 && errno != EINTR)
            return false;
    }
    return true;
}

class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;
    Fd(Fd &&other) noexcept : fd_(other.release()) {}
    int get() const { return fd_; }
    int release()
    {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }

private:
    int fd_;
};

// Opens a file for reading without waiting: a pipe nobody writes to reads as empty, a device as
// what it has now. Its kind is asked only of a read that did not give a whole record (the common
// case pays no extra system call); a folder, a pipe or a device is then told as "not a regular
// file". `err` is 0 for that.
Fd open_for_reading(const std::filesystem::path &file, int &err)
{
    Fd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    err = fd.get() < 0 ? errno : 0;
    return fd;
}

// After a read: whether it fell short of a record in what is no regular file. Nothing such a
// file gave stays in the record.
bool not_regular(int fd, int err, std::size_t got, std::size_t size, void *record)
{
    if (err == 0 && got == size)
        return false;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode))
        return false;
    std::memset(record, 0, got);
    return true;
}

FileError open_error(const std::filesystem::path &file, int err)
{
    return err != 0 ? file_error(file, err) : FileError{file.string(), "not a regular file"};
}

WriteStepObserver &step_observer()
{
    static WriteStepObserver observer;
    return observer;
}

void observe(WriteStep step, const std::filesystem::path &path)
{
    if (step_observer())
        step_observer()(step, path);
}

// The file a name stands for: a symbolic link is followed to its target, also to one that does
// not exist yet, so data kept elsewhere through links stays there.
std::optional<std::filesystem::path> follow_links(const std::filesystem::path &file, int &err)
{
    std::filesystem::path at = file;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return at;
        std::error_code ec;
        const std::filesystem::path target = std::filesystem::read_symlink(at, ec);
        if (ec) {
            err = ec.value();
            return std::nullopt;
        }
        at = target.is_absolute() ? target : at.parent_path() / target;
    }
    err = ELOOP;
    return std::nullopt;
}

// A missing file behind a link is a first start only when its folder is there: a link into a
// folder that is gone (an unmounted disk, a moved folder) holds data that cannot be reached now,
// and a write there fails anyway.
std::optional<FileError> missing_link_folder(const std::filesystem::path &file)
{
    int err = 0;
    const auto target = follow_links(file, err);
    if (!target || *target == file || !target->has_parent_path())
        return std::nullopt;
    struct stat st {};
    if (::stat(target->parent_path().c_str(), &st) == 0 && S_ISDIR(st.st_mode))
        return std::nullopt;
    return FileError{file.string(), "the link leads into " + target->parent_path().string() +
                                        ", a folder that does not exist"};
}

} // namespace

ReadOutcome read_lenient(const std::filesystem::path &file, void *record, std::size_t size)
{
    int err = 0;
    Fd fd = open_for_reading(file, err);
    if (fd.get() < 0) {
        if (err != ENOENT)
            return {ReadStatus::Failed, 0, open_error(file, err)};
        if (auto error = missing_link_folder(file))
            return {ReadStatus::Failed, 0, error};
        return {ReadStatus::Missing, 0, std::nullopt};
    }
    const std::size_t got = read_fully(fd.get(), static_cast<char *>(record), size, err);
    if (not_regular(fd.get(), err, got, size, record))
        return {ReadStatus::Failed, 0, open_error(file, 0)};
    if (err != 0)
        return {ReadStatus::Failed, got, file_error(file, err)};
    return {got == size ? ReadStatus::Read : ReadStatus::Short, got, std::nullopt};
}

std::optional<FileError> read_strict(const std::filesystem::path &file, void *record, std::size_t size)
{
    int err = 0;
    Fd fd = open_for_reading(file, err);
    if (fd.get() < 0)
        return open_error(file, err);
    const std::size_t got = read_fully(fd.get(), static_cast<char *>(record), size, err);
    if (not_regular(fd.get(), err, got, size, record))
        return open_error(file, 0);
    if (err != 0)
        return file_error(file, err);
    if (got < size) {
        return FileError{file.string(), "the file ends after " + std::to_string(got) + " of " +
                                            std::to_string(size) + " bytes"};
    }
    return std::nullopt;
}

namespace {

std::optional<FileError> stage_at(const std::filesystem::path &file, const std::filesystem::path &target,
                                  const void *bytes, std::size_t size, StagedWrite &staged)
{
    const std::filesystem::path folder =
        target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    std::string temp = (folder / ("." + target.filename().string() + ".XXXXXX")).string();

    mode_t mode = S_IRUSR | S_IWUSR;
    struct stat old {};
    if (::lstat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode))
        mode = old.st_mode & 07777;

    Fd fd(::mkostemp(temp.data(), O_CLOEXEC));
    if (fd.get() < 0)
        return file_error(file, errno);
    if (::fchmod(fd.get(), mode) != 0 || !write_fully(fd.get(), static_cast<const char *>(bytes), size)) {
        const int err = errno;
        ::unlink(temp.c_str());
        return file_error(file, err);
    }
    staged = {target, temp, fd.release()};
    return std::nullopt;
}

std::filesystem::path folder_of(const std::filesystem::path &file)
{
    return file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
}

} // namespace

std::optional<FileError> stage_write(const std::filesystem::path &file, const void *bytes, std::size_t size,
                                     StagedWrite &staged)
{
    int err = 0;
    const auto target = follow_links(file, err);
    if (!target)
        return file_error(file, err);
    return stage_at(file, *target, bytes, size, staged);
}

std::optional<FileError> sync_staged_write(StagedWrite &staged, const std::filesystem::path &file)
{
    int err = ::fsync(staged.fd) != 0 ? errno : 0;
    if (::close(std::exchange(staged.fd, -1)) != 0 && err == 0)
        err = errno;
    if (err != 0)
        return file_error(file, err);
    observe(WriteStep::FileSynced, staged.temporary);
    return std::nullopt;
}

void drop_staged_write(StagedWrite &staged)
{
    if (staged.fd >= 0)
        ::close(std::exchange(staged.fd, -1));
    ::unlink(staged.temporary.c_str());
}

std::optional<FileError> finish_staged_write(const StagedWrite &staged, const std::filesystem::path &file)
{
    if (::rename(staged.temporary.c_str(), staged.target.c_str()) != 0)
        return file_error(file, errno);
    observe(WriteStep::Renamed, staged.target);
    return std::nullopt;
}

std::optional<FileError> write_durable(const std::filesystem::path &file, const void *bytes, std::size_t size,
                                       AtALink at_a_link)
{
    int err = 0;
    const auto target = at_a_link == AtALink::Follow ? follow_links(file, err) : file;
    if (!target)
        return file_error(file, err);
    StagedWrite staged;
    if (auto error = stage_at(file, *target, bytes, size, staged))
        return error;
    std::optional<FileError> error = sync_staged_write(staged, file);
    if (!error)
        error = finish_staged_write(staged, file);
    if (error) {
        drop_staged_write(staged);
        return error;
    }
    return sync_folder(folder_of(*target));
}

std::optional<FileError> sync_folder(const std::filesystem::path &folder)
{
    Fd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() < 0)
        return file_error(folder, errno);
    if (::fsync(fd.get()) != 0 && errno != EINVAL)
        return file_error(folder, errno);
    observe(WriteStep::FolderSynced, folder);
    return std::nullopt;
}

void note_write_step(WriteStep step, const std::filesystem::path &path)
{
    observe(step, path);
}

FileError file_error(const std::filesystem::path &file, int err)
{
    return {file.string(), std::system_category().message(err)};
}

void observe_write_steps(WriteStepObserver observer)
{
    step_observer() = std::move(observer);
}

std::optional<std::filesystem::path> resolve_links(const std::filesystem::path &file)
{
    int err = 0;
    return follow_links(file, err);
}

std::optional<FileError> check_writable_folder(const std::filesystem::path &folder)
{
    const std::filesystem::path where = folder.empty() ? std::filesystem::current_path() : folder;
    // An unnamed file vanishes with its descriptor, even if the process dies now.
    int fd = ::open(where.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR)) {
        std::string name = (where / ".velmora-write-check.XXXXXX").string();
        fd = ::mkostemp(name.data(), O_CLOEXEC);
        if (fd >= 0)
            ::unlink(name.c_str());
    }
    if (fd < 0)
        return file_error(where, errno);
    ::close(fd);
    return std::nullopt;
}

} // namespace datastore
