// The editor window as it is drawn: no text cut at any type size, and the path Tab takes.
#include <QApplication>
#include <QScreen>
#include <QScrollArea>
#include <QWidget>

#include "editor_fixture.h"
#include "support/accessible_names.h"
#include "support/cut_texts.h"
#include "support/list_items.h"
#include "support/tab_chain.h"
#include "support/type_size.h"

using namespace editor_test;

namespace {

class EditorTexts : public Editor, public ::testing::WithParamInterface<double> {};

TEST_P(EditorTexts, NoneIsCut)
{
    const TypeSize type(GetParam());
    row_flag(data->tariff, kP, kHolidaysOnFlag) = 1;
    for (int j = 1; j <= kHolidays; ++j)
        holiday(data->tariff, kP, j) = encode_date({2026, 12, 20 + j});
    kolvane::TariffWindow &f = open();
    f.show();
    QApplication::processEvents();
    EXPECT_EQ(cut_texts(f), QStringList{});
    EXPECT_EQ(items_not_in_view(*control<QListWidget>(f, "HDList")), QStringList{}) << "all nine holidays in view";
}

INSTANTIATE_TEST_SUITE_P(Type, EditorTexts, ::testing::Values(1.0, 1.5));

// Where its contents are larger than the screen (1.5 times the type asks for nearly 1000 pixels
// of height), the window is cut to the screen and scrolls: each control Tab goes to is brought
// wholly into view, down to the balance group's "Изменить".
class EditorOnScreen : public Editor, public ::testing::WithParamInterface<double> {};

TEST_P(EditorOnScreen, FitsAndTabBringsEveryControlIntoView)
{
    const TypeSize type(GetParam());
    row_flag(data->tariff, kP, kHolidaysOnFlag) = 1;
    kolvane::TariffWindow &f = open_shown();
    const QRect screen = f.screen()->availableGeometry();
    // At the least a line of text's height is left for the title bar.
    EXPECT_LE(f.width(), screen.width());
    EXPECT_LE(f.height() + f.fontMetrics().height(), screen.height());

    const auto *scroll = f.findChild<QScrollArea *>();
    const QWidget *view = scroll != nullptr ? scroll->viewport() : &f;
    QStringList reached;
    QStringList out_of_view;
    // A time picker takes Tab from one of its parts to the next, so more presses than controls.
    for (int press = 0; press < 150; ++press) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QApplication::processEvents();
        const QWidget *now = QApplication::focusWidget();
        ASSERT_NE(now, nullptr);
        if (reached.contains(now->objectName()))
            continue;
        reached << now->objectName();
        if (!view->rect().contains(QRect(now->mapTo(view, QPoint(0, 0)), now->size())))
            out_of_view << now->objectName();
    }
    EXPECT_EQ(out_of_view, QStringList{});
    EXPECT_TRUE(reached.contains(QStringLiteral("suiButton2"))) << reached.join(u' ').toStdString();
}

// 1.0: it fits; 1.5: taller than the screen; 2.0: taller and wider.
INSTANTIATE_TEST_SUITE_P(Type, EditorOnScreen, ::testing::Values(1.0, 1.5, 2.0));

// The rows left to right and top to bottom, each row's box before its fields, then the
// holidays, the traffic prices, the save button and the balance group.
TEST_F(Editor, TabVisitsTheControlsInReadingOrder)
{
    EXPECT_EQ(tab_chain(open()),
              QStringLiteral("AH1 AE1 pay1 CheckBox6 AH2 AE2 pay2 CheckBox7 AH3 AE3 pay3 CheckBox8 AH4 AE4 pay4 "
                             "CheckBox9 AH5 AE5 pay5 CheckBox10 CheckBox11 AH6 AE6 pay6 CheckBox13 AH7 AE7 pay7 "
                             "suiCheckBox1 AH8 AE8 pay8 HDList HDDate suiButton3 suiButton4 Edit8 Edit9 suiButton1 "
                             "Bank creditbox suiButton2 RB1 Edit3 Edit4 RB2 Edit5 RB3 RB11 Edit6 RB12 DTP1 Edit7"));
}

// As a screen reader reads the window: every field, box and list named, and told apart from the
// others in its group, whichever way of changing the balance is chosen.
TEST_F(Editor, EveryControlHasANameOfItsOwn)
{
    row_flag(data->tariff, kP, kHolidaysOnFlag) = 1;
    holiday(data->tariff, kP, 1) = encode_date({2026, 12, 31});
    kolvane::TariffWindow &f = open();
    f.show();
    ASSERT_NE(QAccessible::queryAccessibleInterface(&f), nullptr) << "the tree is read without a screen reader";
    for (const char *mode : {"RB1", "RB2", "RB3", "RB12"}) {
        radio(f, mode)->click();
        QApplication::processEvents();
        EXPECT_EQ(unnamed_controls(f), QStringList{}) << mode;
    }
}

} // namespace
