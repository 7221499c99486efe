#include "csv_report.h"

namespace report {
namespace {

QString number_cell(QString text)
{
    for (const QString &suffix : {kPriceMark, kSpeedUnit}) {
        if (text.endsWith(suffix))
            text.chop(suffix.size());
    }
    return text.replace(u'.', u',');
}

QString field(const QString &text)
{
    // Quoted when it holds what separates fields or lines, a quote, or blanks a reader may trim.
    const bool quote = text.contains(u';') || text.contains(u'"') || text.contains(u'\n') || text.contains(u'\r') ||
                       text.startsWith(u' ') || text.endsWith(u' ');
    if (!quote)
        return text;
    QString inner = text;
    return QStringLiteral("\"") + inner.replace(QStringLiteral("\""), QStringLiteral("\"\"")) + QStringLiteral("\"");
}

QString line(const Listing::Row &cells, const Listing *listing, std::size_t row)
{
    QStringList fields;
    for (std::size_t c = 0; c < cells.size(); ++c)
        fields << field(listing != nullptr && listing->is_number(row, c) ? number_cell(cells[c]) : cells[c]);
    return fields.join(u';') + QStringLiteral("\r\n");
}

} // namespace

QByteArray csv_report(const Listing &listing)
{
    QString out = line(listing.captions, nullptr, 0);
    for (std::size_t r = 0; r < listing.rows.size(); ++r)
        out += line(listing.rows[r], &listing, r);
    return QByteArray("\xEF\xBB\xBF") + out.toUtf8();
}

} // namespace report
