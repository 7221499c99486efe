/*
 * Loads a shared library by its full path, and turns its load failures, missing entries and its
 * own last-error entry into text.
 */
#include "library_loading.h"

#include <QCoreApplication>
#include <QDir>

namespace platform {

bool load_from_folder(QLibrary &library, const QString &folder, const QString &file, QString &error)
{
    library.setFileName(QDir(folder.isEmpty() ? QCoreApplication::applicationDirPath() : folder).filePath(file));
    library.setLoadHints(QLibrary::ResolveAllSymbolsHint);
    if (library.load())
        return true;
    error = library.errorString();
    return false;
}

QString missing_entry(const QLibrary &library)
{
    return library.fileName() + QStringLiteral(": an entry is missing (") + library.errorString() + QLatin1Char(')');
}

QString last_error_text(std::int32_t (*entry)(char *, std::int32_t))
{
    // The entry is called first with no buffer to learn the length, then with room for that many
    // bytes plus a terminator; a size of zero skips the second call and yields empty text.
    const std::int32_t size = entry(nullptr, 0);
    QByteArray text(size + 1, '\0');
    if (size > 0)
        entry(text.data(), size + 1);
    return QString::fromUtf8(text.constData(), size);
}

} // namespace platform
