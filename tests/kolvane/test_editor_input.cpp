// The editor window as a user drives it: keys into the focused field, Enter, Escape, the title
// bar, the mode buttons, the balance shown.
#include <functional>

#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionFrame>

#include "editor_fixture.h"
#include "support/file_state.h"

using namespace editor_test;
using kolvane::TForm1;

namespace {

bool row_on(const DataSet &d, int n) { return row_flag(d.tariff, kP, row_on_flag(n)) != 0; }

} // namespace

TEST_F(Editor, EnterInAFieldPressesNoButton)
{
    TForm1 &f = open_shown();
    f.suiCheckBox1->click(); // "Добавить" and the holiday row can be reached
    f.RB2->click();          // so can the top-up
    f.suiButton1->click();
    ASSERT_TRUE(dialogs.messages.empty());
    const FileState before = file_state("Тариф.dat");
    for (QWidget *field : std::initializer_list<QWidget *>{f.pay[0], f.pay[7], f.Edit8, f.Edit5, f.AH[0], f.HDDate}) {
        SCOPED_TRACE(field->objectName().toStdString());
        field->setFocus();
        QTest::keyClick(field, Qt::Key_Return);
        QTest::keyClick(field, Qt::Key_Enter);
    }
    EXPECT_EQ(f.HDList->count(), 0) << "no holiday added";
    EXPECT_TRUE(dialogs.messages.empty()) << "no balance change asked";
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(file_state("Тариф.dat"), before) << "nothing written";
    for (QPushButton *button : {f.suiButton1, f.suiButton2, f.suiButton3, f.suiButton4})
        EXPECT_FALSE(button->isDefault()) << button->objectName().toStdString();

    // A button that has the focus is pressed by Enter as by Space.
    f.suiButton3->setFocus();
    QTest::keyClick(f.suiButton3, Qt::Key_Return);
    EXPECT_EQ(f.HDList->count(), 1);
    f.suiButton2->setFocus();
    QTest::keyClick(f.suiButton2, Qt::Key_Enter);
    EXPECT_EQ(provider_numbers(on_disk()->providers, kP).balance, 105.0f) << "the top-up applied";
}

TEST_F(Editor, OneBalanceModeIsAlwaysChecked)
{
    TForm1 &f = open_shown();
    const auto modes = [&] {
        std::string checked;
        for (const QRadioButton *mode : {f.RB1, f.RB2, f.RB3})
            checked += mode->isChecked() ? mode->objectName().toStdString() : std::string();
        return checked;
    };
    f.RB1->click(); // RB11 is checked meanwhile, in its own group
    EXPECT_EQ(modes(), "RB1");
    f.RB1->setFocus();
    QTest::keyClick(f.RB1, Qt::Key_Space);
    EXPECT_EQ(modes(), "RB1");
    f.RB3->click();
    f.RB12->click();
    f.RB3->click();
    EXPECT_EQ(modes(), "RB3");
    EXPECT_TRUE(f.RB12->isChecked() && !f.RB11->isChecked()) << "the correction choices exclude each other apart";
    f.RB2->click();
    EXPECT_EQ(modes(), "RB2");
    EXPECT_TRUE(f.Edit5->isEnabled());

    // The checked mode is the one "Изменить" applies: a top-up asks nothing.
    f.RB2->click();
    f.suiButton2->click();
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(provider_numbers(on_disk()->providers, kP).balance, 105.0f);
}

TEST_F(Editor, EveryChangeByKeyboardCountsOnClosing)
{
    const auto save = [](TForm1 &f) { f.suiButton1->click(); };
    const auto open_weekend = [](TForm1 &f) {
        f.CheckBox10->click();
        set_time(f.AE[5], qt(23, 59, 59));
    };
    const struct {
        const char *what;
        std::function<void(TForm1 &)> prepare; // then saved, so nothing is pending
        std::function<void(TForm1 &)> change;
        std::function<bool(const DataSet &)> stored;
    } cases[] = {
        {"pay6", open_weekend, [](TForm1 &f) { key_in(f.pay[5], QStringLiteral("2,5")); },
         [](const DataSet &d) { return hour_price(d.tariff, kP, 6) == 2.5f; }},
        {"pay7",
         [&](TForm1 &f) {
             open_weekend(f);
             f.CheckBox13->click();
         },
         [](TForm1 &f) { key_in(f.pay[6], QStringLiteral("3")); },
         [](const DataSet &d) { return hour_price(d.tariff, kP, 7) == 3.0f; }},
        {"pay8", [](TForm1 &f) { f.suiCheckBox1->click(); }, [](TForm1 &f) { key_in(f.pay[7], QStringLiteral("4")); },
         [](const DataSet &d) { return hour_price(d.tariff, kP, 8) == 4.0f; }},
        {"Edit8", [](TForm1 &) {}, [](TForm1 &f) { key_in(f.Edit8, QStringLiteral("0,25")); },
         [](const DataSet &d) { return provider_numbers(d.providers, kP).price_mb_in == 0.25f; }},
        {"Edit9", [](TForm1 &) {}, [](TForm1 &f) { key_in(f.Edit9, QStringLiteral("0,5")); },
         [](const DataSet &d) { return provider_numbers(d.providers, kP).price_mb_out == 0.5f; }},
        {"creditbox", [](TForm1 &) {},
         [](TForm1 &f) {
             f.creditbox->setFocus();
             QTest::keyClick(f.creditbox, Qt::Key_Space);
         },
         [](const DataSet &d) { return provider_flags(d.providers, kP).credit == 1; }},
        // Row 7 opens over the times it already holds: only the box changes.
        {"CheckBox13", open_weekend,
         [](TForm1 &f) {
             f.CheckBox13->setFocus();
             QTest::keyClick(f.CheckBox13, Qt::Key_Space);
         },
         [](const DataSet &d) { return row_flag(d.tariff, kP, kRow7OnFlag) == 1; }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TForm1 &f = open_shown();
        c.prepare(f);
        save(f);
        ASSERT_TRUE(dialogs.messages.empty());
        ASSERT_FALSE(f.editor_changed);
        c.change(f);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        EXPECT_FALSE(f.isVisible());
        EXPECT_TRUE(c.stored(*on_disk()));
        EXPECT_TRUE(dialogs.messages.empty());
    }
}

TEST_F(Editor, ClosingARefusedTariffOffersToGoBackOrToCloseWithoutSaving)
{
    TForm1 &f = open_shown();
    set_time(f.AH[0], qt(8, 0, 0));
    set_time(f.AE[0], qt(19, 59, 59));
    f.row_boxes[0]->click(); // row 2 from 20:00:00 to 7:59:59
    f.suiButton1->click();
    ASSERT_TRUE(dialogs.messages.empty());
    f.row_boxes[0]->click(); // row 1 alone no longer covers the day
    f.suiButton1->click();
    const QString refused = QStringLiteral("Ошибка в установке времени на рабочей неделе! Строка 1");
    EXPECT_EQ(last_message(), refused);

    dialogs.answers = {Answer::No};
    QTest::keyClick(f.pay[0], Qt::Key_Escape);
    ASSERT_EQ(dialogs.messages.size(), 2u);
    const platform::ShownMessage &question = dialogs.messages.back();
    EXPECT_EQ(question.text, refused + QStringLiteral("\rЗакрыть окно без сохранения изменений?"));
    EXPECT_EQ(question.icon, platform::MessageIcon::Confirmation);
    EXPECT_EQ(question.buttons, platform::MessageButtons::YesNo);
    EXPECT_TRUE(f.isVisible()) << "No goes back to the window";

    dialogs.answers = {Answer::Yes};
    f.close(); // the title bar
    EXPECT_EQ(dialogs.messages.size(), 3u);
    EXPECT_FALSE(f.isVisible());
    EXPECT_TRUE(row_on(*on_disk(), 2)) << "nothing written";
}

TEST_F(Editor, ClosingWithABadNumberAsksEvenAfterTheSaveButtonRefusedIt)
{
    TForm1 &f = open_shown();
    key_in(f.Edit9, QStringLiteral("abc"));
    f.suiButton1->click();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages.back().icon, platform::MessageIcon::Error);
    const QString refused = last_message();

    dialogs.answers = {Answer::No};
    f.close();
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(last_message(), refused + QStringLiteral("\rЗакрыть окно без сохранения изменений?"));
    EXPECT_TRUE(f.isVisible());

    // A box nobody can answer (the program is ending) lets the window close, unsaved.
    dialogs.stopped = true;
    f.close();
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(provider_numbers(on_disk()->providers, kP).price_mb_out, 0.0f);
}

TEST_F(Editor, TheBalanceIsShownInFullAsTheMainWindowShowsIt)
{
    const struct {
        float balance;
        const char *shown;
    } cases[] = {{19.983f, "19.983"}, {19.994f, "19.994"}, {-1234567.875f, "-1234567.875"}, {0, "0"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.shown);
        provider_numbers(data->providers, kP).balance = c.balance;
        TForm1 &f = open_shown();
        EXPECT_EQ(f.Bank->text(), QString::fromLatin1(c.shown));
        QStyleOptionFrame option;
        option.initFrom(f.Bank);
        option.lineWidth = f.Bank->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, f.Bank);
        const int room = f.Bank->style()->subElementRect(QStyle::SE_LineEditContents, &option, f.Bank).width() - 4;
        EXPECT_LE(f.Bank->fontMetrics().horizontalAdvance(f.Bank->text()), room) << "the whole text fits the box";
    }
}

TEST_F(Editor, APointOrACommaSeparatesTheDecimals)
{
    const auto price_1 = [](const DataSet &d) { return hour_price(d.tariff, kP, 1); };
    const auto balance = [](const DataSet &d) { return provider_numbers(d.providers, kP).balance; };
    const struct {
        const char *text;
        std::function<QLineEdit *(TForm1 &)> field; // after choosing its mode
        bool balance_group; // applied by "Изменить", not by the save button
        std::function<float(const DataSet &)> stored;
        float expected;
    } cases[] = {
        {"12.5", [](TForm1 &f) { return f.pay[0]; }, false, price_1, 12.5f},
        {"12,5", [](TForm1 &f) { return f.pay[0]; }, false, price_1, 12.5f},
        {"0.25", [](TForm1 &f) { return f.Edit8; }, false,
         [](const DataSet &d) { return provider_numbers(d.providers, kP).price_mb_in; }, 0.25f},
        {"0.5", [](TForm1 &f) { return f.Edit3; }, true, balance, 10.0f}, // a new card of 0.5 × 20
        {"2.5",
         [](TForm1 &f) {
             f.RB2->click();
             return f.Edit5;
         },
         true, balance, 102.5f},
        {"1.5e1",
         [](TForm1 &f) {
             f.RB3->click();
             return f.Edit6;
         },
         true, balance, 15.0f},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        dialogs.messages.clear();
        dialogs.answers = {Answer::Yes};
        TForm1 &f = open_shown();
        QLineEdit *field = c.field(f);
        key_in(field, QString::fromLatin1(c.text));
        (c.balance_group ? f.suiButton2 : f.suiButton1)->click();
        EXPECT_EQ(c.stored(*on_disk()), c.expected);
        for (const auto &m : dialogs.messages)
            EXPECT_NE(m.icon, platform::MessageIcon::Error) << m.text.toStdString();
    }
}


TEST_F(Editor, TabTakesEachRowFromItsBox)
{
    row_flag(data->tariff, kP, row_on_flag(2)) = 1;
    TForm1 &f = open_shown();
    f.CheckBox10->click();
    f.CheckBox13->click();
    const auto after = [](QWidget *field) {
        field->setFocus();
        QTest::keyClick(field, Qt::Key_Tab);
        return QApplication::focusWidget()->objectName();
    };
    EXPECT_EQ(after(f.pay[0]), QStringLiteral("CheckBox6"));
    EXPECT_EQ(after(f.row_boxes[0]), QStringLiteral("AH2"));
    EXPECT_EQ(after(f.pay[5]), QStringLiteral("CheckBox13"));
}
