#include "csv_report.h"

#include <cmath>
#include <cstdlib>


namespace report {
namespace {

// A span as hours, minutes and seconds, the hours running on past a day ("25:00:00"), which a
// spreadsheet reads as a duration. Seconds are cut as on screen.
QString hours_text(TDateTime days)
{
    const auto ms = static_cast<long long>(std::nearbyint(days * 86400000.0));
    const long long seconds = std::llabs(ms) / 1000;
    return QStringLiteral("%1%2:%3:%4")
        .arg(ms < 0 ? QStringLiteral("-") : QString())
        .arg(seconds / 3600)
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QString number_cell(QString text, const QString &speed_unit)
{
    for (const QString &suffix : {kPriceMark, speed_unit}) {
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

QString line(const Listing::Row &cells, const Listing *listing, std::size_t row, const QString &speed_unit = {})
{
    QStringList fields;
    for (std::size_t c = 0; c < cells.size(); ++c) {
        if (listing == nullptr)
            fields << field(cells[c]);
        else if (const auto &span = listing->span(row); span && span->cell == c)
            fields << hours_text(span->days);
        else
            fields << field(listing->is_number(row, c) ? number_cell(cells[c], speed_unit) : cells[c]);
    }
    return fields.join(u';') + QStringLiteral("\r\n");
}

} // namespace

QByteArray csv_report(const Listing &listing)
{
    QString out = line(listing.captions, nullptr, 0);
    const QString unit = speed_unit();
    for (std::size_t r = 0; r < listing.rows.size(); ++r)
        out += line(listing.rows[r], &listing, r, unit);
    return QByteArray("\xEF\xBB\xBF") + out.toUtf8();
}

} // namespace report
