// The report window on its own files, its boxes answered by the fake dialogs.
#include <filesystem>
#include <fstream>

#include <QApplication>
#include <QChartView>
#include <QDir>
#include <QKeyEvent>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>
#include <QDateEdit>
#include <QDateTimeAxis>
#include <QLineSeries>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include "datastore/cp1251.h"
#include "datastore/data_files.h"
#include "platform/fake/fake_dialogs.h"
#include "platform/fake/fake_services.h"
#include "report/report_window.h"
#include "support/accessible_names.h"
#include "support/control.h"
#include "support/qt_print.h"

namespace fs = std::filesystem;
using namespace datastore;

// Prints a QDate as an ISO date in failure messages. It sits in the global namespace, next to
// QDate, so argument-dependent lookup finds it for the date comparisons below.
inline void PrintTo(const QDate &date, std::ostream *os)
{
    *os << date.toString(Qt::ISODate).toStdString();
}

namespace {

// The listing is the control named "LV", used as a table.
QTableWidget *listing_table(const QWidget &w)
{
    return control<QTableWidget>(w, "LV");
}

// Each test runs with a fresh temporary folder as the current directory. The window reads and
// saves its files there, and tells_a_saved_file compares saved paths against QDir::currentPath().
class ReportWindow : public ::testing::Test {
protected:
    // The data set is built and edited here but not written until open() calls save_all. A test
    // may change it further before calling open().
    void SetUp() override
    {
        // The old directory is kept so TearDown can restore it. TearDown runs before dir_ is
        // destroyed, so the process never stays inside a removed folder.
        old_dir_ = fs::current_path();
        fs::current_path(dir_.path().toStdString());
        data = make_data_set();
        // The data's provider 2 is the one the window lists at row 1: click_provider(1) shows this
        // name in the caption and this call's cost.
        provider_texts(data->providers, 2).name.assign(QStringLiteral("МТС"));
        provider_numbers(data->providers, 2).price_mb_in = 1;
        // Times are today's day number plus fractions of a day. 0.25 and 0.3 give a call of 0.05
        // day, which is 0.05 × 24 h = 1.2 h, drawn as "1:12:00" in the browser test.
        const double today = date_of(clock.now());
        call_start(data->calls, 2, 1) = today + 0.25;
        call_end(data->calls, 2, 1) = today + 0.3;
        call_duration(data->calls, 2, 1) = 0.05;
        call_cost(data->calls, 2, 1) = 4;
        // The next-call counter is set one past the last call written. The test that adds call 2
        // moves it to 3.
        set_next_call(data->providers, 2, 2);
        card_description(data->adapters, 1).assign(QStringLiteral("Intel I211 (eth0)"));
        // One reading of card 1 at noon today. A card listing then has 3 rows: this reading and
        // two closing rows.
        reading_time(data->adapters, 1, 1) = today + 0.5;
        set_reading_count(data->adapters, 1, 1);
    }
    void TearDown() override { fs::current_path(old_dir_); }

    // Writes the data set to disk, then builds a new window. Assigning to window destroys the
    // previous one, so a test may call open() more than once.
    report::ReportWindow &open(report::ReportInputs inputs = {})
    {
        // An empty result from save_all is taken as success.
        EXPECT_TRUE(save_all(*data, {}).empty());
        // Default inputs are used only when the first name is empty. Tests that pass their own
        // inputs must set names[0] to keep them.
        if (inputs.names[0].isEmpty()) {
            // Nine names, with "-" for unused slots. The first test shows a "-" entry is not
            // listed: 8 names plus "-" give 8 rows.
            inputs.names = {QStringLiteral("Дом"), QStringLiteral("МТС"), QStringLiteral("-"), QStringLiteral("-"),
                            QStringLiteral("-"), QStringLiteral("-"), QStringLiteral("-"), QStringLiteral("-"),
                            QStringLiteral("-")};
            inputs.card1 = QStringLiteral("Intel I211 (eth0)");
        }
        // The opener records each path it is asked to open and answers with opener_works, so a
        // test can make opening fail.
        window = std::make_unique<report::ReportWindow>(nullptr, inputs, dialogs, clock, [this](const QString &path) {
            opened.push_back(path);
            return opener_works;
        });
        // Files are read into the window first, then its start state is shown.
        window->read_files();
        window->show_start_state();
        return *window;
    }
    void click_provider(int row)
    {
        // Sets the row, then calls the click handler directly, standing in for a mouse click on
        // that name.
        control<QListWidget>(*window, "Prov_spis")->setCurrentRow(row);
        window->on_provider_clicked();
    }
    // The listing saved as the HTML report named `name`, as text.
    QString saved_html(const QString &name)
    {
        // suiButton3 saves the HTML report. The box it shows is read from the fake dialogs.
        control<QPushButton>(*window, "suiButton3")->click();
        // The report's file name: the provider or card name, " отчет ", today as dd.MM.yyyy, and
        // ".html".
        const QString file = name + QStringLiteral(" отчет ") + today().toString(QStringLiteral("dd.MM.yyyy")) +
                             QStringLiteral(".html");
        EXPECT_EQ(dialogs.messages.back().text, QString(QStringLiteral("Отчет сохранен\r") + QDir::current().absoluteFilePath(file)))
            << "the box names the file it saved";
        // Read as raw bytes and decoded from cp1251, the encoding the report is checked in.
        std::ifstream in(file.toStdString(), std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), {}};
        return from_cp1251(std::string_view(bytes));
    }

    // "Отчет сохранен" and the whole path of a file the window saved in the data folder.
    static bool tells_a_saved_file(const QString &text)
    {
        // The path is whatever follows the prefix. It exists only if the prefix matched, which
        // startsWith checks in the same expression.
        const QString prefix = QStringLiteral("Отчет сохранен\r");
        const QFileInfo file(text.mid(prefix.size()));
        return text.startsWith(prefix) && file.isAbsolute() && file.absolutePath() == QDir::currentPath() &&
               file.exists();
    }

    // The window's "today", by the same clock it reads.
    QDate today()
    {
        // Derived from the same fake clock the window reads, so both agree on the day.
        const CivilDate d = decode_date(clock.now());
        return QDate(d.year, d.month, d.day);
    }

    // Declared first, so it is created before SetUp changes into it and destroyed after every
    // other member.
    QTemporaryDir dir_;
    fs::path old_dir_;
    platform::FakeClock clock;
    std::unique_ptr<DataSet> data;
    platform::FakeDialogs dialogs;
    std::unique_ptr<report::ReportWindow> window;
    std::vector<QString> opened;
    // Set to false by a test to make the opener report failure.
    bool opener_works = true;
};

} // namespace

TEST_F(ReportWindow, OpensFoldedWithTheNamesAndCardsGiven)
{
    report::ReportInputs inputs;
    for (std::size_t i = 0; i < 8; ++i)
        inputs.names[i] = QStringLiteral("Провайдер %1").arg(i + 1);
    inputs.names[8] = QStringLiteral("-");
    report::ReportWindow &w = open(inputs);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Статистика, отчеты"));
    EXPECT_EQ(control<QListWidget>(w, "Prov_spis")->count(), 8);
    EXPECT_EQ(control<QRadioButton>(w, "Radio1")->text(), QStringLiteral("Сетевая карта не определена"));
    EXPECT_FALSE(control<QRadioButton>(w, "Radio1")->isEnabled());
    // Geometry is taken folded, to compare after unfolding and folding again.
    const QRect folded = listing_table(w)->geometry();
    const int folded_panel = control<QFrame>(w, "Panel1")->height();
    EXPECT_GT(folded.y(), control<QFrame>(w, "Panel1")->geometry().bottom()) << "the listing under the panel's caption";
    EXPECT_EQ(listing_table(w)->horizontalHeaderItem(0)->text(), QStringLiteral("Начало сеанса"));
    // The start date defaults to the first of the current month.
    EXPECT_EQ(control<QDateEdit>(w, "DTP11")->date(), QDate(today().year(), today().month(), 1));
    // Kind 0 before anything is listed. A provider listing gives 1 and a card listing gives 2, as
    // the next test shows.
    EXPECT_EQ(w.report_kind(), 0);

    // Unfolded, the panel pushes the listing down by what it gains, and the listing gives as much.
    w.unfold_panel();
    // The panel's growth. The listing's top moves down by exactly this much while its bottom stays
    // put, so the listing shrinks by the same amount.
    const int gained = control<QFrame>(w, "Panel1")->height() - folded_panel;
    EXPECT_GT(gained, control<QListWidget>(w, "Prov_spis")->height());
    // adjusted(0, gained, 0, 0) moves only the top edge down by gained.
    EXPECT_EQ(listing_table(w)->geometry(), folded.adjusted(0, gained, 0, 0));
    w.fold_panel();
    EXPECT_EQ(listing_table(w)->geometry(), folded);
}

TEST_F(ReportWindow, ListsAProviderThenACardAndDatesRelist)
{
    report::ReportWindow &w = open();
    click_provider(1);
    EXPECT_EQ(w.report_kind(), 1);
    // One call plus five closing rows gives 6 rows. A provider with no calls gives 5.
    ASSERT_EQ(listing_table(w)->rowCount(), 6);
    // Column 3 holds the cost with three decimals: 4 becomes "4.000".
    EXPECT_EQ(listing_table(w)->item(0, 3)->text(), QStringLiteral("4.000"));
    EXPECT_EQ(control<QLabel>(w, "panel_caption")->text(), QStringLiteral("Настройка отображения данных <<МТС>>"));
    EXPECT_FLOAT_EQ(w.listed_cost_total(), 4);
    control<QPushButton>(w, "chart_toggle")->click();
    EXPECT_FALSE(control<QChartView>(w, "chart_view")->isHidden());
    EXPECT_TRUE(listing_table(w)->isHidden());
    ASSERT_EQ(control<QChartView>(w, "chart_view")->chart()->series().size(), 2);
    // The single call gives the first series one point.
    EXPECT_EQ(static_cast<QLineSeries *>(control<QChartView>(w, "chart_view")->chart()->series()[0])->count(), 1);
    // Toggled back so the card listing below is checked as a table.
    control<QPushButton>(w, "chart_toggle")->click();

    control<QRadioButton>(w, "Radio1")->click();
    EXPECT_EQ(w.report_kind(), 2);
    EXPECT_EQ(listing_table(w)->horizontalHeaderItem(1)->text(), QStringLiteral("IP адрес"));
    // One reading plus two closing rows.
    EXPECT_EQ(listing_table(w)->rowCount(), 3);
    EXPECT_FLOAT_EQ(w.listed_cost_total(), 4) << "kept from the provider listing";

    // With the range starting tomorrow, noon today falls outside it, leaving the two closing rows.
    control<QDateEdit>(w, "DTP11")->setDate(today().addDays(1)); // a range after the reading
    EXPECT_EQ(listing_table(w)->rowCount(), 2);
    control<QPushButton>(w, "suiButton2")->click(); // "Показать всё"
    EXPECT_EQ(listing_table(w)->rowCount(), 3);
    // Clicking a provider resets the range, so today's call is listed again.
    click_provider(1);
    EXPECT_EQ(listing_table(w)->rowCount(), 6) << "the range from the first call to today";
}

TEST_F(ReportWindow, ReportsAreSavedInTheDataFolderAndReplacedTheSameDay)
{
    report::ReportWindow &w = open();
    const QString date = today().toString(QStringLiteral("dd.MM.yyyy"));
    // With nothing listed the name part is empty, so the file name starts with a space.
    control<QPushButton>(w, "suiButton3")->click();
    EXPECT_TRUE(fs::exists(QString(QStringLiteral(" отчет ") + date + QStringLiteral(".html")).toStdString()))
        << "saved before anything was listed";
    click_provider(1);
    control<QPushButton>(w, "suiButton3")->click();
    control<QPushButton>(w, "suiButton3")->click();
    // One box per save. The second and third saves share a name and replace the same file rather
    // than making new ones.
    ASSERT_EQ(dialogs.messages.size(), 3u);
    EXPECT_TRUE(tells_a_saved_file(dialogs.messages[2].text)) << dialogs.messages[2].text.toStdString();
    const fs::path file = QString(QStringLiteral("МТС отчет ") + date + QStringLiteral(".html")).toStdString();
    std::ifstream in(file, std::ios::binary);
    const std::string html{std::istreambuf_iterator<char>(in), {}};
    // A raw byte search works here because the cell text is ASCII, which encodes the same in
    // cp1251.
    EXPECT_NE(html.find("<td>4.000</td>"), std::string::npos);

    // The fake open-file dialog answers with this path. suiButton1 passes it to the opener.
    dialogs.files = {QString::fromStdString(fs::absolute(file).string())};
    control<QPushButton>(w, "suiButton1")->click();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_TRUE(opened[0].endsWith(QStringLiteral(".html")));
    // The opener now fails. The window must tell the user, naming xdg-open.
    opener_works = false;
    dialogs.files = {QString::fromStdString(fs::absolute(file).string())};
    control<QPushButton>(w, "suiButton1")->click();
    EXPECT_TRUE(dialogs.messages.back().text.contains(QStringLiteral("xdg-open")));
}

// Folding the panel is a matter of room: the range listed stays, so the saved report names the
// dates its rows come from.
TEST_F(ReportWindow, FoldingThePanelKeepsTheRangeTheReportNames)
{
    // First and last day of the previous month. For a 30-day month, first plus 29 days is the
    // 30th.
    const QDate first = QDate(today().year(), today().month(), 1).addMonths(-1);
    const QDate last = first.addDays(first.daysInMonth() - 1);
    // Call 2 falls on the 10th of that month, so only it lies in the previous-month range.
    const double day = encode_date({first.year(), first.month(), 10});
    call_start(data->calls, 2, 2) = day + 0.5;
    call_end(data->calls, 2, 2) = day + 0.6;
    call_duration(data->calls, 2, 2) = 0.1;
    call_cost(data->calls, 2, 2) = 7;
    // Moved one past the call just added.
    set_next_call(data->providers, 2, 3);
    report::ReportWindow &w = open();
    const QRect folded = listing_table(w)->geometry();
    control<QToolButton>(w, "panel_button")->click(); // unfold
    click_provider(1);
    control<QPushButton>(w, "suiButton4")->click(); // "Прошлый месяц"
    ASSERT_EQ(listing_table(w)->rowCount(), 6);
    // Today's call is outside last month, so row 0 is the 7.000 call and the row count is again
    // one call plus five closing rows.
    ASSERT_EQ(listing_table(w)->item(0, 3)->text(), QStringLiteral("7.000"));
    control<QToolButton>(w, "panel_button")->click(); // fold
    EXPECT_EQ(listing_table(w)->geometry(), folded);
    EXPECT_EQ(control<QDateEdit>(w, "DTP11")->date(), first);
    EXPECT_EQ(control<QDateEdit>(w, "DTP21")->date(), last);
    const QString html = saved_html(QStringLiteral("МТС"));
    EXPECT_TRUE(html.contains(QStringLiteral("Дата начала: ") + first.toString(QStringLiteral("dd.MM.yyyy")) + u'<'))
        << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("Дата окончания: ") + last.toString(QStringLiteral("dd.MM.yyyy")) + u'<'));
    EXPECT_TRUE(html.contains(QStringLiteral("<td>7.000</td>")));
    EXPECT_FALSE(html.contains(QStringLiteral("<td>4.000</td>"))) << "today's call is not in that range";
}

// A chart of one day labels that day once, and its legend says what each point counts.
TEST_F(ReportWindow, TheChartLabelsWholeDaysAndNamesItsUnit)
{
    report::ReportWindow &w = open();
    control<QRadioButton>(w, "Radio1")->click();
    const QDate day = today();
    // Start and end on the same day, a one-day range.
    control<QDateEdit>(w, "DTP11")->setDate(day);
    control<QDateEdit>(w, "DTP21")->setDate(day);
    QChart *chart = control<QChartView>(w, "chart_view")->chart();
    const auto axes = chart->axes(Qt::Horizontal);
    ASSERT_EQ(axes.size(), 1);
    const auto *days = qobject_cast<QDateTimeAxis *>(axes[0]);
    ASSERT_NE(days, nullptr);
    // At least two ticks, so the division by tickCount - 1 below is never by zero.
    ASSERT_GE(days->tickCount(), 2);
    QStringList labels;
    // Ticks are spaced evenly from min to max. Tick i lies at span × i / (tickCount - 1), so i = 0
    // is min and the last i is max.
    const qint64 span = days->min().msecsTo(days->max());
    for (int i = 0; i < days->tickCount(); ++i) {
        const QDateTime tick = days->min().addMSecs(span * i / (days->tickCount() - 1));
        EXPECT_EQ(tick.time(), QTime(0, 0)) << tick.toString(Qt::ISODate).toStdString();
        labels << tick.toString(days->format());
    }
    EXPECT_EQ(labels.first(), day.toString(QStringLiteral("dd.MM.yyyy")));
    // removeDuplicates returns how many it removed. Zero means each tick has its own label.
    EXPECT_EQ(labels.removeDuplicates(), 0) << labels.join(u' ').toStdString();
    ASSERT_EQ(chart->series().size(), 2);
    EXPECT_EQ(chart->series()[0]->name(), QStringLiteral("Принято Мбайт за интервал"));
}

// Without credit the report says what is left on the account; with credit, what the period's calls
// cost and so must be paid.
TEST_F(ReportWindow, ThePaymentLinesNameTheBalanceOrWhatIsDue)
{
    // Printed with three decimals as "199.756". Only the no-credit report shows it.
    provider_numbers(data->providers, 2).balance = 199.756f;
    for (const bool credit : {false, true}) {
        SCOPED_TRACE(credit);
        // open() is called inside the loop, so each pass writes this flag to disk and builds a
        // fresh window.
        provider_flags(data->providers, 2).credit = credit ? 1 : 0;
        report::ReportWindow &w = open();
        click_provider(1);
        // The listing shows the period's cost in both cases.
        EXPECT_EQ(listing_table(w)->item(3, 2)->text(), QStringLiteral("4.000")) << "the period's cost";
        // saved_html reads the last box, so messages left from the first pass do not matter.
        const QString html = saved_html(QStringLiteral("МТС"));
        if (credit) {
            EXPECT_TRUE(html.contains(QStringLiteral("Необходимо заплатить: 4.000 р.<"))) << html.toStdString();
            EXPECT_TRUE(html.contains(QStringLiteral(">Оплата производится в кредит<")));
            EXPECT_FALSE(html.contains(QStringLiteral("Остаток суммы на счете")));
        } else {
            EXPECT_TRUE(html.contains(QStringLiteral("Остаток суммы на счете: 199.756<"))) << html.toStdString();
            EXPECT_FALSE(html.contains(QStringLiteral("Необходимо заплатить")));
        }
        EXPECT_TRUE(html.contains(QStringLiteral("<td>Потрачено средств:</td><td>4.000</td>")));
    }
}

// The arrow keys move through the names as a click does, and list what they reach.
TEST_F(ReportWindow, TheArrowKeysListTheProviderTheyReach)
{
    report::ReportWindow &w = open();
    w.show();
    w.unfold_panel();
    // Sends only a key press, straight to the names list.
    const auto key = [&](Qt::Key k) {
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
        QApplication::sendEvent(control<QListWidget>(w, "Prov_spis"), &press);
    };
    click_provider(0);
    // Row 0's provider shows an empty name in the caption and lists 5 closing rows.
    EXPECT_EQ(control<QLabel>(w, "panel_caption")->text(), QStringLiteral("Настройка отображения данных <<>>"));
    EXPECT_EQ(listing_table(w)->rowCount(), 5);
    key(Qt::Key_Down);
    EXPECT_EQ(control<QListWidget>(w, "Prov_spis")->currentRow(), 1);
    EXPECT_EQ(w.report_kind(), 1);
    EXPECT_EQ(control<QLabel>(w, "panel_caption")->text(), QStringLiteral("Настройка отображения данных <<МТС>>"));
    ASSERT_EQ(listing_table(w)->rowCount(), 6);
    EXPECT_EQ(listing_table(w)->item(0, 3)->text(), QStringLiteral("4.000"));

    control<QRadioButton>(w, "Radio1")->click();
    ASSERT_EQ(w.report_kind(), 2);
    // Up from row 1 reaches row 0. This switches from the card listing back to a provider listing.
    key(Qt::Key_Up);
    EXPECT_EQ(w.report_kind(), 1);
    EXPECT_EQ(listing_table(w)->rowCount(), 5) << "the first provider's empty listing";
}

// The names and the listing from the keyboard: Tab enters each with its first row selected, so
// the first Down goes to the second; Tab and Shift+Tab leave it for the controls on either side.
TEST_F(ReportWindow, TabEntersAndLeavesTheNamesAndTheListing)
{
    // For each view: the controls Tab leaves before and after it, and a provider to list first.
    const struct {
        const char *view;
        const char *before;
        const char *after;
        // The listing needs a provider listed so it has rows to move through. The names list needs
        // none.
        int listed; // a provider's row to list first, or -1
    } cases[] = {
        {"Prov_spis", "panel_button", "Radio1", -1},
        {"LV", "suiButton4", "suiButton3", 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.view);
        report::ReportWindow &w = open();
        w.show();
        w.unfold_panel();
        // Keyboard events reach the focus widget only in an active window, so the test waits for
        // activation before sending keys.
        QApplication::setActiveWindow(&w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        if (c.listed >= 0)
            click_provider(c.listed);
        auto *view = control<QAbstractItemView>(w, c.view);
        auto *before = control<QWidget>(w, c.before);
        // Nothing is current before Tab, so the row-0 selection checked below must come from
        // entering with Tab.
        ASSERT_FALSE(view->currentIndex().isValid());
        before->setFocus(Qt::TabFocusReason);
        QTest::keyClick(before, Qt::Key_Tab);
        ASSERT_TRUE(view->hasFocus());
        EXPECT_EQ(view->currentIndex().row(), 0);
        EXPECT_TRUE(view->selectionModel()->isRowSelected(0, view->rootIndex())) << "the row the focus is on is marked";
        QTest::keyClick(view, Qt::Key_Down);
        EXPECT_EQ(view->currentIndex().row(), 1);
        QTest::keyClick(view, Qt::Key_Tab);
        EXPECT_TRUE(control<QWidget>(w, c.after)->hasFocus());
        // Shift+Tab is sent from the control Tab reached, and must come back to the view.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        ASSERT_TRUE(view->hasFocus());
        QTest::keyClick(view, Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_TRUE(before->hasFocus());
    }
}

// A link standing at the report's name may point anywhere: the save replaces the link and
// leaves what it points to as it was, or uncreated.
TEST_F(ReportWindow, ASaveReplacesALinkAtTheReportsNameAndNotItsTarget)
{
    QTemporaryDir elsewhere;
    const fs::path outside = elsewhere.path().toStdString();
    // An existing file outside the data folder, whose content must survive the save.
    std::ofstream(outside / "kept.html") << "not a report";
    const QString date = today().toString(QStringLiteral("dd.MM.yyyy"));
    const fs::path html = QString(QStringLiteral("МТС отчет ") + date + QStringLiteral(".html")).toStdString();
    const fs::path csv = QString(QStringLiteral("МТС отчет ") + date + QStringLiteral(".csv")).toStdString();
    // One link points at that file and one points at a path that does not exist. Both stand at the
    // names the two saves will use.
    fs::create_symlink(outside / "kept.html", html);
    fs::create_symlink(outside / "absent.csv", csv);

    report::ReportWindow &w = open();
    click_provider(1);
    control<QPushButton>(w, "suiButton3")->click();
    control<QPushButton>(w, "csv_button")->click();
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_TRUE(tells_a_saved_file(dialogs.messages[0].text)) << dialogs.messages[0].text.toStdString();
    EXPECT_TRUE(tells_a_saved_file(dialogs.messages[1].text)) << dialogs.messages[1].text.toStdString();

    std::ifstream kept(outside / "kept.html");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "not a report");
    EXPECT_FALSE(fs::exists(outside / "absent.csv"));
    // symlink_status does not follow links, so a regular file here means the link itself was
    // replaced.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(html)));
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(csv)));
    std::ifstream saved(html, std::ios::binary);
    EXPECT_NE(std::string(std::istreambuf_iterator<char>(saved), {}).find("<td>4.000</td>"), std::string::npos);
}

// udev names cards with "/" and without a length limit; the file gets a name it can have and the
// report keeps the card's own.
TEST_F(ReportWindow, ACardNameWithSlashesAndPastAFileNamesLengthIsSaved)
{
    // 58 characters, then 167 copies of Ж, for 225 in all. In UTF-8 each Ж takes 2 bytes, so the
    // name alone is 58 + 334 = 392 bytes, past 255.
    const QString card = QStringLiteral("RTL8111/8168/8411 PCI Express Gigabit Ethernet Controller\n") + QString(167, u'Ж');
    ASSERT_EQ(card.size(), 225);
    report::ReportInputs inputs;
    // names[0] is set, so open() keeps these inputs.
    inputs.names.fill(QStringLiteral("-"));
    inputs.names[0] = QStringLiteral("Дом");
    inputs.card1 = card;
    report::ReportWindow &w = open(inputs);
    control<QRadioButton>(w, "Radio1")->click();
    control<QPushButton>(w, "suiButton3")->click();
    control<QPushButton>(w, "csv_button")->click();
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_TRUE(tells_a_saved_file(dialogs.messages[0].text)) << dialogs.messages[0].text.toStdString();
    EXPECT_TRUE(tells_a_saved_file(dialogs.messages[1].text)) << dialogs.messages[1].text.toStdString();

    std::vector<std::string> names;
    for (const auto &entry : fs::directory_iterator("."))
        names.push_back(entry.path().filename().string());
    // The data files are dropped, leaving only the two reports.
    std::erase_if(names, [](const std::string &name) { return name.ends_with(".dat") || name.ends_with(".ini"); });
    ASSERT_EQ(names.size(), 2u);
    for (const std::string &name : names) {
        // The slashes and the newline become "_" in the file name.
        EXPECT_TRUE(name.starts_with("RTL8111_8168_8411 PCI Express Gigabit Ethernet Controller_ЖЖЖ")) << name;
        // name.size() counts UTF-8 bytes here, and the check leaves eight bytes to spare under
        // 255.
        EXPECT_LE(name.size() + 8, 255u) << name;
        if (name.ends_with(".html")) {
            std::ifstream in(name, std::ios::binary);
            const std::string bytes{std::istreambuf_iterator<char>(in), {}};
            const QString text = from_cp1251(std::string_view(bytes));
            // The report's title keeps the card's name unchanged, slashes and newline included.
            EXPECT_TRUE(text.contains(QStringLiteral("<title>HTML-Отчет: ") + card + QStringLiteral("</title>")));
        }
    }
}

TEST_F(ReportWindow, AFileThatCannotBeReadIsToldAndTheWindowOpens)
{
    ASSERT_TRUE(save_all(*data, {}).empty());
    // Cutting the file to 100 bytes, before open(), is undone, because open() runs save_all before
    // reading.
    fs::resize_file("Провайдер инфо.dat", 100);
    report::ReportWindow &w = open();
    ASSERT_EQ(dialogs.messages.size(), 0u) << "open() wrote the files whole again";
    // Cut again after open(), so only this read_files sees the short file.
    fs::resize_file("Провайдер инфо.dat", 100);
    w.read_files();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(dialogs.messages[0].text.contains(QStringLiteral("Провайдер инфо.dat")));
}

// The saved report as a browser reads it: the encoding, the heading's lines, the table's rows and
// cells.
TEST_F(ReportWindow, ABrowserReadsTheSavedReport)
{
    const QString chromium = QStandardPaths::findExecutable(QStringLiteral("chromium"));
    if (chromium.isEmpty())
        GTEST_SKIP() << "chromium is not installed (Debian package chromium; the test command installs it)";
    // The angle brackets check that the name is escaped in the page.
    provider_texts(data->providers, 2).name.assign(QStringLiteral("МТС <Москва>"));
    // A balance of 16 is shown as "16.000" in the heading.
    provider_numbers(data->providers, 2).balance = 16;
    report::ReportWindow &w = open();
    click_provider(1);
    control<QPushButton>(w, "suiButton3")->click();
    ASSERT_TRUE(tells_a_saved_file(dialogs.messages.back().text)) << dialogs.messages.back().text.toStdString();
    const QString date = today().toString(QStringLiteral("dd.MM.yyyy"));
    const QString saved = QDir::current().absoluteFilePath(QStringLiteral("МТС <Москва> отчет ") + date + QStringLiteral(".html"));
    ASSERT_TRUE(QFile::exists(saved));
    // A copy that also shows, as text, the page's lines as the browser lays them out.
    const QString file = QDir::current().absoluteFilePath(QStringLiteral("rendered.html"));
    // The copy gets the script, so the saved report itself stays as the window wrote it.
    ASSERT_TRUE(QFile::copy(saved, file));
    {
        QFile copy(file);
        ASSERT_TRUE(copy.open(QIODevice::Append));
        // The script puts the body's laid-out text into a pre element, which --dump-dom then
        // prints with the DOM.
        copy.write("<script>const shown = document.createElement('pre'); shown.id = 'shown';"
                   "shown.textContent = document.body.innerText; document.body.appendChild(shown);</script>");
    }

    QTemporaryDir profile;
    QProcess browser;
    // A temporary profile keeps the run apart from any user profile. --dump-dom prints the loaded
    // page's DOM to standard output.
    browser.start(chromium,
                  {QStringLiteral("--headless"), QStringLiteral("--no-sandbox"), QStringLiteral("--disable-gpu"),
                   QStringLiteral("--disable-quic"), QStringLiteral("--no-first-run"),
                   QStringLiteral("--disable-background-networking"), QStringLiteral("--disable-component-update"),
                   QStringLiteral("--disable-sync"), QStringLiteral("--user-data-dir=") + profile.path(),
                   QStringLiteral("--dump-dom"), QUrl::fromLocalFile(file).toString()});
    // Waits up to 60 seconds for the browser to exit.
    ASSERT_TRUE(browser.waitForFinished(60000)) << browser.errorString().toStdString();
    const QString dom = QString::fromUtf8(browser.readAllStandardOutput());
    EXPECT_TRUE(dom.contains(QStringLiteral("<title>HTML-Отчет: МТС &lt;Москва&gt;</title>"))) << dom.toStdString();
    EXPECT_TRUE(dom.contains(QStringLiteral("<b>Провайдер: МТС &lt;Москва&gt;</b>")));
    EXPECT_TRUE(dom.contains(QStringLiteral("<td><b><center>Начало сеанса</center></b></td>")));
    // Duration 0.05 day is 1:12:00, followed by the cost 4.000.
    EXPECT_TRUE(dom.contains(QStringLiteral("<td>1:12:00</td><td>4.000</td>")));
    EXPECT_TRUE(dom.contains(QStringLiteral("<td>Потрачено средств:</td><td>4.000</td><td>-</td>")));
    // The caption row, one call and five closing rows, each a row of seven cells.
    const QRegularExpression row(QStringLiteral("<tr>\\s*(<td>((?!</tr>).)*?</td>\\s*){7}</tr>"),
                                 QRegularExpression::DotMatchesEverythingOption);
    EXPECT_EQ(dom.count(row), 7) << dom.toStdString();

    const QRegularExpressionMatch shown =
        QRegularExpression(QStringLiteral("<pre id=\"shown\">(.*?)</pre>"), QRegularExpression::DotMatchesEverythingOption)
            .match(dom);
    ASSERT_TRUE(shown.hasMatch()) << dom.toStdString();
    // Lines are trimmed and empty ones dropped, so only text lines are compared.
    QStringList lines = shown.captured(1).split(u'\n');
    for (QString &l : lines)
        l = l.trimmed();
    lines.removeAll(QString());
    // The pre content is serialized, so "<" appears as "&lt;". date.mid(3) is the "MM.yyyy" part,
    // giving the first of this month as the start date.
    const QStringList heading{QStringLiteral("Статистика сеансов работы"), QStringLiteral("Провайдер: МТС &lt;Москва&gt;"),
                              QStringLiteral("Дата начала: 01.") + date.mid(3), QStringLiteral("Дата окончания: ") + date,
                              QStringLiteral("Остаток суммы на счете: 16.000")};
    EXPECT_EQ(lines.mid(0, heading.size()), heading) << shown.captured(1).toStdString();
}

// As a screen reader reads the window: every control named, and told apart from its neighbours,
// folded and unfolded, with a provider's calls and a card's readings, as a table and as a chart.
TEST_F(ReportWindow, EveryControlHasANameOfItsOwn)
{
    report::ReportWindow &w = open();
    w.show();
    // Fails if the accessibility tree cannot be built without a running screen reader.
    ASSERT_NE(QAccessible::queryAccessibleInterface(&w), nullptr) << "the tree is read without a screen reader";
    // Pending events are handled first, so layout and visibility changes apply before the names
    // are checked.
    const auto faults = [&] {
        QApplication::processEvents();
        return unnamed_controls(w);
    };
    EXPECT_EQ(faults(), QStringList{}) << "folded";
    w.unfold_panel();
    click_provider(1);
    EXPECT_EQ(faults(), QStringList{}) << "a provider's calls";
    control<QRadioButton>(w, "Radio1")->click();
    // A card listing with rows, so the table's cells are checked too.
    ASSERT_GT(listing_table(w)->rowCount(), 0);
    EXPECT_EQ(faults(), QStringList{}) << "a card's readings";
    control<QPushButton>(w, "chart_toggle")->click();
    ASSERT_TRUE(control<QChartView>(w, "chart_view")->isVisible());
    EXPECT_EQ(faults(), QStringList{}) << "as a chart";
}

// Both cards unknown, both choices read the same text: their names still tell which card.
TEST_F(ReportWindow, TwoUnknownCardsAreToldApart)
{
    report::ReportInputs inputs;
    // card1 and card2 stay empty, so both choices show the same unknown-card text. The check needs
    // their accessible names to differ anyway.
    inputs.names.fill(QStringLiteral("-"));
    inputs.names[0] = QStringLiteral("Дом");
    report::ReportWindow &w = open(inputs);
    w.show();
    w.unfold_panel();
    QApplication::processEvents();
    EXPECT_EQ(unnamed_controls(w), QStringList{});
}
