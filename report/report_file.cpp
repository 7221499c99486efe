#include "report_file.h"

#include <cerrno>

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "datastore/formats.h"

namespace report {
namespace {

constexpr qsizetype kNameMax = 255;
// The temporary is "." + the file's name + ".XXXXXX".
constexpr qsizetype kTemporaryExtra = 8;

qsizetype utf8_length(char32_t c)
{
    return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
}

// A name as a file name may hold it, cut to `budget` bytes of UTF-8 without splitting a character.
QString file_name_part(const QString &name, qsizetype budget)
{
    QString part;
    qsizetype bytes = 0;
    for (char32_t c : name.toUcs4()) {
        if (c == u'/' || QChar::category(c) == QChar::Other_Control)
            c = u'_';
        bytes += utf8_length(c);
        if (bytes > budget)
            break;
        part += QString::fromUcs4(&c, 1);
    }
    return part;
}

bool write_fully(int fd, const QByteArray &bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, static_cast<std::size_t>(bytes.size() - done));
        if (n > 0)
            done += n;
        else if (n < 0 && errno != EINTR)
            return false;
    }
    return true;
}

} // namespace

QString report_file_name(const QString &name, QDate today, const QString &suffix)
{
    const QString date = datastore::Formats::russian().date_text(datastore::encode_date({today.year(), today.month(), today.day()}));
    const QString tail = QStringLiteral(" отчет ") + date + suffix;
    return file_name_part(name, kNameMax - kTemporaryExtra - tail.toUtf8().size()) + tail;
}

bool write_report_file(const QString &file, const QByteArray &bytes)
{
    const QFileInfo info(file);
    const QByteArray target = QFile::encodeName(file);
    // Beside the name, not beside what a link there points to, so that the rename replaces the link.
    QByteArray temporary = QFile::encodeName(info.path()) + "/." + QFile::encodeName(info.fileName()) + ".XXXXXX";

    mode_t mode = S_IRUSR | S_IWUSR;
    struct stat old {};
    if (::lstat(target.constData(), &old) == 0 && S_ISREG(old.st_mode))
        mode = old.st_mode & 07777;

    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    bool written = ::fchmod(fd, mode) == 0 && write_fully(fd, bytes) && ::fsync(fd) == 0;
    written = ::close(fd) == 0 && written;
    if (written && ::rename(temporary.constData(), target.constData()) == 0)
        return true;
    ::unlink(temporary.constData());
    return false;
}

} // namespace report
