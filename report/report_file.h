#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>

namespace report {

// "NAME отчет DATE" + suffix, a name in the data folder whatever the provider or card is called:
// "/", NUL and the other control characters become "_", and the name is cut, whole characters at
// a time, so that the file's temporary (8 bytes longer) still fits a file name's 255 bytes.
QString report_file_name(const QString &name, QDate today, const QString &suffix);

// Puts `bytes` at `file` once they are whole on disk. Whatever stands at that name is replaced,
// a symbolic link too: a report never goes where a link points. False when any step failed;
// the old file is then untouched.
bool write_report_file(const QString &file, const QByteArray &bytes);

} // namespace report
