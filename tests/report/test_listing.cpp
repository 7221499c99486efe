// The report's listings and its HTML and CSV files, without the window.
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "datastore/formats.h"
#include "report/chart_data.h"
#include "report/csv_report.h"
#include "report/html_report.h"
#include "report/listing.h"
#include "report/report_file.h"
#include "support/qt_print.h"

using namespace datastore;
// Named one by one: a whole namespace brought in here would meet the report window's test, built
// in one unit with this file, where the fixture bears the window's name.
using report::card_chart;
using report::card_listing;
using report::ChartData;
using report::csv_report;
using report::day_axis;
using report::day_range;
using report::DayAxis;
using report::html_report;
using report::Listing;
using report::previous_month;
using report::provider_captions;
using report::provider_chart;
using report::provider_listing;
using report::report_file_name;
using report::ReportHeading;

namespace {

// Provider slot that every call below is written to and every listing and chart reads back.
constexpr int kP = 3;
double at(int m, int d, int h, int mi, int s = 0) { return compose({2026, m, d}, {h, mi, s, 0}); }

// A fresh data set whose calls are appended, one slot after another, to provider kP's log.
struct Calls {
    std::unique_ptr<DataSet> data = make_data_set();
    void add(double start, double end, float cost, float in, float out)
    {
        // The new call's slot is one past the current count. After two adds, slots 1 and 2 are
        // both filled, which the speed test relies on.
        const int b = call_count(data->providers, kP) + 1;
        call_start(data->calls, kP, b) = start;
        call_end(data->calls, kP, b) = end;
        // The duration is stored in its own field rather than worked out from start and end, so
        // the listings show exactly this difference.
        call_duration(data->calls, kP, b) = end - start;
        call_cost(data->calls, kP, b) = cost;
        bytes_in(data->calls, kP, b) = in;
        bytes_out(data->calls, kP, b) = out;
        // One fixed speed for every call, which is the figure the listings show in their fifth
        // column.
        call_speed(data->calls, kP, b) = 33600;
        // Moves the log's next slot past this call, so the listings see it and the next add writes
        // the following slot.
        set_next_call(data->providers, kP, b + 1);
    }
};

} // namespace

// Three calls: one before December, one inside it, and one that starts on its last evening and
// ends in January.
TEST(ProviderListing, ListsTheCallsWithinTheRangeAndTheClosingRows)
{
    Calls c;
    c.add(at(11, 30, 10, 0), at(11, 30, 22, 0), 1.5f, 123456789, 1024);         // before the range
    c.add(at(12, 1, 9, 0), at(12, 2, 10, 0), 2.25f, 1048576, 2048);             // 25 hours
    // Neither this call nor the November one is listed or counted. That leaves one call row, a
    // blank row and four closing rows: six in all.
    c.add(at(12, 31, 23, 30), compose({2027, 1, 1}, {0, 30, 0, 0}), 9, 10, 10); // ends after the range
    provider_numbers(c.data->providers, kP).price_mb_in = 0.1f;
    float total = -1;
    const Listing l = provider_listing(c.data->providers, c.data->calls, kP, day_range({2026, 12, 1}, {2026, 12, 31}), total);
    // The six rows are the call, a blank, time, cost, and the megabytes received and sent.
    ASSERT_EQ(l.rows.size(), 6u);
    EXPECT_EQ(l.rows[0], (Listing::Row{QStringLiteral("01.12.2026 9:00:00"), QStringLiteral("02.12.2026 10:00:00"),
                                       QStringLiteral("1:00:00"), QStringLiteral("2.250"), QStringLiteral("33600"),
                                       QStringLiteral("1048576"), QStringLiteral("2048")}));
    EXPECT_EQ(l.rows[1], Listing::Row{});
    EXPECT_EQ(l.rows[2][1], QStringLiteral("Потрачено времени:"));
    // 25 hours is one day and one hour. The screen's time-of-day format drops the day.
    EXPECT_EQ(l.rows[2][2], QStringLiteral("1:00:00")) << "25 hours lose their day";
    EXPECT_EQ(l.rows[3][2], QStringLiteral("2.250"));
    // 1048576 bytes is 1.000 MB. The price is the float 0.1f written out in full, with a comma and
    // a trailing mark. The money column is 1.000 × 0.10.
    EXPECT_EQ(l.rows[4], (Listing::Row{QString(), QStringLiteral("   Принято Мбайт:"), QStringLiteral("1.000"),
                                       QStringLiteral("0,100000001490116*"), QStringLiteral("0.10"), QString(), QString()}));
    EXPECT_EQ(l.rows[5][3], QStringLiteral("0*"));
    // Only the listed call adds to the total that provider_listing writes back through its last
    // argument.
    EXPECT_FLOAT_EQ(total, 2.25f);

    const Listing all = provider_listing(c.data->providers, c.data->calls, kP, day_range({2026, 11, 1}, {2027, 1, 1}), total);
    // With November included, the first row is the November call. Its 123456789 bytes come back as
    // 123456792, because a 32-bit float cannot hold the exact value.
    EXPECT_EQ(all.rows[0][5], QStringLiteral("123456792")) << "a 32-bit float's rounding";

    // A wrapped log lists only the entries written since.
    set_next_call(c.data->providers, kP, 2);
    EXPECT_EQ(provider_listing(c.data->providers, c.data->calls, kP, day_range({2026, 11, 1}, {2027, 1, 1}), total)
                  .rows.size(),
              6u);
}

// Speeds beyond the log's 16-bit field are stored at its top and shown as at least that.
TEST(ProviderListing, ASpeedAtTheFieldsTopShowsAsAtLeastThat)
{
    // Two one-hour calls whose speeds are then overwritten: 56000 fits the field, while 115200
    // does not.
    Calls c;
    c.add(at(12, 1, 9, 0), at(12, 1, 10, 0), 1, 0, 0);
    c.add(at(12, 2, 9, 0), at(12, 2, 10, 0), 1, 0, 0);
    call_speed(c.data->calls, kP, 1) = 56000;
    // stored_call_speed turns a speed above the field's range into its top value. The listing then
    // shows that value with a "≥" before it.
    call_speed(c.data->calls, kP, 2) = stored_call_speed(115200);
    float total = 0;
    const Listing l = provider_listing(c.data->providers, c.data->calls, kP, day_range({2026, 12, 1}, {2026, 12, 31}), total);
    EXPECT_EQ(l.rows[0][4], QStringLiteral("56000"));
    EXPECT_EQ(l.rows[1][4], QStringLiteral("≥65535"));
    const QString csv = QString::fromUtf8(csv_report(l));
    EXPECT_TRUE(csv.contains(QStringLiteral(";56000;"))) << csv.toStdString();
    // The CSV file is UTF-8, so the "≥" is kept as it is.
    EXPECT_TRUE(csv.contains(QStringLiteral(";≥65535;"))) << "a bound, not a number";

    // The page's Windows-1251 has no "≥": a character reference stands for it, and for any other
    // character the encoding lacks, while what it has stays as it is.
    const QByteArray html = html_report({ReportHeading::Card, QStringLiteral("Карта ✓ 😀 ?"), {2026, 12, 1},
                                         {2026, 12, 31}, {}, 0},
                                        l);
    // Windows-1251 cannot encode "≥", so the page gives its code point 8805 as a character
    // reference.
    EXPECT_TRUE(html.contains("<td>&#8805;65535</td>")) << html.toStdString();
    // No "?" appears before the speed, so the encoder's own substitute character never takes the
    // place of a missing character.
    EXPECT_FALSE(html.contains("?65535"));
    // The heading's name keeps its Cyrillic as it is. ✓ and 😀 become references by code point, and
    // the literal "?" passes through unchanged.
    EXPECT_TRUE(html.contains(QByteArray("\xca\xe0\xf0\xf2\xe0 &#10003; &#128512; ?"))) << html.toStdString();
}

// 260 hourly readings on adapter 2, from 1:00 on December 1. The last one falls about eleven days
// later, so all are in range.
TEST(CardListing, ListsEveryReadingInRangeAndTheStoredTotals)
{
    auto d = make_data_set();
    for (int k = 1; k <= 260; ++k) {
        reading_time(d->adapters, 2, k) = at(12, 1, 0, 0) + k / 24.0;
        reading_ip(d->adapters, 2, k).assign(QStringLiteral("10.0.0.7"));
        reading_in_kb(d->adapters, 2, k) = 1.5f;
        reading_speed(d->adapters, 2, k) = 100;
    }
    set_reading_count(d->adapters, 2, 260);
    card_exit_costs(d->adapters, 2).exit_cost_in = 7;
    const Listing l = card_listing(d->adapters, 2, day_range({2026, 12, 1}, {2026, 12, 31}));
    // 260 reading rows, then a blank row and the totals row.
    ASSERT_EQ(l.rows.size(), 262u);
    EXPECT_EQ(l.rows[0], (Listing::Row{QStringLiteral("01.12.2026 1:00:00"), QStringLiteral("10.0.0.7"),
                                       QStringLiteral("1.500"), QStringLiteral("0"), QStringLiteral("100 Мб/с"),
                                       QStringLiteral("0"), QStringLiteral("0")}));
    // The totals row reports the card's stored exit costs (7 in, 0 out), not a sum over the
    // readings.
    const Listing::Row totals{QString(), QString(), QString(), QString(), QStringLiteral("Потрачено средств:"),
                              QStringLiteral("7.000"), QStringLiteral("0")};
    EXPECT_EQ(l.rows.back(), totals);
    const Listing none = card_listing(d->adapters, 2, day_range({2025, 1, 1}, {2025, 1, 2}));
    // A range with no readings still gives the blank row and the totals.
    ASSERT_EQ(none.rows.size(), 2u);
    EXPECT_EQ(none.rows.back(), totals) << "the totals do not depend on the range";
    set_reading_count(d->adapters, 2, 100000);
    // The count is held to what the store can hold. Slots past the 260 written have a zero time,
    // which no 2026 range includes, so the rows stay at 262.
    EXPECT_EQ(card_listing(d->adapters, 2, day_range({2026, 1, 1}, {2027, 1, 1})).rows.size(), 262u)
        << "a count from a broken file is held to the store";
}

// Each case maps a day to the first and last days of the month before it.
TEST(PreviousMonth, HasTheMonthsRealLength)
{
    const struct {
        QDate today, first, last;
    } cases[] = {
        {{2026, 12, 12}, {2026, 11, 1}, {2026, 11, 30}},
        {{2027, 1, 5}, {2026, 12, 1}, {2026, 12, 31}},
        {{2028, 3, 31}, {2028, 2, 1}, {2028, 2, 29}},
    };
    // The cases cover a plain month, one across the year's end, and February 2028 with its 29th
    // day.
    for (const auto &c : cases)
        EXPECT_EQ(previous_month(c.today), std::make_pair(c.first, c.last)) << c.today.toString().toStdString();
}

// The page is compared whole, line ends included, so any change in html_report's spacing or line
// breaks must be made here too.
TEST(HtmlReport, IsTheTableLineByLine)
{
    Listing l{provider_captions(), {}, {}};
    // The markup characters in the second cell must be escaped, and each empty cell comes out as
    // "-".
    l.add({QStringLiteral("01.12.2026 9:00:00"), QStringLiteral("<b>&"), QString(), QStringLiteral("2.250"),
                      QString(), QString(), QString()});
    l.add({QString(), QStringLiteral("Потрачено средств:"), QStringLiteral("2.250")});
    // The provider heading with credit set and 2.25 due. It adds the sum line and the credit line
    // under the dates.
    ReportHeading h{ReportHeading::Provider, QStringLiteral("A \"Б\""), {2026, 12, 1}, {2026, 12, 31}, true, 2.25f};
    const QByteArray html = html_report(h, l);
    // from_cp1251 decodes the page back from the Windows-1251 bytes that html_report writes.
    const QString text = from_cp1251(std::string_view(html.constData(), static_cast<std::size_t>(html.size())));
    const QString expected =
        QStringLiteral("<html>\r\n<head>\r\n<meta charset=\"windows-1251\">\r\n<title>HTML-Отчет: A &quot;Б&quot;</title>\r\n"
                       "</head>\r\n<body>\r\n<div>Статистика сеансов работы</div>\r\n"
                       "<div><b>Провайдер: A &quot;Б&quot;</b></div>\r\n<div>Дата начала: 01.12.2026</div>\r\n"
                       "<div>Дата окончания: 31.12.2026</div>\r\n<br>\r\n"
                       "<div>Необходимо заплатить: 2.250 р.</div>\r\n<div>Оплата производится в кредит</div>\r\n"
                       "<table border=\"1\" bordercolor=\"#000000\">\r\n<tr>\r\n"
                       "<td><b><center>Начало сеанса</center></b></td>\r\n<td><b><center>Окончание сеанса</center></b></td>\r\n"
                       "<td><b><center>Время</center></b></td>\r\n<td><b><center>Стоимость</center></b></td>\r\n"
                       "<td><b><center>Скорость</center></b></td>\r\n<td><b><center>Принято байт</center></b></td>\r\n"
                       "<td><b><center>Отправлено байт</center></b></td>\r\n</tr>\r\n<tr>\r\n"
                       "<td>01.12.2026 9:00:00</td>\r\n<td>&lt;b&gt;&amp;</td><td>-</td><td>2.250</td><td>-</td><td>-</td><td>-</td></tr>"
                       "<td></td>\r\n<td>Потрачено средств:</td><td>2.250</td><td>-</td><td>-</td><td>-</td><td>-</td></tr>"
                       "</table>\r\n</body>\r\n</html>\r\n");
    EXPECT_EQ(text, expected);

    // Nothing listed: an empty heading line and the plain payment line.
    const QString empty = from_cp1251(html_report(ReportHeading{ReportHeading::Nothing, {}, {2026, 12, 1}, {2026, 12, 12}, {}, 0},
                                                  Listing{provider_captions(), {}, {}})
                                          .toStdString());
    // With the Nothing heading, the provider line is empty and the heading runs straight on to the
    // dates.
    EXPECT_TRUE(empty.contains(QStringLiteral("работы</div>\r\n\r\n<div>Дата начала: 01.12.2026</div>")));
    // Without a provider, the balance line with a zero balance takes the place of the payment
    // lines.
    EXPECT_TRUE(empty.contains(QStringLiteral("<div>Остаток суммы на счете: 0</div>\r\n<table")));
    // An empty listing still writes the caption row, followed by an opening row tag with no cells.
    EXPECT_TRUE(empty.endsWith(QStringLiteral("</tr>\r\n<tr>\r\n</table>\r\n</body>\r\n</html>\r\n")));
}

// Any provider or card name gives a file in the data folder whose temporary still fits a file
// name's 255 bytes: "/" and control characters become "_", and the name is cut whole characters
// at a time.
TEST(ReportFile, EveryNameGivesAFileNameInTheFolder)
{
    // The limit is 255 − 8 bytes for the temporary's parts − 27 bytes for " отчет
    // 12.12.2026.html". That leaves 220 bytes of name, or 221 with ".csv".
    const QString x225(225, u'x');
    // One code point that is two UTF-16 units and four UTF-8 bytes, so a cut through it would
    // split a pair.
    const QString smile = QString::fromUcs4(U"\U0001F600");
    const struct {
        const char *what;
        QString name;
        QString suffix;
        QString file;
    } cases[] = {
        {"plain", QStringLiteral("МТС"), QStringLiteral(".html"), QStringLiteral("МТС отчет 12.12.2026.html")},
        {"nothing listed", QString(), QStringLiteral(".html"), QStringLiteral(" отчет 12.12.2026.html")},
        {"udev's card name", QStringLiteral("RTL8111/8168/8411 PCI Express Gigabit Ethernet Controller"), QStringLiteral(".csv"),
         QStringLiteral("RTL8111_8168_8411 PCI Express Gigabit Ethernet Controller отчет 12.12.2026.csv")},
        {"a way out of the folder", QStringLiteral("../../etc/x"), QStringLiteral(".html"),
         QStringLiteral(".._.._etc_x отчет 12.12.2026.html")},
        {"control characters", QStringLiteral("a\nb\rc\x1b[31md") + QChar(0) + QStringLiteral("e\x7f") + QChar(0x85) + u'f',
         QStringLiteral(".html"), QStringLiteral("a_b_c_[31md_e__f отчет 12.12.2026.html")},
        // 220 bytes of name + 27 of " отчет 12.12.2026.html" + 8 of the temporary's "." and ".XXXXXX".
        {"225 characters", x225, QStringLiteral(".html"), x225.left(220) + QStringLiteral(" отчет 12.12.2026.html")},
        {"225 characters, a shorter suffix", x225, QStringLiteral(".csv"), x225.left(221) + QStringLiteral(" отчет 12.12.2026.csv")},
        {"two-byte letters", QString(111, u'Ж'), QStringLiteral(".html"), QString(110, u'Ж') + QStringLiteral(" отчет 12.12.2026.html")},
        {"a letter across the limit", u'x' + QString(110, u'Ж'), QStringLiteral(".html"),
         u'x' + QString(109, u'Ж') + QStringLiteral(" отчет 12.12.2026.html")},
        {"a surrogate pair across the limit", QString(218, u'x') + smile, QStringLiteral(".html"),
         QString(218, u'x') + QStringLiteral(" отчет 12.12.2026.html")},
        {"a surrogate pair within it", QString(216, u'x') + smile + u'y', QStringLiteral(".html"),
         QString(216, u'x') + smile + QStringLiteral(" отчет 12.12.2026.html")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // A cut never splits a character. For example, "x" plus 110 "Ж" is 221 bytes, so one whole
        // "Ж" goes and 219 bytes remain. 218 "x" plus the smile would be 222 bytes, so the smile
        // is dropped whole.
        EXPECT_EQ(report_file_name(c.name, {2026, 12, 12}, c.suffix), c.file);
    }
}

// Reads the CSV the way a spreadsheet would: Python's csv module, a ';' delimiter and a UTF-8
// byte-order mark. The test needs python3 on the path.
TEST(CsvReport, ASpreadsheetReadsTheNumbersAndTexts)
{
    Calls c;
    c.add(at(12, 1, 9, 0), at(12, 1, 10, 0), 2.25f, 1048576, 2048);
    provider_numbers(c.data->providers, kP).price_mb_in = 0.5f;
    float total = 0;
    Listing l = provider_listing(c.data->providers, c.data->calls, kP, day_range({2026, 12, 1}, {2026, 12, 31}), total);
    // A cell with the delimiter and quotes in it must come back unchanged, which shows the writer
    // quotes it.
    l.rows[0][1] = QStringLiteral("a; \"b\"");
    const QByteArray csv = csv_report(l);
    ASSERT_TRUE(csv.startsWith("\xEF\xBB\xBF"));

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("report.csv"));
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(csv);
    out.close();
    QProcess python;
    python.start(QStringLiteral("python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import csv, json, sys\n"
                                 "rows = list(csv.reader(open(sys.argv[1], encoding='utf-8-sig', newline=''), delimiter=';'))\n"
                                 "print(json.dumps(rows, ensure_ascii=False))"),
                  file});
    ASSERT_TRUE(python.waitForFinished(20000));
    const QJsonArray rows = QJsonDocument::fromJson(python.readAllStandardOutput()).array();
    // Seven records: the caption row, the call, a blank, and the four closing rows.
    ASSERT_EQ(rows.size(), 7) << python.readAllStandardError().toStdString();
    auto cell = [&](int r, int c) { return rows[r].toArray()[c].toString(); };
    EXPECT_EQ(cell(0, 0), QStringLiteral("Начало сеанса"));
    EXPECT_EQ(cell(1, 0), QStringLiteral("01.12.2026 9:00:00"));
    EXPECT_EQ(cell(1, 1), QStringLiteral("a; \"b\""));
    EXPECT_EQ(cell(1, 2), QStringLiteral("1:00:00"));
    // Numbers use a decimal comma so that a comma-locale spreadsheet reads them as numbers.
    EXPECT_EQ(cell(1, 3), QStringLiteral("2,250"));
    EXPECT_EQ(cell(1, 5), QStringLiteral("1048576"));
    EXPECT_EQ(cell(5, 1), QStringLiteral("   Принято Мбайт:"));
    EXPECT_EQ(cell(5, 2), QStringLiteral("1,000"));
    // The received-megabytes row is record 5, one past its listing index because of the caption
    // row. Its price drops the screen's trailing mark.
    EXPECT_EQ(cell(5, 3), QStringLiteral("0,5")) << "no price mark";
    EXPECT_EQ(cell(5, 4), QStringLiteral("0,50"));

    auto d = make_data_set();
    reading_time(d->adapters, 1, 1) = at(12, 1, 0, 0);
    reading_speed(d->adapters, 1, 1) = 100;
    set_reading_count(d->adapters, 1, 1);
    const QString card = QString::fromUtf8(csv_report(card_listing(d->adapters, 1, day_range({2026, 12, 1}, {2026, 12, 2}))));
    // The card's speed is written as a bare number, without the unit the screen adds.
    EXPECT_TRUE(card.contains(QStringLiteral(";100;"))) << card.toStdString();
}

// The screen shows a span as a time of day; the spreadsheet gets hours that add up.
TEST(CsvReport, DurationsKeepTheirWholeDays)
{
    Calls c;
    c.add(at(12, 1, 9, 0), at(12, 2, 10, 0), 1, 0, 0);     // 25 hours
    c.add(at(12, 3, 9, 0), at(12, 3, 9, 30, 15), 1, 0, 0); // 30 min 15 s
    c.add(at(12, 4, 0, 0), at(12, 4, 0, 0, 59), 1, 0, 0);  // under a minute
    float total = 0;
    // Three calls, a blank row and four closing rows make eight rows. The time total sits in row
    // 4.
    const Listing l = provider_listing(c.data->providers, c.data->calls, kP, day_range({2026, 12, 1}, {2026, 12, 31}), total);
    ASSERT_EQ(l.rows.size(), 8u);
    EXPECT_EQ(l.rows[0][2], QStringLiteral("1:00:00")) << "the screen as it was";
    // 25:00:00 + 0:30:15 + 0:00:59 = 25:31:14. The screen drops the whole day from that total.
    EXPECT_EQ(l.rows[4][2], QStringLiteral("1:31:14"));
    const QStringList lines = QString::fromUtf8(csv_report(l)).split(QStringLiteral("\r\n"));
    const struct {
        int line;
        QString cell;
    } cases[] = {{1, QStringLiteral("25:00:00")}, {2, QStringLiteral("0:30:15")}, {3, QStringLiteral("0:00:59")},
                 {5, QStringLiteral("25:31:14")}};
    for (const auto &k : cases)
        EXPECT_EQ(lines[k.line].split(u';')[2], k.cell) << lines[k.line].toStdString();
}

TEST(Charts, SumADaysCallsAndTakeTheReadingsDifferences)
{
    Calls c;
    c.add(at(12, 1, 9, 0), at(12, 1, 10, 0), 2, 0, 0);
    c.add(at(12, 1, 20, 0), at(12, 1, 20, 30), 1, 0, 0);
    c.add(at(12, 3, 9, 0), at(12, 3, 9, 15), 0.5f, 0, 0);
    // Calls on December 1 and 3, so the chart has one point per day that has calls.
    const ChartData provider = provider_chart(c.data->providers, c.data->calls, kP, day_range({2026, 12, 1}, {2026, 12, 31}));
    ASSERT_EQ(provider.series.size(), 2u);
    ASSERT_EQ(provider.series[0].points.size(), 2u);
    EXPECT_EQ(provider.series[0].points[0].first.date(), QDate(2026, 12, 1));
    // The first series sums a day's costs: 2 + 1 = 3 on December 1.
    EXPECT_DOUBLE_EQ(provider.series[0].points[0].second, 3);
    // The second series sums a day's hours (1 + 0.5) and is drawn on the right axis.
    EXPECT_NEAR(provider.series[1].points[0].second, 1.5, 1e-9);
    EXPECT_NEAR(provider.series[1].points[1].second, 0.25, 1e-9);
    EXPECT_TRUE(provider.series[1].right_axis);
    EXPECT_TRUE(provider_chart(c.data->providers, c.data->calls, kP, day_range({2025, 1, 1}, {2025, 1, 2}))
                    .series[0].points.empty()) << "nothing listed, nothing drawn";

}

// A card's readings are 32-bit octet counters in KiB: the chart shows what moved between two
// readings, across a wrap at 4 GiB, and nothing for the first reading, which only starts the count.
TEST(Charts, ACardsCountersWrapAt4GiB)
{
    // 2^32 bytes expressed in KiB, which is where a reading's counter starts again from zero.
    constexpr float kWrapKb = 4194304; // 2^32 bytes
    auto d = make_data_set();
    const struct {
        float in_kb;
        float out_kb;
    } readings[] = {
        {1024, 10},                  // the start: no amount
        {3072, 10},                  // 2 MiB in, nothing out
        {512, kWrapKb - 1024},       // in wrapped: 4 GiB - 3 MiB + 0.5 MiB
        {kWrapKb - 512, 1024 + 512}, // out wrapped: 1 MiB + 1.5 MiB
        {6.0e6f, 1536},              // beyond any 32-bit counter (not ours)
        {1024, 1536},                // a drop from there is no wrap: a restart
    };
    const int count = static_cast<int>(std::size(readings));
    for (int k = 1; k <= count; ++k) {
        reading_time(d->adapters, 1, k) = at(12, k, 12, 0);
        reading_in_kb(d->adapters, 1, k) = readings[k - 1].in_kb;
        reading_out_kb(d->adapters, 1, k) = readings[k - 1].out_kb;
    }
    set_reading_count(d->adapters, 1, count);
    const ChartData card = card_chart(d->adapters, 1, day_range({2026, 12, 1}, {2026, 12, 31}));
    ASSERT_EQ(card.series.size(), 2u);
    EXPECT_EQ(card.series[0].name, QStringLiteral("Принято Мбайт за интервал"));
    EXPECT_EQ(card.series[1].name, QStringLiteral("Отправлено Мбайт за интервал"));
    // The traced values: 3072 − 1024 KiB = 2 MiB. Then (4194304 − 3072 + 512) / 1024 = 4093.5.
    // Then 4194304 − 512 − 512 KiB = 4095. 6.0e6 exceeds the wrap, so the drop after it is taken
    // as a restart, and the new 1024 KiB counts as 1 MiB.
    const double in[] = {2, 4093.5, 4095, 6.0e6 / 1024 - 4095.5, 1};
    // For "out": 4194304 − 1024 − 10 KiB is 4096 − 1 − 10/1024 MiB. The wrap from 4194304 − 1024
    // to 1536 moves 1024 + 1536 KiB, which is 2.5 MiB.
    const double out[] = {0, 4096 - 1 - 0.009765625, 2.5, 0, 0};
    ASSERT_EQ(card.series[0].points.size(), std::size(in)) << "the first reading is no amount";
    for (std::size_t i = 0; i < std::size(in); ++i) {
        SCOPED_TRACE(i);
        // Each amount is dated at the reading that ends its interval, so the points run from
        // December 2 to December 6.
        EXPECT_EQ(card.series[0].points[i].first.date(), QDate(2026, 12, static_cast<int>(i) + 2));
        EXPECT_NEAR(card.series[0].points[i].second, in[i], 1e-3);
        EXPECT_NEAR(card.series[1].points[i].second, out[i], 1e-3);
    }
    const ChartData later = card_chart(d->adapters, 1, day_range({2026, 12, 3}, {2026, 12, 31}));
    ASSERT_EQ(later.series[0].points.size(), 4u);
    // The first point in range is still the difference from December 2's reading, which lies
    // outside the range.
    EXPECT_NEAR(later.series[0].points[0].second, 4093.5, 1e-3) << "counted from the reading before the range";
}

// The date axis runs over whole days and puts its ticks on midnights, each day labelled once.
TEST(Charts, TheDateAxisTicksWholeDays)
{
    // ticks gives the expected count, where 0 means any count in 2..7 whose ticks still land on
    // midnights.
    const struct {
        QDate first, last;
        int ticks;
    } cases[] = {
        {{2026, 12, 13}, {2026, 12, 13}, 2},
        {{2026, 12, 1}, {2026, 12, 3}, 4},
        {{2026, 11, 1}, {2026, 11, 30}, 7},
        {{2026, 12, 1}, {2026, 12, 31}, 5},
        {{2024, 1, 1}, {2026, 12, 13}, 0}, // any count, as long as the ticks are whole days
        {{2026, 12, 13}, {2026, 12, 1}, 2}, // a reversed range lists nothing: one day
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.first.toString(Qt::ISODate).toStdString() + " " + c.last.toString(Qt::ISODate).toStdString());
        const DayAxis axis = day_axis(c.first, c.last);
        EXPECT_EQ(axis.from, QDateTime(c.first, QTime(0, 0)));
        // The axis may run past the last day. December's 31 days cannot split into the 4 equal
        // gaps of 5 ticks, so the end must move to a later midnight.
        EXPECT_GE(axis.to, QDateTime(std::max(c.first, c.last).addDays(1), QTime(0, 0)));
        if (c.ticks != 0) {
            EXPECT_EQ(axis.ticks, c.ticks);
        }
        ASSERT_GE(axis.ticks, 2);
        EXPECT_LE(axis.ticks, 7);
        const qint64 span = axis.from.msecsTo(axis.to);
        QSet<QDate> labels;
        for (int i = 0; i < axis.ticks; ++i) {
            // Spreads the ticks evenly in milliseconds. Each one must land exactly on a midnight,
            // and each on a different date.
            const QDateTime tick = axis.from.addMSecs(span * i / (axis.ticks - 1));
            EXPECT_EQ(tick.time(), QTime(0, 0)) << tick.toString(Qt::ISODate).toStdString();
            labels.insert(tick.date());
        }
        EXPECT_EQ(labels.size(), axis.ticks);
    }
}
