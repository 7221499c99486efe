/*
 * Tests how records are read from and written to their files in a temporary folder. It covers
 * lenient and strict reads of short, long, missing and non-regular files, and writes that replace
 * a file while keeping or setting its permissions. It also covers failed writes that leave the old
 * file, symbolic links followed to their targets, the cleanup of leftover temporaries, and the
 * order of renames and folder syncs in a multi-file save. The RecordFiles fixture gives each test
 * a new QTemporaryDir plus helpers to write, read and list files, and WriteSteps adds a hook on
 * the writer's step observer that is set in SetUp and cleared in TearDown. Checks that need
 * another user run in a child process, and the rest of such a test is skipped when not running as
 * root.
 */
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>

#include <QDir>
#include <QTemporaryDir>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "datastore/data_files.h"
#include "support/child.h"

using namespace datastore;
namespace fs = std::filesystem;

namespace {

class RecordFiles : public ::testing::Test {
protected:
    // Removed with its contents when the fixture is destroyed, so every test starts from an empty
    // data folder.
    QTemporaryDir temp_;
    fs::path dir() const { return fs::path(temp_.path().toStdString()); }

    void write_bytes(const fs::path &file, std::size_t size, char fill)
    {
        // Creates or truncates the file and fills it with size copies of fill; the temporary
        // stream is flushed and closed at the end of the statement.
        std::ofstream(file, std::ios::binary) << std::string(size, fill);
    }
    std::string read_bytes(const fs::path &file)
    {
        std::ifstream in(file, std::ios::binary);
        // Reads the whole file as bytes; a missing file gives an empty string.
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // A file as a kill long ago left it: older than any write still in flight.
    void write_old(const fs::path &file)
    {
        write_bytes(file, 10, 'o');
        fs::last_write_time(file, fs::file_time_type::clock::now() - std::chrono::hours(1));
    }
    std::vector<std::string> entries()
    {
        std::vector<std::string> names;
        for (const auto &e : fs::directory_iterator(dir()))
            names.push_back(e.path().filename().string());
        // Sorted so that comparisons with expected lists do not depend on the order of directory
        // iteration.
        std::sort(names.begin(), names.end());
        return names;
    }
};

// Owner given to the temporary of another user in the cleanup test; the chown to it succeeds only
// as root.
constexpr uid_t kNobody = 65534;

SettingsRecord settings_filled_with(std::uint8_t byte)
{
    SettingsRecord rec;
    // Sets every byte, so a test can tell the bytes a read overwrote from the bytes it left alone.
    std::memset(&rec, byte, sizeof rec);
    return rec;
}

} // namespace

TEST_F(RecordFiles, LenientReadingOfShortLongMissingAndUnreadableFiles)
{
    const fs::path file = record_path<SettingsRecord>(dir());
    const struct {
        const char *what;
        int file_size; // -1: no file, -2: a folder stands at the name
        ReadStatus status;
        std::size_t bytes_from_file;
    } cases[] = {
        {"exact", 60, ReadStatus::Read, 60},    {"short", 56, ReadStatus::Short, 56},
        {"longer", 100, ReadStatus::Read, 60},  {"empty", 0, ReadStatus::Short, 0},
        {"missing", -1, ReadStatus::Missing, 0}, {"folder", -2, ReadStatus::Failed, 0},
    };
    // Each case first removes whatever stands at the name, including the folder left by an earlier
    // case. Sizes are against the 60-byte settings record: 56 bytes give Short with 56 read, and
    // 100 bytes give Read with only 60 taken.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(file);
        if (c.file_size >= 0)
            write_bytes(file, static_cast<std::size_t>(c.file_size), '\x07');
        else if (c.file_size == -2)
            fs::create_directory(file);

        // Prefilled with 0x55, so the loop below shows that exactly the first bytes_from_file
        // bytes came from the file (0x07) and the rest stayed untouched.
        SettingsRecord rec = settings_filled_with(0x55);
        const ReadOutcome outcome = load_record(rec, dir());
        EXPECT_EQ(outcome.status, c.status);
        EXPECT_EQ(outcome.bytes, c.bytes_from_file);
        // Only a Failed read carries an error; Short and Missing are outcomes, not errors, in the
        // lenient read.
        EXPECT_EQ(outcome.error.has_value(), c.status == ReadStatus::Failed);
        const auto *bytes = reinterpret_cast<const unsigned char *>(&rec);
        for (std::size_t i = 0; i < sizeof rec; ++i)
            ASSERT_EQ(bytes[i], i < c.bytes_from_file ? 0x07 : 0x55) << "byte " << i;
    }
}

TEST_F(RecordFiles, StrictReadingFailsOnAnythingButAWholeRecord)
{
    const fs::path file = record_path<SettingsRecord>(dir());
    SettingsRecord rec{};

    // With no file, the strict read gives the system's reason, and its message text names the
    // file.
    auto error = load_record_strict(rec, dir());
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->file, file.string());
    EXPECT_EQ(error->reason, "No such file or directory");
    EXPECT_TRUE(error->text().contains(QStringLiteral("Настройки.ini")));

    write_bytes(file, 56, 'a');
    error = load_record_strict(rec, dir());
    ASSERT_TRUE(error.has_value());
    // A 56-byte file against the 60-byte record is reported with both counts.
    EXPECT_NE(error->reason.find("56 of 60"), std::string::npos);

    write_bytes(file, 80, 'b');
    // A longer file is accepted. provider_count, at offset 0, takes one of its 'b' bytes.
    EXPECT_FALSE(load_record_strict(rec, dir()).has_value());
    EXPECT_EQ(rec.provider_count, 'b');

    fs::remove(file);
    fs::create_directory(file);
    error = load_record_strict(rec, dir());
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->reason, "not a regular file");
}

TEST_F(RecordFiles, WritingGivesTheRecordsSizeAndOwnerOnlyAccess)
{
    const fs::path file = record_path<CallLogRecord>(dir());
    write_bytes(file, 400000, 'x'); // longer than the record
    ::chmod(file.c_str(), 0640);
    auto log = std::make_unique<CallLogRecord>();
    // A value at slot 3, entry 7 that must survive both the save and the strict reload below.
    call_cost(*log, 3, 7) = 2.5f;
    ASSERT_FALSE(save_record(*log, dir()).has_value());
    // Cut to exactly the record's 279000 bytes, not left at the 400000 written before.
    EXPECT_EQ(fs::file_size(file), 279000u);
    struct stat st {};
    ::stat(file.c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0640u) << "a replaced file keeps its permissions";

    auto settings = std::make_unique<SettingsRecord>();
    ASSERT_FALSE(save_record(*settings, dir()).has_value());
    ::stat(record_path<SettingsRecord>(dir()).c_str(), &st);
    // A file created with no earlier one to keep permissions from gets owner-only 0600.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    auto back = std::make_unique<CallLogRecord>();
    ASSERT_FALSE(load_record_strict(*back, dir()).has_value());
    EXPECT_EQ(call_cost(*back, 3, 7), 2.5f);
    // Only the two saved files remain, so the writer's temporary is gone after the rename.
    EXPECT_EQ(entries(), (std::vector<std::string>{"Настройки.ini", "Соединения.dat"})) << "no temporary left";
}

TEST_F(RecordFiles, AFailedWriteLeavesTheOldFileAndSaysWhy)
{
    const fs::path file = record_path<CallLogRecord>(dir());
    // The old file is a full record of 'o' bytes, so any partial overwrite would show.
    write_bytes(file, 279000, 'o');

    // A file-size limit fails the write even for root; the child reports what it saw.
    EXPECT_TRUE(in_child_with_file_limit(100000, [&] {
        // Runs in the child under the limit: the 279000-byte record exceeds 100000 bytes, so the
        // write cannot complete.
        auto log = std::make_unique<CallLogRecord>();
        const auto error = save_record(*log, dir());
        // The lambda's result is the child's verdict: the error must carry the system's text for
        // the size limit and the path of the record's file.
        return error && error->reason == "File too large" && error->file == file.string();
    })) << "the write must fail with the system's reason";
    // The original contents are intact, and nothing else was left in the folder.
    EXPECT_EQ(read_bytes(file), std::string(279000, 'o'));
    EXPECT_EQ(entries(), std::vector<std::string>{"Соединения.dat"});
}

TEST_F(RecordFiles, WritesThatCannotSucceedReportAFailure)
{
    auto settings = std::make_unique<SettingsRecord>();
    // A folder that does not exist fails at once with the system's reason.
    auto error = save_record(*settings, dir() / "no such folder");
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->reason, "No such file or directory");

    const fs::path file = record_path<SettingsRecord>(dir());
    // A non-empty folder at the record's name cannot be replaced by the file; it must survive the
    // failed save untouched.
    fs::create_directories(file / "inside");
    error = save_record(*settings, dir());
    ASSERT_TRUE(error.has_value());
    EXPECT_TRUE(fs::is_directory(file / "inside"));
    // The failed save left no temporary beside the folder.
    EXPECT_EQ(entries(), std::vector<std::string>{"Настройки.ini"});
}

TEST_F(RecordFiles, FirstRunReadsZerosAndTheExitSaveCreatesAllFive)
{
    auto data = make_data_set();
    // With no files, every read is Missing, which load_all does not report, and the data set stays
    // all zeros.
    EXPECT_TRUE(load_all(*data, dir()).empty());
    const auto *bytes = reinterpret_cast<const unsigned char *>(data.get());
    EXPECT_TRUE(std::all_of(bytes, bytes + sizeof(DataSet), [](unsigned char b) { return b == 0; }));

    // Saving afterwards creates every file at its record size.
    EXPECT_TRUE(save_all(*data, dir()).empty());
    EXPECT_EQ(fs::file_size(record_path<ProviderRecord>(dir())), 2532u);
    EXPECT_EQ(fs::file_size(record_path<TariffRecord>(dir())), 2160u);
    EXPECT_EQ(fs::file_size(record_path<SettingsRecord>(dir())), 60u);
    EXPECT_EQ(fs::file_size(record_path<CallLogRecord>(dir())), 279000u);
    EXPECT_EQ(fs::file_size(record_path<AdapterStatsRecord>(dir())), 62560u);
}

TEST_F(RecordFiles, AShortSettingsFileKeepsTheUnreadFieldsAndIsWrittenWhole)
{
    auto data = make_data_set();
    data->settings.close_to_tray = 1;
    // Only 56 of the settings record's 60 bytes, all set to 1.
    write_bytes(record_path<SettingsRecord>(dir()), 56, '\x01');
    EXPECT_TRUE(load_all(*data, dir()).empty());
    EXPECT_EQ(data->settings.provider_count, 1);
    EXPECT_EQ(data->settings.foreign_call_guard, 1); // offset 55, the last one in the file
    EXPECT_EQ(data->settings.close_to_tray, 1);      // kept from memory
    EXPECT_TRUE(save_all(*data, dir()).empty());
    // Written back at the full 60 bytes, including the field kept from memory.
    EXPECT_EQ(fs::file_size(record_path<SettingsRecord>(dir())), 60u);
}

TEST_F(RecordFiles, ALinkIsFollowedAndItsTargetReplaced)
{
    QTemporaryDir elsewhere;
    const fs::path other(elsewhere.path().toStdString());
    const fs::path file = record_path<SettingsRecord>(dir());
    auto settings = std::make_unique<SettingsRecord>();
    settings->provider_count = 4;
    struct stat st {};

    // An existing target keeps its mode; the link stays a link.
    write_bytes(other / "settings", 60, 'o');
    ::chmod((other / "settings").c_str(), 0644);
    // The record's name is a link to a 0644 file in another folder.
    fs::create_symlink(other / "settings", file);
    ASSERT_FALSE(save_record(*settings, dir()).has_value());
    EXPECT_TRUE(fs::is_symlink(file));
    // provider_count, the first byte, shows the new record reached the target.
    EXPECT_EQ(read_bytes(other / "settings")[0], '\x04');
    ::stat((other / "settings").c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0644u);

    // A link that points nowhere is a missing file at its target, made owner-only; a relative
    // link is read from the link's folder.
    fs::remove(file);
    // A relative link is resolved from the data folder, where the link lives.
    fs::create_symlink(fs::relative(other / "new", dir()), file);
    ASSERT_FALSE(save_record(*settings, dir()).has_value());
    EXPECT_TRUE(fs::is_symlink(file));
    ::stat((other / "new").c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(fs::file_size(other / "new"), 60u);

    // A target folder that does not exist is an error and is never made.
    fs::remove(file);
    fs::create_symlink(other / "gone" / "settings", file);
    // The target's folder is missing, so the save must fail without creating it.
    const auto error = save_record(*settings, dir());
    ASSERT_TRUE(error.has_value());
    EXPECT_FALSE(fs::exists(other / "gone"));
    EXPECT_EQ(entries(), std::vector<std::string>{"Настройки.ini"});
    // Listing the target's folder shows that the failed save left no temporary there either.
    std::vector<std::string> there;
    for (const auto &e : fs::directory_iterator(other))
        there.push_back(e.path().filename().string());
    std::sort(there.begin(), there.end());
    EXPECT_EQ(there, (std::vector<std::string>{"new", "settings"})) << "no temporary left";
}

TEST_F(RecordFiles, WhatIsNotARegularFileIsAFailedReadThatNeverWaits)
{
    const fs::path file = record_path<TariffRecord>(dir());
    // A pipe at the name: opening it for reading alone would wait for a writer, so the read must
    // turn it away without opening it that way.
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    auto tariff = std::make_unique<TariffRecord>();
    const ReadOutcome outcome = load_record(*tariff, dir());
    EXPECT_EQ(outcome.status, ReadStatus::Failed);
    ASSERT_TRUE(outcome.error.has_value());
    EXPECT_EQ(outcome.error->reason, "not a regular file");

    // A pipe with a writer gives what it holds, short of a record: told the same, and none of it
    // is left in the record.
    const int writer = ::open(file.c_str(), O_RDWR | O_NONBLOCK);
    // Opened read-write and non-blocking, so the pipe has a writer and can hold data without
    // anyone reading.
    ASSERT_GE(writer, 0);
    // True while every byte of the record is still zero, as freshly made here.
    const auto untouched = [](const TariffRecord &record) {
        const auto *bytes = reinterpret_cast<const unsigned char *>(&record);
        return std::all_of(bytes, bytes + sizeof record, [](unsigned char b) { return b == 0; });
    };
    // 100 bytes is less than the 2160-byte tariff record.
    ASSERT_EQ(::write(writer, std::string(100, 'p').data(), 100), 100);
    tariff = std::make_unique<TariffRecord>();
    const ReadOutcome held = load_record(*tariff, dir());
    ASSERT_TRUE(held.error.has_value());
    EXPECT_EQ(held.error->reason, "not a regular file");
    EXPECT_TRUE(untouched(*tariff));
    // Another 100 bytes, 200 in all and still short of a record, for the strict read.
    ASSERT_EQ(::write(writer, std::string(100, 'p').data(), 100), 100);
    tariff = std::make_unique<TariffRecord>();
    const auto strict = load_record_strict(*tariff, dir());
    ASSERT_TRUE(strict.has_value());
    EXPECT_EQ(strict->reason, "not a regular file");
    EXPECT_TRUE(untouched(*tariff));
    ::close(writer);

    // Permissions, as a user who cannot read the file.
    if (::geteuid() != 0)
        GTEST_SKIP() << "the rest needs root to act as the user nobody";
    fs::remove(file);
    // A full-size file readable only by its owner, in a folder that others may enter, so the user
    // nobody is refused at the file itself.
    write_bytes(file, 2160, 'x');
    ::chmod(file.c_str(), 0600);
    ::chmod(dir().c_str(), 0755);
    EXPECT_TRUE(in_child_as_nobody([&] {
        auto t = std::make_unique<TariffRecord>();
        const ReadOutcome o = load_record(*t, dir());
        return o.status == ReadStatus::Failed && o.error && o.error->reason == "Permission denied";
    }));
}

// Our temporaries are ".NAME.XXXXXX", NAME a data file's or, beside a link's target, the
// target's. In the data folder the program, once it is the single instance, is the only writer, so
// any of them is a leftover; beside a link's target the same name is another writer's too
// (rsync's temporary, a write through another link to the same target): only an old one of ours is.
TEST_F(RecordFiles, LeftoverTemporariesAreRemovedByOneRuleAndNothingElse)
{
    QTemporaryDir elsewhere;
    const fs::path other(elsewhere.path().toStdString());
    fs::create_directory(other / "deeper");
    // The tariff link points at an existing file; the adapter link reaches deeper/settings through
    // the relative link hop; the call-log link points at a target that does not exist yet.
    fs::create_symlink(other / "tariff", record_path<TariffRecord>(dir()));
    fs::create_symlink(fs::relative(other / "hop", dir()), record_path<AdapterStatsRecord>(dir()));
    fs::create_symlink(other / "deeper" / "settings", other / "hop");
    fs::create_symlink(other / "not yet", record_path<CallLogRecord>(dir()));
    write_bytes(other / "tariff", 2160, 't');
    const bool as_root = ::geteuid() == 0;

    // Fresh and Old differ only in modification time; Theirs is an old file owned by another user;
    // Folder and LinkToAFile are not regular files.
    enum Kind { Fresh, Old, Theirs, Folder, LinkToAFile };
    const struct {
        bool beside_target; // else in the data folder
        std::string name;
        Kind kind;
        bool removed;
    } files[] = {
        {false, ".Настройки.ini.a1B2c3", Fresh, true},
        {false, ".Соединения.dat.XXXXXX", Fresh, true},
        {false, ".Ethernet.dat.000000", Fresh, true},
        {false, ".Тариф.dat.Fresh1", Fresh, true},
        {false, "Настройки.ini", Fresh, false},
        {false, ".Настройки.ini.a1B2c", Fresh, false},
        {false, ".Настройки.ini.a1B2c3d", Fresh, false},
        {false, "Настройки.ini.a1B2c3", Fresh, false},
        {false, ".other.dat.a1B2c3", Fresh, false},
        {false, ".Тариф.dat.a-B2c3", Fresh, false},
        {false, ".Тариф.dat.FOLDER", Folder, false},
        {false, ".Провайдер инфо.dat.LINKED", LinkToAFile, false},
        {true, ".tariff.a1B2c3", Old, true},
        {true, ".tariff.Old123", Old, true},
        {true, "deeper/.settings.Zz9900", Old, true}, // through two links
        {true, ".not yet.000000", Old, true},         // beside a target not made yet
        {true, ".tariff.Fresh1", Fresh, false},       // a write still in flight
        {true, ".tariff.Theirs", Theirs, false},      // another user's
        {true, ".tariff.a1B2c", Old, false},
        {true, ".tariff.a-B2c3", Old, false},
        {true, ".hop.a1B2c3", Old, false},
        {true, ".Тариф.dat.a1B2c3", Old, false},
        {true, ".other.a1B2c3", Old, false},
        {true, ".settings.a1B2c3", Old, false},
        {true, "deeper/.tariff.a1B2c3", Old, false},
        {true, ".tariff.LINKED", LinkToAFile, false},
    };
    // Counts the entries the cleanup must remove, to compare with its return value. As the cases
    // show, a removed name is a dot, the data file's or target's exact name, a dot and six letters
    // or digits. Beside a target the file must also be old, regular and ours; in the data folder
    // it only has to be a regular file.
    int removable = 0;
    for (const auto &f : files) {
        const fs::path path = (f.beside_target ? other : dir()) / f.name;
        switch (f.kind) {
        case Fresh: write_bytes(path, 10, 'f'); break;
        case Old: write_old(path); break;
        case Theirs:
            // Without root a file cannot be given to another user, so the case is neither made nor
            // counted.
            if (!as_root)
                continue;
            write_old(path);
            ASSERT_EQ(::chown(path.c_str(), kNobody, kNobody), 0);
            break;
        case Folder: fs::create_directory(path); break;
        case LinkToAFile: fs::create_symlink(f.beside_target ? other / "tariff" : dir() / "Настройки.ini", path); break;
        }
        removable += f.removed ? 1 : 0;
    }

    EXPECT_EQ(remove_leftover_temporaries(dir()), removable);
    for (const auto &f : files) {
        if (f.kind == Theirs && !as_root)
            continue;
        const fs::path path = (f.beside_target ? other : dir()) / f.name;
        // symlink_status reports on a link itself, so a kept link counts as present and a removed
        // one as gone, whatever its target.
        EXPECT_EQ(fs::exists(fs::symlink_status(path)), !f.removed) << f.name;
    }
    // The link temporary stays a link, and the file it points at is untouched.
    EXPECT_TRUE(fs::is_symlink(other / ".tariff.LINKED"));
    EXPECT_EQ(fs::file_size(other / "tariff"), 2160u);
    // Skipped only at the end, after every other check has run, to mark that the Theirs case went
    // unchecked.
    if (!as_root)
        GTEST_SKIP() << "a temporary of another user needs root to make";
}

TEST_F(RecordFiles, AFolderThatCannotBeWrittenIsFoundAtOnce)
{
    // A writable folder gives no error.
    EXPECT_FALSE(check_writable_folder(dir()).has_value());
    EXPECT_TRUE(entries().empty()) << "the check leaves nothing behind";
    if (::geteuid() != 0)
        GTEST_SKIP() << "the rest needs root to act as the user nobody";
    ::chmod(dir().c_str(), 0755);
    EXPECT_TRUE(in_child_as_nobody([&] {
        const auto error = check_writable_folder(dir());
        return error && error->reason == "Permission denied" && error->file == dir().string();
    }));
}

TEST_F(RecordFiles, ALinkIntoAMissingFolderIsAFailedReadNotAFirstStart)
{
    QTemporaryDir elsewhere;
    const fs::path other(elsewhere.path().toStdString());
    const fs::path file = record_path<ProviderRecord>(dir());
    auto providers = std::make_unique<ProviderRecord>();

    fs::create_symlink(other / "gone" / "providers", file);
    ReadOutcome outcome = load_record(*providers, dir());
    EXPECT_EQ(outcome.status, ReadStatus::Failed);
    ASSERT_TRUE(outcome.error.has_value());
    EXPECT_EQ(outcome.error->file, file.string());
    // The reason names the target's missing folder, not just the link.
    EXPECT_NE(outcome.error->reason.find((other / "gone").string()), std::string::npos) << outcome.error->reason;
    // load_all reports this failure as one error, unlike a plain missing file.
    EXPECT_EQ(load_all(*make_data_set(), dir()).size(), 1u) << "told with the other unreadable files";

    // A link to a file not made yet in a folder that is there stays a first start.
    fs::remove(file);
    fs::create_symlink(other / "providers", file);
    outcome = load_record(*providers, dir());
    EXPECT_EQ(outcome.status, ReadStatus::Missing);
    EXPECT_FALSE(outcome.error.has_value());
}

// Each step of the durable writes, in order, as the record writer reports them.
class WriteSteps : public RecordFiles {
protected:
    // Records only renames, folder syncs and the commit record, as text, so whole sequences can be
    // compared; other steps are ignored.
    void SetUp() override
    {
        observe_write_steps([this](WriteStep step, const fs::path &path) {
            if (step == WriteStep::Renamed)
                steps_.push_back("rename " + path.filename().string());
            else if (step == WriteStep::FolderSynced)
                steps_.push_back("sync " + path.string());
            else if (step == WriteStep::CommitRecorded)
                steps_.push_back("commit");
        });
    }
    // Clearing the observer stops the lambda that captured this from being called after the
    // fixture is gone.
    void TearDown() override { observe_write_steps({}); }
    std::vector<std::string> steps_;
};

TEST_F(WriteSteps, ACommitMakesItsTemporariesAndItsRecordLastBeforeAnyRename)
{
    QTemporaryDir elsewhere;
    const fs::path other(elsewhere.path().toStdString());
    fs::create_symlink(other / "tariff", record_path<TariffRecord>(dir()));
    fs::create_symlink(other / "adapters", record_path<AdapterStatsRecord>(dir()));

    auto data = make_data_set();
    ASSERT_TRUE(save_all(*data, dir()).empty());
    // Expected order: the links' target folder and then the data folder synced, the commit record,
    // each file renamed under its own or its target's name, then the two folders synced again in
    // reverse order.
    EXPECT_EQ(steps_, (std::vector<std::string>{"sync " + other.string(), "sync " + dir().string(), "commit",
                                                "rename Настройки.ini", "rename Соединения.dat",
                                                "rename Провайдер инфо.dat", "rename tariff", "rename adapters",
                                                "sync " + dir().string(), "sync " + other.string()}));
    // The commit record is gone once the save is complete.
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir() / kCommitRecordName)));

    // A single file needs no record: its rename is its commit.
    steps_.clear();
    ASSERT_FALSE(save_record(data->settings, dir()).has_value());
    EXPECT_EQ(steps_, (std::vector<std::string>{"rename Настройки.ini", "sync " + dir().string()}));
}
