#include "report_file.h"

#include <QFile>

#include "datastore/formats.h"
#include "datastore/record_file.h"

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

} // namespace

QString report_file_name(const QString &name, QDate today, const QString &suffix)
{
    const QString date = datastore::Formats::russian().date_text(datastore::encode_date({today.year(), today.month(), today.day()}));
    const QString tail = QStringLiteral(" отчет ") + date + suffix;
    return file_name_part(name, kNameMax - kTemporaryExtra - tail.toUtf8().size()) + tail;
}

bool write_report_file(const QString &file, const QByteArray &bytes)
{
    return !datastore::write_durable(QFile::encodeName(file).toStdString(), bytes.constData(),
                                     static_cast<std::size_t>(bytes.size()), datastore::AtALink::Replace);
}

} // namespace report
