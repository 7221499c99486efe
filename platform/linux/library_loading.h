#pragma once

#include <cstdint>

#include <QLibrary>
#include <QString>

namespace platform {

// Loads `file` from `folder` (empty: the program's own folder) by its full path, with every
// symbol resolved now, so that a broken library fails here. False with the reason in `error`.
bool load_from_folder(QLibrary &library, const QString &folder, const QString &file, QString &error);

// Why a library that loaded lacks one of its entries; say it after the library is unloaded.
QString missing_entry(const QLibrary &library);

// The text that a library's "last error" entry holds (UTF-8, asked for its length first).
QString last_error_text(std::int32_t (*entry)(char *, std::int32_t));

} // namespace platform
