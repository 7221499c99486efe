/*
 * Reads and writes the program's record sets in the current directory. Each reading first finishes
 * a commit left unfinished, then loads the records one by one in a fixed order and skips the rest
 * after the first error. The full writing hands all five records to a single commit.
 */
#include "file_sets.h"

namespace kolvane {
namespace {

// Runs the steps in order and stops at the first failure.
template <class... Steps>
std::optional<FileError> in_order(Steps &&...steps)
{
    // The comma fold calls the steps left to right. Once `error` holds a value the conditional
    // keeps it, so later steps are never run: a failed provider load, for example, leaves the
    // tariff and later records unread.
    std::optional<FileError> error;
    ((error = error ? error : steps()), ...);
    return error;
}

} // namespace

using datastore::load_record_strict;

std::optional<FileError> read_all_files(DataSet &d)
{
    return in_order([] { return datastore::finish_interrupted_commit(); },
                    [&] { return load_record_strict(d.providers); }, [&] { return load_record_strict(d.tariff); },
                    [&] { return load_record_strict(d.settings); }, [&] { return load_record_strict(d.calls); },
                    [&] { return load_record_strict(d.adapters); });
}

std::optional<FileError> write_all_files(const DataSet &d)
{
    using datastore::file_write;
    return datastore::commit_files({file_write(d.settings), file_write(d.providers), file_write(d.calls),
                                    file_write(d.tariff), file_write(d.adapters)});
}

std::optional<FileError> read_editor_files(DataSet &d)
{
    return in_order([] { return datastore::finish_interrupted_commit(); },
                    [&] { return load_record_strict(d.settings); }, [&] { return load_record_strict(d.calls); },
                    [&] { return load_record_strict(d.providers); }, [&] { return load_record_strict(d.tariff); });
}

} // namespace kolvane
