#pragma once

#include <optional>

#include "datastore/data_files.h"

namespace kolvane {

using datastore::DataSet;
using datastore::FileError;

// The library's reading and writing of the data files, in the current directory. A reading
// first finishes a commit that a kill interrupted, and stops at the first failure; a writing of
// several files is one commit, so a failure leaves them all as they were.
std::optional<FileError> read_all_files(DataSet &data);    // provider, tariff, settings, call log, adapters
std::optional<FileError> write_all_files(const DataSet &data); // settings, provider, call log, tariff, adapters
std::optional<FileError> read_editor_files(DataSet &data); // settings, call log, provider, tariff

} // namespace kolvane
