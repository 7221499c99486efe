// Several files written as one: kills at every step, records cut short, damaged temporaries,
// and two names that stand for one file.
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>

#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <unistd.h>

#include "datastore/data_files.h"
#include "support/kills.h"

using namespace datastore;
namespace fs = std::filesystem;

namespace {

// Gives the commit record (a link's text) another text.
void rewrite(const fs::path &record, const std::function<void(std::string &)> &change)
{
    // The commit record is a symbolic link whose target text is the record itself, so it is read
    // with read_symlink rather than opened. The old link is removed first because create_symlink
    // fails on a path that already exists.
    std::string text = fs::read_symlink(record).string();
    change(text);
    fs::remove(record);
    fs::create_symlink(text, record);
}

const char *const kNames[] = {"Настройки.ini", "Соединения.dat", "Провайдер инфо.dat", "Тариф.dat", "Ethernet.dat"};
constexpr std::size_t kSize = 3000;

// The five files in a folder, two of them links to files in another folder, as a user keeps
// data on another disk.
class Commit : public ::testing::Test {
protected:
    void SetUp() override
    {
        // New contents are 'A' to 'E' and the old ones written by put_old_files are 'a' to 'e', so
        // any mix of old and new files differs from both expected maps.
        for (int i = 0; i < 5; ++i)
            new_bytes_[static_cast<std::size_t>(i)] = std::string(kSize, static_cast<char>('A' + i));
        for (int i = 0; i < 5; ++i)
            files_.push_back({kNames[i], new_bytes_[static_cast<std::size_t>(i)].data(), kSize});
    }
    fs::path dir() const { return data_.path().toStdString(); }
    fs::path other() const { return elsewhere_.path().toStdString(); }

    void put_old_files()
    {
        // Each call clears both folders, including a record or temporaries left by a killed run,
        // so every case starts from the same five old files.
        for (const fs::path &folder : {dir(), other()}) {
            for (const auto &entry : fs::directory_iterator(folder))
                fs::remove_all(entry.path());
        }
        fs::create_symlink(other() / "tariff", dir() / "Тариф.dat");
        fs::create_symlink(other() / "adapters", dir() / "Ethernet.dat");
        // Writing through the two links creates their targets in the other folder, so two of the
        // five files live there.
        for (int i = 0; i < 5; ++i)
            std::ofstream(dir() / kNames[i], std::ios::binary) << std::string(kSize, static_cast<char>('a' + i));
        old_ = data_file_bytes(dir());
    }
    std::map<std::string, std::string> meant() const
    {
        std::map<std::string, std::string> files;
        for (int i = 0; i < 5; ++i)
            files[kNames[i]] = new_bytes_[static_cast<std::size_t>(i)];
        return files;
    }
    // Dot files other than the commit record: temporaries.
    static int temporaries_in(const fs::path &folder)
    {
        int found = 0;
        for (const auto &entry : fs::directory_iterator(folder))
            found += entry.path().filename().string().front() == '.' && entry.path().filename() != kCommitRecordName;
        return found;
    }
    bool commit_killed_after(int step)
    {
        // True when the kill came after the given step. False when the commit finished before
        // reaching that step.
        return killed_after_step(step, [&] { commit_files(files_, dir()); });
    }

    QTemporaryDir data_, elsewhere_;
    std::array<std::string, 5> new_bytes_;
    std::vector<FileWrite> files_;
    std::map<std::string, std::string> old_;
};

TEST_F(Commit, AKillAfterAnyStepLeavesAllFilesOldOrAllNew)
{
    int step = 0;
    // Kills after step 0, then 1, and so on, until a commit runs to its end. The loop stops at the
    // first step the commit never reaches.
    for (;; ++step) {
        SCOPED_TRACE("killed after step " + std::to_string(step));
        put_old_files();
        if (!commit_killed_after(step))
            break;
        // Whether the record survived decides the outcome. If it did, finishing must roll forward
        // to the new bytes; if not, the old files must be untouched.
        const bool committed = fs::is_symlink(dir() / kCommitRecordName);
        ASSERT_FALSE(finish_interrupted_commit(dir()).has_value());
        EXPECT_EQ(data_file_bytes(dir()), committed ? meant() : old_);
        EXPECT_FALSE(fs::is_symlink(dir() / kCommitRecordName));
        remove_leftover_temporaries(dir());
        EXPECT_EQ(temporaries_in(dir()), 0);
    }
    // Here step is the number of runs a kill cut short. The last run completed, so all files must
    // be new and no temporary may remain in either folder.
    EXPECT_GE(step, 12) << "five temporaries, the record and five renames, each with a kill after it";
    EXPECT_EQ(data_file_bytes(dir()), meant());
    EXPECT_EQ(temporaries_in(dir()) + temporaries_in(other()), 0);
    EXPECT_FALSE(fs::is_symlink(dir() / kCommitRecordName));
}

// What a power cut may leave: a record or a temporary not wholly on disk. Either means the commit
// never reached its point, or cannot be trusted: nothing moves.
TEST_F(Commit, ARecordOrATemporaryNotWholeMovesNothing)
{
    const struct {
        const char *what;
        std::function<void(const fs::path &record)> damage;
    } cases[] = {
        {"a record cut short", [](const fs::path &record) { rewrite(record, [](std::string &t) { t.resize(t.size() / 2); }); }},
        {"a record with a byte changed", [](const fs::path &record) { rewrite(record, [](std::string &t) { t[20] = '9'; }); }},
        {"a file in the record's place",
         [](const fs::path &record) {
             fs::remove(record);
             std::ofstream(record) << "not a record";
         }},
        {"a temporary cut short",
         [this](const fs::path &) {
             // A linked file's temporary sits beside the link's target. rfind(prefix, 0) == 0 is a
             // prefix test, and cutting one byte makes the temporary not whole.
             for (const auto &entry : fs::directory_iterator(other())) {
                 if (entry.path().filename().string().rfind(".tariff.", 0) == 0)
                     fs::resize_file(entry.path(), kSize - 1);
             }
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        put_old_files();
        // Each temporary synced, the folders too, the record written: killed just before a rename.
        int step = 0;
        // Retries one step later until a kill lands just after the record is written, before any
        // rename. If the commit completes first, the next assertion fails.
        while (commit_killed_after(step) && !fs::is_symlink(dir() / kCommitRecordName)) {
            put_old_files();
            ++step;
        }
        ASSERT_TRUE(fs::is_symlink(dir() / kCommitRecordName));
        c.damage(dir() / kCommitRecordName);
        ASSERT_FALSE(finish_interrupted_commit(dir()).has_value());
        EXPECT_EQ(data_file_bytes(dir()), old_);
        // symlink_status also catches the plain file from the third case. Whatever stood in the
        // record's place must be gone.
        EXPECT_FALSE(fs::exists(fs::symlink_status(dir() / kCommitRecordName)));
    }
}

TEST_F(Commit, TwoNamesOfOneFileAreRefusedBeforeAnythingIsWritten)
{
    const struct {
        const char *what;
        std::function<void()> make;
    } cases[] = {
        {"a link to the other name", [&] {
             fs::remove(dir() / "Соединения.dat");
             fs::create_symlink("Тариф.dat", dir() / "Соединения.dat");
         }},
        {"a hard link", [&] {
             fs::remove(dir() / "Соединения.dat");
             fs::create_hard_link(other() / "tariff", dir() / "Соединения.dat");
         }},
        {"two links to one file not made yet", [&] {
             fs::remove(other() / "tariff");
             fs::remove(dir() / "Соединения.dat");
             fs::create_symlink(other() / "tariff", dir() / "Соединения.dat");
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        put_old_files();
        c.make();
        const auto before = data_file_bytes(dir());
        // Both names are grouped even when the target is missing, so the grouping cannot rest on
        // an existing file alone.
        EXPECT_EQ(names_of_one_file({kNames, kNames + 5}, dir()),
                  (std::vector<std::vector<std::string>>{{"Соединения.dat", "Тариф.dat"}}));
        // The refusal names both files and happens before any temporary is created in either
        // folder.
        const auto error = commit_files(files_, dir());
        ASSERT_TRUE(error.has_value());
        EXPECT_NE(error->text().indexOf(QStringLiteral("Тариф.dat")), -1) << error->text().toStdString();
        EXPECT_NE(error->text().indexOf(QStringLiteral("Соединения.dat")), -1) << error->text().toStdString();
        EXPECT_EQ(data_file_bytes(dir()), before);
        EXPECT_EQ(temporaries_in(dir()) + temporaries_in(other()), 0);
    }
}

} // namespace
