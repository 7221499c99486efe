// Reading and writing the five data files from the window's records.
#include <iterator>
#include <utility>

#include <QStringList>

#include "drovik/shell/data_files.h"

#include "drovik/shell/notices.h"

DataFiles::DataFiles(std::filesystem::path folder, datastore::DataSet &data, Notices &notices)
    : folder_(std::move(folder)), data_(data), notices_(notices)
{
}

template <class Record>
void DataFiles::load(Record &rec)
{
    // Missing files are the first start and stay silent; a record keeps what it had.
    if (!unread(datastore::RecordFile<Record>::name))
        keep_unread(datastore::load_record(rec, folder_));
}

void DataFiles::load()
{
    keep_apart_names_of_one_file();
    load(data_.providers);
    load(data_.tariff);
    load(data_.settings);
    load(data_.calls);
    load(data_.adapters);
}

// Two names that stand for one file (links made by hand, a restored backup of links) would have
// each record written over the other: the call log over the tariff, say. Neither is read nor
// written, as for a file that cannot be read.
void DataFiles::keep_apart_names_of_one_file()
{
    const std::vector<std::string> names(std::begin(datastore::kDataFileNames), std::end(datastore::kDataFileNames));
    for (const auto &group : datastore::names_of_one_file(names, folder_)) {
        QStringList listed;
        bool new_group = false;
        for (const std::string &name : group) {
            listed << QString::fromStdString(name);
            new_group = unread_.insert(name).second || new_group;
        }
        if (new_group) {
            notices_.inform(tr("Файлы %1 - это один и тот же файл: записанные, они затерли бы друг друга."
                               "\rПрограмма не будет записывать эти файлы до следующего запуска.")
                                .arg(listed.join(QStringLiteral(", "))),
                            platform::MessageIcon::Error);
        }
    }
}

void DataFiles::keep_unread(const datastore::ReadOutcome &outcome)
{
    if (outcome.status != datastore::ReadStatus::Failed || !outcome.error)
        return;
    const std::string name = std::filesystem::path(outcome.error->file).filename().string();
    if (unread_.insert(name).second) {
        notices_.inform(tr("Не удалось прочитать файл %1"
                           "\rПрограмма не будет записывать этот файл до следующего запуска.")
                            .arg(outcome.error->text()),
                        platform::MessageIcon::Error);
    }
}

void DataFiles::check_data_folder()
{
    // A save of several files that a kill cut short is finished first, so that the files agree;
    // then the temporaries of single writes it cut short go: only this single instance may.
    if (const auto error = datastore::finish_interrupted_commit(folder_)) {
        notices_.inform(tr("Не удалось завершить прерванное сохранение данных: %1").arg(error->text()),
                        platform::MessageIcon::Error);
    }
    datastore::remove_leftover_temporaries(folder_);
    if (const auto error = datastore::check_writable_folder(folder_)) {
        notices_.inform(tr("Нельзя записывать в папку данных %1\rИзменения этого запуска не будут сохранены.")
                            .arg(error->text()),
                        platform::MessageIcon::Error);
    }
}

std::optional<datastore::FileError> DataFiles::commit(const std::vector<datastore::FileWrite> &files)
{
    std::vector<datastore::FileWrite> readable;
    for (const auto &file : files) {
        if (!unread(file.name.c_str()))
            readable.push_back(file);
    }
    if (readable.size() != files.size())
        exit_save_failed_ = exit_save_failed_ || exit_save_;
    auto error = datastore::commit_files(readable, folder_);
    if (error)
        exit_save_failed_ = exit_save_failed_ || exit_save_;
    return error;
}

bool DataFiles::write_together(const std::vector<datastore::FileWrite> &files)
{
    const auto error = commit(files);
    if (!error)
        return true;
    // Once per file and run: a disk that stays full must not bring a box on every save. What
    // fails at exit is lost for good, so that is always told.
    const std::string name = std::filesystem::path(error->file).filename().string();
    if (reported_.insert(name).second || exit_save_) {
        QString text = tr("Не удалось сохранить данные в файл %1").arg(error->text());
        if (files.size() > 1)
            text += tr("\rФайлы, которые сохраняются вместе с ним, тоже не изменены.");
        notices_.inform(text, platform::MessageIcon::Error);
    }
    return false;
}

bool DataFiles::save_settings()
{
    if (before_settings_)
        before_settings_();
    return write_together({datastore::file_write(data_.settings)});
}

std::optional<QString> DataFiles::save_call_and_prov()
{
    using datastore::RecordFile;
    for (const char *name : {RecordFile<datastore::CallLogRecord>::name, RecordFile<datastore::ProviderRecord>::name}) {
        if (unread(name))
            return tr("%1: файл не был прочитан при запуске").arg(QString::fromStdString(name));
    }
    if (const auto error = commit({datastore::file_write(data_.calls), datastore::file_write(data_.providers)}))
        return error->text();
    return std::nullopt;
}

void DataFiles::write_all_records()
{
    if (before_settings_)
        before_settings_();
    using datastore::file_write;
    std::vector<datastore::FileWrite> files{file_write(data_.settings)};
    if (!tariff_window_open_) {
        files.push_back(file_write(data_.calls));
        files.push_back(file_write(data_.providers));
        files.push_back(file_write(data_.tariff));
    }
    files.push_back(file_write(data_.adapters));
    write_together(files);
}

bool DataFiles::write_at_exit()
{
    exit_save_ = true;
    write_all_records();
    exit_save_ = false;
    return !std::exchange(exit_save_failed_, false);
}

void DataFiles::load_library_files()
{
    load(data_.providers);
    load(data_.tariff);
    load(data_.calls);
}

void DataFiles::change_library_records(std::function<void()> change)
{
    if (tariff_window_open_)
        waiting_changes_.push_back(std::move(change));
    else
        change();
}

void DataFiles::apply_waiting_changes()
{
    for (const auto &change : std::exchange(waiting_changes_, {}))
        change();
}
