// Reading and writing the five data files from the window's records.
#include <utility>

#include "drovik/shell/data_files.h"

#include "drovik/shell/notices.h"

DataFiles::DataFiles(std::filesystem::path folder, datastore::DataSet &data, Notices &notices)
    : folder_(std::move(folder)), data_(data), notices_(notices)
{
}

void DataFiles::load_dat()
{
    // Missing files are the first start and stay silent; a record keeps what it had.
    keep_unread(datastore::load_record(data_.providers, folder_));
    keep_unread(datastore::load_record(data_.tariff, folder_));
    keep_unread(datastore::load_record(data_.settings, folder_));
    keep_unread(datastore::load_record(data_.calls, folder_));
    keep_unread(datastore::load_record(data_.adapters, folder_));
}

void DataFiles::keep_unread(const datastore::ReadOutcome &outcome)
{
    if (outcome.status != datastore::ReadStatus::Failed || !outcome.error)
        return;
    const std::string name = std::filesystem::path(outcome.error->file).filename().string();
    if (unread_.insert(name).second) {
        notices_.inform(QStringLiteral("Не удалось прочитать файл ") + outcome.error->text() +
                   QStringLiteral("\rПрограмма не будет записывать этот файл до следующего запуска."),
                        platform::MessageIcon::Error);
    }
}

void DataFiles::check_data_folder()
{
    // Temporary files of writes that a kill cut short: only this single instance may remove them.
    datastore::remove_leftover_temporaries(folder_);
    if (const auto error = datastore::check_writable_folder(folder_)) {
        notices_.inform(QStringLiteral("Нельзя записывать в папку данных ") + error->text() +
                   QStringLiteral("\rИзменения этого запуска не будут сохранены."),
                        platform::MessageIcon::Error);
    }
}

template <class Record>
bool DataFiles::write_file(const Record &rec)
{
    if (unread_.count(datastore::RecordFile<Record>::name) != 0) {
        exit_save_failed_ = exit_save_failed_ || exit_save_;
        return false;
    }
    const auto error = datastore::save_record(rec, folder_);
    if (!error)
        return true;
    exit_save_failed_ = exit_save_failed_ || exit_save_;
    // Once per file and run: a disk that stays full must not bring a box on every save. What
    // fails at exit is lost for good, so that is always told.
    if (reported_.insert(datastore::RecordFile<Record>::name).second || exit_save_)
        notices_.inform(QStringLiteral("Не удалось сохранить данные в файл ") + error->text(),
                        platform::MessageIcon::Error);
    return false;
}

bool DataFiles::Save_ini()
{
    if (before_settings_)
        before_settings_();
    return write_file(data_.settings);
}

bool DataFiles::save_call()
{
    return write_file(data_.calls);
}

bool DataFiles::save_prov()
{
    return write_file(data_.providers);
}

bool DataFiles::save_tarif()
{
    return write_file(data_.tariff);
}

bool DataFiles::save_ethernet()
{
    return write_file(data_.adapters);
}

void DataFiles::write_all_records()
{
    // A failed file's box waits for the folder sync: its event loop could run other saves under
    // this batch, and their renames would then wait for the user to close it.
    notices_.hold();
    {
        // The folders are synced once after the last rename, not after each file.
        datastore::FolderSyncBatch batch;
        Save_ini();
        if (!tariff_window_open_) {
            save_call();
            save_prov();
            save_tarif();
        }
        save_ethernet();
        for (const auto &error : batch.finish()) {
            exit_save_failed_ = exit_save_failed_ || exit_save_;
            notices_.inform(QStringLiteral("Не удалось закрепить на диске изменения в папке ") + error.text(),
                            platform::MessageIcon::Error);
        }
    }
    notices_.release();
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
    keep_unread(datastore::load_record(data_.providers, folder_));
    keep_unread(datastore::load_record(data_.tariff, folder_));
    keep_unread(datastore::load_record(data_.calls, folder_));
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
