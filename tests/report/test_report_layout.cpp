// The report window as it is drawn: no text cut at any type size, with either listing and the
// panel folded or unfolded; and the path Tab takes.
#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QGraphicsTextItem>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include "datastore/data_files.h"
#include "platform/fake/fake_dialogs.h"
#include "platform/fake/fake_services.h"
#include "report/report_window.h"
#include "support/control.h"
#include "support/cut_texts.h"
#include "support/list_items.h"
#include "support/tab_chain.h"
#include "support/qt_print.h"
#include "support/type_size.h"

namespace {

class ReportTexts : public ::testing::TestWithParam<double> {};

// The chart's axis titles that are not drawn whole: Qt Charts shortens a title that the plot's
// side cannot hold.
QStringList cut_axis_titles(QChartView &view)
{
    QStringList drawn;
    for (const QGraphicsItem *item : view.scene()->items()) {
        if (const auto *text = dynamic_cast<const QGraphicsTextItem *>(item); text != nullptr && text->isVisible())
            drawn << text->toPlainText();
    }
    QStringList cut;
    for (const QAbstractAxis *axis : view.chart()->axes()) {
        if (!axis->titleText().isEmpty() && !drawn.contains(axis->titleText()))
            cut << axis->titleText();
    }
    return cut;
}

TEST_P(ReportTexts, NoneIsCut)
{
    const TypeSize type(GetParam());
    platform::FakeDialogs dialogs;
    platform::FakeClock clock;
    report::ReportInputs inputs;
    inputs.names = {QStringLiteral("Домашний интернет"), QStringLiteral("МТС"), QStringLiteral("Ростелеком"),
                    QStringLiteral("Билайн"), QStringLiteral("Мегафон"), QStringLiteral("Работа (резервный)"),
                    QStringLiteral("Дача"), QStringLiteral("Корбина"), QStringLiteral("Стрим")};
    inputs.card1 = QStringLiteral("Intel Corporation I211 Gigabit Network Connection");
    inputs.card2 = QStringLiteral("Realtek RTL8111");
    // No files read: empty records list only the closing rows, whose texts are the widest.
    report::ReportWindow w(nullptr, inputs, dialogs, clock, [](const QString &) { return true; });
    w.show_start_state();
    w.show();
    const auto cut = [&] {
        QApplication::processEvents();
        return cut_texts(w);
    };
    EXPECT_EQ(cut(), QStringList{}) << "folded, nothing listed";
    w.unfold_panel();
    control<QListWidget>(w, "Prov_spis")->setCurrentRow(0);
    w.on_provider_clicked();
    EXPECT_EQ(cut(), QStringList{}) << "unfolded, a provider listed";
    EXPECT_EQ(items_not_in_view(*control<QListWidget>(w, "Prov_spis")), QStringList{})
        << "all nine names in view";
    control<QRadioButton>(w, "Radio1")->click();
    EXPECT_EQ(cut(), QStringList{}) << "unfolded, a card listed";
    w.fold_panel();
    EXPECT_EQ(cut(), QStringList{}) << "folded, a card listed";
    w.unfold_panel();
    w.resize(w.minimumSize());
    EXPECT_EQ(cut(), QStringList{}) << "unfolded, at the least size the window takes";

    control<QListWidget>(w, "Prov_spis")->setCurrentRow(0);
    w.on_provider_clicked();
    control<QPushButton>(w, "chart_toggle")->click();
    auto *chart = control<QChartView>(w, "chart_view");
    for (const bool folded : {true, false}) {
        folded ? w.fold_panel() : w.unfold_panel();
        w.resize(w.minimumSize());
        QApplication::processEvents();
        ASSERT_TRUE(chart->isVisible());
        ASSERT_EQ(chart->chart()->axes(Qt::Vertical).size(), 2);
        EXPECT_EQ(cut_axis_titles(*chart), QStringList{})
            << (folded ? "folded" : "unfolded") << ", the chart at the least size the window takes";
    }
}

INSTANTIATE_TEST_SUITE_P(Type, ReportTexts, ::testing::Values(1.0, 1.5));

// The window starts at its designed size, may be made larger, and whatever it gains goes to the
// listing and the chart.
TEST(ReportRoom, GoesToTheListingAndTheChart)
{
    platform::FakeDialogs dialogs;
    platform::FakeClock clock;
    report::ReportWindow w(nullptr, {}, dialogs, clock, [](const QString &) { return true; });
    w.show_start_state();
    w.show();
    QApplication::processEvents();
    EXPECT_EQ(w.size(), QSize(680, 470));
    auto *listing = control<QWidget>(w, "LV");
    const QSize before = listing->size();
    w.resize(w.size() + QSize(200, 100));
    QApplication::processEvents();
    EXPECT_EQ(listing->size(), before + QSize(200, 100));
    control<QPushButton>(w, "chart_toggle")->click();
    QApplication::processEvents();
    EXPECT_EQ(control<QWidget>(w, "chart_view")->size(), before + QSize(200, 100));
}

// In reading order: the panel over the listing (its fold button, then its choices), the listing
// or the chart in its place, then the buttons under them. A screen reader's user meets them in
// the order they are drawn, not with the listing before the panel above it.
TEST(ReportTabs, VisitThePanelTheListingAndTheButtons)
{
    platform::FakeDialogs dialogs;
    platform::FakeClock clock;
    report::ReportWindow w(nullptr, {}, dialogs, clock, [](const QString &) { return true; });
    EXPECT_EQ(tab_chain(w), QStringLiteral("panel_button Prov_spis Radio1 Radio2 DTP11 DTP21 suiButton2 suiButton4 LV "
                                           "chart_view suiButton3 suiButton1 csv_button chart_toggle"));
}

} // namespace
