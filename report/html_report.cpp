#include "html_report.h"

#include <algorithm>
#include <cstdint>

#include <QCoreApplication>

#include "datastore/cp1251.h"
#include "datastore/formats.h"

namespace report {
namespace {

// The page is Windows-1251: a character it cannot hold ("≥" of a speed at the log's top, a card's
// name in another script) is written as a character reference, which every browser shows.
QString escaped(const QString &text)
{
    const QString html = text.toHtmlEscaped();
    const std::string bytes = datastore::to_cp1251(html);
    if (std::count(bytes.begin(), bytes.end(), '?') == html.count(u'?'))
        return html;
    QString out;
    for (const char32_t c : html.toUcs4()) {
        const QString one = QString::fromUcs4(&c, 1);
        if (c != U'?' && datastore::to_cp1251(one) == "?")
            out += QStringLiteral("&#%1;").arg(static_cast<std::uint32_t>(c));
        else
            out += one;
    }
    return out;
}

QString cell(const QString &text)
{
    return QStringLiteral("<td>") + escaped(text) + QStringLiteral("</td>");
}

} // namespace

QByteArray html_report(const ReportHeading &h, const Listing &listing)
{
    const datastore::Formats &f = datastore::Formats::russian();
    const QString crlf = QStringLiteral("\r\n");
    QString out;
    auto line = [&](const QString &text) { out += text + crlf; };
    line(QStringLiteral("<html>"));
    line(QStringLiteral("<head>"));
    // Without it each browser guesses the Russian text's encoding.
    line(QStringLiteral("<meta charset=\"windows-1251\">"));
    line(QCoreApplication::translate("HtmlReport", "<title>HTML-Отчет: %1</title>").arg(escaped(h.name)));
    line(QStringLiteral("</head>"));
    line(QStringLiteral("<body>"));
    // The heading's lines above the table, each a block of its own: as rows without cells a
    // browser moves their texts out of the table and runs them into one line.
    const auto heading_line = [&](const QString &text) { line(QStringLiteral("<div>") + text + QStringLiteral("</div>")); };
    heading_line(QCoreApplication::translate("HtmlReport", "Статистика сеансов работы"));
    if (h.kind == ReportHeading::Provider)
        heading_line(QCoreApplication::translate("HtmlReport", "<b>Провайдер: ") + escaped(h.name.left(68)) +
                     QStringLiteral("</b>"));
    else if (h.kind == ReportHeading::Card)
        heading_line(QCoreApplication::translate("HtmlReport", "<b>Сетевая карта: %1</b>").arg(escaped(h.name)));
    else
        line(QString());
    const auto date = [&f](QDate d) { return f.date_text(datastore::encode_date({d.year(), d.month(), d.day()})); };
    heading_line(QCoreApplication::translate("HtmlReport", "Дата начала: %1").arg(date(h.from)));
    heading_line(QCoreApplication::translate("HtmlReport", "Дата окончания: %1").arg(date(h.to)));
    line(QStringLiteral("<br>"));
    if (h.credit.value_or(false)) {
        heading_line(QCoreApplication::translate("HtmlReport", "Необходимо заплатить: %1 р.")
                         .arg(datastore::realtostr(3, h.listed_cost_total)));
        heading_line(QCoreApplication::translate("HtmlReport", "Оплата производится в кредит"));
    } else {
        heading_line(QCoreApplication::translate("HtmlReport", "Остаток суммы на счете: %1").arg(datastore::realtostr(3, h.balance)));
    }
    line(QStringLiteral("<table border=\"1\" bordercolor=\"#000000\">"));
    line(QStringLiteral("<tr>"));
    for (const QString &caption : listing.captions)
        line(QStringLiteral("<td><b><center>") + escaped(caption) + QStringLiteral("</center></b></td>"));
    line(QStringLiteral("</tr>"));
    line(QStringLiteral("<tr>"));
    // Each row's caption ends a line; its six cells and "</tr>" run on into the next caption's.
    for (const Listing::Row &row : listing.rows) {
        line(cell(row[0]));
        for (std::size_t c = 1; c < row.size(); ++c)
            out += row[c].isEmpty() ? QStringLiteral("<td>-</td>") : cell(row[c]);
        out += QStringLiteral("</tr>");
    }
    line(QStringLiteral("</table>"));
    line(QStringLiteral("</body>"));
    line(QStringLiteral("</html>"));
    const std::string bytes = datastore::to_cp1251(out);
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

} // namespace report
