#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QString>

#include "datastore/data_files.h"

class Notices;

// The five data files behind the window's records. A file that exists but cannot be read, or two
// names that stand for one file, are told once and never written in this run: writing the zeros
// read in its place, or one record over the other, would wipe it.
class DataFiles {
    Q_DECLARE_TR_FUNCTIONS(DataFiles)

public:
    // `folder`: where the files are; empty for the current directory.
    DataFiles(std::filesystem::path folder, datastore::DataSet &data, Notices &notices);

    const std::filesystem::path &folder() const { return folder_; }
    // Leftovers of cut writes are removed, and a folder that cannot be written is told.
    void check_data_folder();
    void load();
    // Reads back what the tariff window writes: providers, tariff, call log.
    void load_library_files();
    bool unread(const char *file_name) const { return unread_.count(file_name) != 0; }

    bool save_settings();
    // The call log and the providers as a session's end leaves them, as one commit: both or
    // neither, and neither when one of them could not be read at the start. Returns why not.
    std::optional<QString> save_call_and_prov();
    // All five as one commit, in the exit order: before the library reads them, before a
    // power-off, at exit. While the tariff window is open the three files it writes are left to it.
    void write_all_records();
    // The same at exit, where every failed write is told, also of a file told before; true when
    // every file was written.
    bool write_at_exit();
    // Runs before the settings are written, to take in what the window shows of them.
    void before_settings_written(std::function<void()> take) { before_settings_ = std::move(take); }

    // A change of the providers, tariff or call log made while the tariff window is open waits
    // until the window is closed and its files are read back, so the two never undo each other.
    void set_tariff_window_open(bool open) { tariff_window_open_ = open; }
    bool tariff_window_open() const { return tariff_window_open_; }
    void change_library_records(std::function<void()> change);
    void apply_waiting_changes();

private:
    // Writes the files that were read at the start as one commit.
    std::optional<datastore::FileError> commit(const std::vector<datastore::FileWrite> &files);
    // The same, and tells the user of a failure, once per file and run.
    bool write_together(const std::vector<datastore::FileWrite> &files);
    template <class Record> void load(Record &rec);
    void keep_unread(const datastore::ReadOutcome &outcome);
    void keep_apart_names_of_one_file();

    std::filesystem::path folder_;
    datastore::DataSet &data_;
    Notices &notices_;
    std::function<void()> before_settings_;
    std::set<std::string> reported_;
    std::set<std::string> unread_;
    bool tariff_window_open_ = false;
    std::vector<std::function<void()>> waiting_changes_;
    bool exit_save_ = false;
    bool exit_save_failed_ = false;
};
