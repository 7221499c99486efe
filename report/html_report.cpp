#include "html_report.h"

#include "datastore/cp1251.h"
#include "datastore/formats.h"

namespace report {
namespace {

QString escaped(const QString &text)
{
    return text.toHtmlEscaped();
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
    line(QStringLiteral("<title>HTML-Отчет: ") + escaped(h.name) + QStringLiteral("</title>"));
    line(QStringLiteral("</head>"));
    line(QStringLiteral("<table border=\"1\" bordercolor=\"#000000\">"));
    line(QStringLiteral("<tr>"));
    line(QStringLiteral("<tr>Статистика сеансов работы</tr>"));
    if (h.kind == ReportHeading::Provider)
        line(QStringLiteral("<tr><b>Провайдер: ") + escaped(h.name.left(68)) + QStringLiteral("</b></tr>"));
    else if (h.kind == ReportHeading::Card)
        line(QStringLiteral("<tr><b>Сетевая карта: ") + escaped(h.name) + QStringLiteral("</b></tr>"));
    else
        line(QString());
    line(QStringLiteral("<tr>Дата начала: ") + f.date_text(datastore::encode_date({h.from.year(), h.from.month(), h.from.day()})) +
         QStringLiteral("</tr>"));
    line(QStringLiteral("<tr>Дата окончания: ") + f.date_text(datastore::encode_date({h.to.year(), h.to.month(), h.to.day()})) +
         QStringLiteral("</tr>"));
    line(QStringLiteral("<tr></tr>"));
    line(QStringLiteral("<tr> </tr>"));
    if (h.credit.value_or(false)) {
        line(QStringLiteral("<tr>Необходимо заплатить: ") + datastore::realtostr(3, h.listed_cost_total) +
             QStringLiteral(" р.</tr>"));
        line(QStringLiteral("<tr>Оплата производится в кредит</tr>"));
    } else {
        line(QStringLiteral("<tr>Остаток суммы на счете: ") + datastore::realtostr(3, h.balance) + QStringLiteral("</tr>"));
    }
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
    line(QStringLiteral("</html>"));
    const std::string bytes = datastore::to_cp1251(out);
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

} // namespace report
