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
using kolvane::TariffWindow;

namespace {

// True when the stored switch byte of row n for kP is nonzero. Any nonzero value counts as on, so
// the closing test below can see whether row 2's earlier save is still on disk.
bool row_on(const DataSet &d, int n) { return row_flag(d.tariff, kP, row_on_flag(n)) != 0; }

} // namespace

// Enter in a line, time or date field must reach no window button. Writes, the holiday list and
// the message log are all checked against a state taken after one accepted save.
TEST_F(Editor, EnterInAFieldPressesNoButton)
{
    TariffWindow &f = open_shown();
    box(f, "suiCheckBox1")->click(); // "Добавить" and the holiday row can be reached
    radio(f, "RB2")->click();          // so can the top-up
    // The save must pass with no message, so the file snapshot below is the baseline that any
    // write caused by Enter would change.
    button(f, "suiButton1")->click();
    ASSERT_TRUE(dialogs.messages.empty());
    const FileState before = file_state("Тариф.dat");
    // Both Return and the keypad's Enter are sent to each field, since a widget can handle the two
    // keys apart.
    for (QWidget *field :
         std::initializer_list<QWidget *>{hour_price_edit(f, 1), hour_price_edit(f, 8), field(f, "Edit8"),
                                          field(f, "Edit5"), row_start_edit(f, 1), control<QDateEdit>(f, "HDDate")}) {
        SCOPED_TRACE(field->objectName().toStdString());
        field->setFocus();
        QTest::keyClick(field, Qt::Key_Return);
        QTest::keyClick(field, Qt::Key_Enter);
    }
    // An empty HDList shows that Enter in HDDate did not press suiButton3, which the second half
    // shows adds a holiday.
    EXPECT_EQ(control<QListWidget>(f, "HDList")->count(), 0) << "no holiday added";
    EXPECT_TRUE(dialogs.messages.empty()) << "no balance change asked";
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(file_state("Тариф.dat"), before) << "nothing written";
    // A default push button would be pressed by Enter from any field, so none of the four may be
    // one.
    for (const char *name : {"suiButton1", "suiButton2", "suiButton3", "suiButton4"})
        EXPECT_FALSE(button(f, name)->isDefault()) << name;

    // A button that has the focus is pressed by Enter as by Space.
    button(f, "suiButton3")->setFocus();
    // With the focus on suiButton3 itself, Return takes the holiday count from 0 to 1.
    QTest::keyClick(button(f, "suiButton3"), Qt::Key_Return);
    EXPECT_EQ(control<QListWidget>(f, "HDList")->count(), 1);
    button(f, "suiButton2")->setFocus();
    QTest::keyClick(button(f, "suiButton2"), Qt::Key_Enter);
    // suiButton2 applies the RB2 mode chosen above at once. The balance is read back from disk
    // with no save button pressed.
    EXPECT_EQ(provider_numbers(on_disk()->providers, kP).balance, 105.0f) << "the top-up applied";
}

TEST_F(Editor, OneBalanceModeIsAlwaysChecked)
{
    TariffWindow &f = open_shown();
    // Concatenates the names of the checked radios. "" means none is checked and "RB1RB2" would
    // mean two, so a single name proves exactly one.
    const auto modes = [&] {
        std::string checked;
        for (const QRadioButton *mode : {radio(f, "RB1"), radio(f, "RB2"), radio(f, "RB3")})
            checked += mode->isChecked() ? mode->objectName().toStdString() : std::string();
        return checked;
    };
    radio(f, "RB1")->click(); // exact_balance_choice_ is checked meanwhile, in its own group
    EXPECT_EQ(modes(), "RB1");
    radio(f, "RB1")->setFocus();
    // Space on a radio that is already checked must not uncheck it.
    QTest::keyClick(radio(f, "RB1"), Qt::Key_Space);
    EXPECT_EQ(modes(), "RB1");
    radio(f, "RB3")->click();
    // RB12 lies outside the mode group, so clicking it between the two RB3 clicks must leave RB3
    // checked.
    radio(f, "RB12")->click();
    radio(f, "RB3")->click();
    EXPECT_EQ(modes(), "RB3");
    EXPECT_TRUE(radio(f, "RB12")->isChecked() && !radio(f, "RB11")->isChecked()) << "the correction choices exclude each other apart";
    radio(f, "RB2")->click();
    EXPECT_EQ(modes(), "RB2");
    // The top-up field opens only while its mode is checked.
    EXPECT_TRUE(field(f, "Edit5")->isEnabled());

    // The checked mode is the one "Изменить" applies: a top-up asks nothing.
    radio(f, "RB2")->click();
    // A second click on RB2 keeps it checked, and applying it raises no dialog.
    button(f, "suiButton2")->click();
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(provider_numbers(on_disk()->providers, kP).balance, 105.0f);
}

// Each case is saved first, then changed once by keys, then closed by Escape. The change must
// reach disk with no message, so closing stores what is pending.
TEST_F(Editor, EveryChangeByKeyboardCountsOnClosing)
{
    // The save button, used to clear anything pending before each change.
    const auto save = [](TariffWindow &f) { button(f, "suiButton1")->click(); };
    // Ticks CheckBox10 and sets row 6's end to 23:59:59. The save that follows every prepare step
    // must raise no message.
    const auto open_weekend = [](TariffWindow &f) {
        box(f, "CheckBox10")->click();
        set_time(row_end_edit(f, 6), qt(23, 59, 59));
    };
    const struct {
        const char *what;
        std::function<void(TariffWindow &)> prepare; // then saved, so nothing is pending
        std::function<void(TariffWindow &)> change;
        // Checked against the files read back after the window has closed.
        std::function<bool(const DataSet &)> stored;
    } cases[] = {
        {"pay6", open_weekend, [](TariffWindow &f) { key_in(hour_price_edit(f, 6), QStringLiteral("2,5")); },
         [](const DataSet &d) { return hour_price(d.tariff, kP, 6) == 2.5f; }},
        {"pay7",
         [&](TariffWindow &f) {
             // Row 7 needs the weekend setup and also its own box ticked, so its price field can
             // take keys.
             open_weekend(f);
             box(f, "CheckBox13")->click();
         },
         [](TariffWindow &f) { key_in(hour_price_edit(f, 7), QStringLiteral("3")); },
         [](const DataSet &d) { return hour_price(d.tariff, kP, 7) == 3.0f; }},
        {"pay8", [](TariffWindow &f) { box(f, "suiCheckBox1")->click(); },
         [](TariffWindow &f) { key_in(hour_price_edit(f, 8), QStringLiteral("4")); },
         [](const DataSet &d) { return hour_price(d.tariff, kP, 8) == 4.0f; }},
        {"Edit8", [](TariffWindow &) {}, [](TariffWindow &f) { key_in(field(f, "Edit8"), QStringLiteral("0,25")); },
         [](const DataSet &d) { return provider_numbers(d.providers, kP).price_mb_in == 0.25f; }},
        {"Edit9", [](TariffWindow &) {}, [](TariffWindow &f) { key_in(field(f, "Edit9"), QStringLiteral("0,5")); },
         [](const DataSet &d) { return provider_numbers(d.providers, kP).price_mb_out == 0.5f; }},
        {"creditbox", [](TariffWindow &) {},
         [](TariffWindow &f) {
             // Space on the focused box toggles credit, which must be stored as 1.
             box(f, "creditbox")->setFocus();
             QTest::keyClick(box(f, "creditbox"), Qt::Key_Space);
         },
         [](const DataSet &d) { return provider_flags(d.providers, kP).credit == 1; }},
        // Row 7 opens over the times it already holds: only the box changes.
        {"CheckBox13", open_weekend,
         [](TariffWindow &f) {
             box(f, "CheckBox13")->setFocus();
             QTest::keyClick(box(f, "CheckBox13"), Qt::Key_Space);
         },
         [](const DataSet &d) { return row_flag(d.tariff, kP, kRow7OnFlag) == 1; }},
    };
    // Each case opens a fresh window from the fixture's data.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TariffWindow &f = open_shown();
        c.prepare(f);
        save(f);
        ASSERT_TRUE(dialogs.messages.empty());
        // editor_changed is false after the save, so only the keyboard change below is pending
        // when the window closes.
        ASSERT_FALSE(f.editor_changed);
        c.change(f);
        // Escape goes to whichever widget holds the focus after the change, that is, the field or
        // box just edited.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        EXPECT_FALSE(f.isVisible());
        EXPECT_TRUE(c.stored(*on_disk()));
        EXPECT_TRUE(dialogs.messages.empty());
    }
}

// Rows 1 and 2 split the day and are saved. Row 2 is then unticked, so the next save is refused
// with a row 1 error.
TEST_F(Editor, ClosingARefusedTariffOffersToGoBackOrToCloseWithoutSaving)
{
    TariffWindow &f = open_shown();
    // Row 1 runs from 8:00:00 to 19:59:59, and ticking row 2 covers the rest of the day.
    set_time(row_start_edit(f, 1), qt(8, 0, 0));
    set_time(row_end_edit(f, 1), qt(19, 59, 59));
    box(f, "CheckBox6")->click(); // row 2 from 20:00:00 to 7:59:59
    button(f, "suiButton1")->click();
    ASSERT_TRUE(dialogs.messages.empty());
    box(f, "CheckBox6")->click(); // row 1 alone no longer covers the day
    button(f, "suiButton1")->click();
    // The exact refusal text, which the close question must repeat.
    const QString refused = QStringLiteral("Ошибка в установке времени на рабочей неделе! Строка 1");
    EXPECT_EQ(last_message(), refused);

    // The next question is answered No.
    dialogs.answers = {Answer::No};
    // Escape in a price field takes the close path. Because the last save was refused, it asks, so
    // the log holds 2 messages: the refusal and the question.
    QTest::keyClick(hour_price_edit(f, 1), Qt::Key_Escape);
    ASSERT_EQ(dialogs.messages.size(), 2u);
    const platform::ShownMessage &question = dialogs.messages.back();
    // The question is the refusal, a "\r", then the prompt to close unsaved.
    EXPECT_EQ(question.text, refused + QStringLiteral("\rЗакрыть окно без сохранения изменений?"));
    EXPECT_EQ(question.icon, platform::MessageIcon::Confirmation);
    EXPECT_EQ(question.buttons, platform::MessageButtons::YesNo);
    EXPECT_TRUE(f.isVisible()) << "No goes back to the window";

    // The next question is answered Yes, so closing goes ahead without saving.
    dialogs.answers = {Answer::Yes};
    f.close(); // the title bar
    EXPECT_EQ(dialogs.messages.size(), 3u);
    EXPECT_FALSE(f.isVisible());
    // Row 2 is still on in the file from the accepted save, so its unticking was never written.
    EXPECT_TRUE(row_on(*on_disk(), 2)) << "nothing written";
}

// Text that is no number makes the save fail with an Error box. Closing afterwards must still ask
// rather than close quietly.
TEST_F(Editor, ClosingWithABadNumberAsksEvenAfterTheSaveButtonRefusedIt)
{
    TariffWindow &f = open_shown();
    key_in(field(f, "Edit9"), QStringLiteral("abc"));
    button(f, "suiButton1")->click();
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
    // With stopped set, the question gets no answer and the window closes.
    f.close();
    EXPECT_FALSE(f.isVisible());
    // The stored price is unchanged at 0, so "abc" was never written.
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
        // Set in the fixture's data before opening, so the window reads it on load.
        provider_numbers(data->providers, kP).balance = c.balance;
        TariffWindow &f = open_shown();
        EXPECT_EQ(field(f, "Bank")->text(), QString::fromLatin1(c.shown));
        // Rebuilds the line edit's frame option so the style can report the rectangle its text is
        // drawn in.
        QStyleOptionFrame option;
        option.initFrom(field(f, "Bank"));
        option.lineWidth = field(f, "Bank")->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, field(f, "Bank"));
        // The width of that text rectangle less 4 pixels is the room the text's advance must fit
        // in, so no digit is scrolled out of view.
        const int room = field(f, "Bank")->style()->subElementRect(QStyle::SE_LineEditContents, &option, field(f, "Bank")).width() - 4;
        EXPECT_LE(field(f, "Bank")->fontMetrics().horizontalAdvance(field(f, "Bank")->text()), room) << "the whole text fits the box";
    }
}

TEST_F(Editor, APointOrACommaSeparatesTheDecimals)
{
    const auto price_1 = [](const DataSet &d) { return hour_price(d.tariff, kP, 1); };
    const auto balance = [](const DataSet &d) { return provider_numbers(d.providers, kP).balance; };
    const struct {
        const char *text;
        std::function<QLineEdit *(TariffWindow &)> field; // after choosing its mode
        bool balance_group; // applied by "Изменить", not by the save button
        std::function<float(const DataSet &)> stored;
        float expected;
    } cases[] = {
        {"12.5", [](TariffWindow &f) { return hour_price_edit(f, 1); }, false, price_1, 12.5f},
        {"12,5", [](TariffWindow &f) { return hour_price_edit(f, 1); }, false, price_1, 12.5f},
        {"0.25", [](TariffWindow &f) { return field(f, "Edit8"); }, false,
         [](const DataSet &d) { return provider_numbers(d.providers, kP).price_mb_in; }, 0.25f},
        {"0.5", [](TariffWindow &f) { return field(f, "Edit3"); }, true, balance, 10.0f}, // a new card of 0.5 × 20
        {"2.5",
         [](TariffWindow &f) {
             radio(f, "RB2")->click();
             return field(f, "Edit5");
         },
         true, balance, 102.5f},
        {"1.5e1",
         [](TariffWindow &f) {
             radio(f, "RB3")->click();
             return field(f, "Edit6");
         },
         true, balance, 15.0f},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        // The log is cleared per case so the Error check sees only this case's boxes. Yes answers
        // any confirmation the balance change asks.
        dialogs.messages.clear();
        dialogs.answers = {Answer::Yes};
        TariffWindow &f = open_shown();
        QLineEdit *field = c.field(f);
        key_in(field, QString::fromLatin1(c.text));
        (c.balance_group ? button(f, "suiButton2") : button(f, "suiButton1"))->click();
        // Exact equality holds because 12.5, 0.25, 10, 102.5 and 15 are all exact in binary
        // floating point.
        EXPECT_EQ(c.stored(*on_disk()), c.expected);
        // Confirmations are allowed here, but an Error icon would mean the text was rejected.
        for (const auto &m : dialogs.messages)
            EXPECT_NE(m.icon, platform::MessageIcon::Error) << m.text.toStdString();
    }
}


TEST_F(Editor, TabTakesEachRowFromItsBox)
{
    // Row 2 is switched on in the data, so its box and fields are enabled when the window opens.
    row_flag(data->tariff, kP, row_on_flag(2)) = 1;
    TariffWindow &f = open_shown();
    box(f, "CheckBox10")->click();
    box(f, "CheckBox13")->click();
    const auto after = [](QWidget *field) {
        field->setFocus();
        QTest::keyClick(field, Qt::Key_Tab);
        return QApplication::focusWidget()->objectName();
    };
    // From row 1's price, Tab goes to row 2's box and not to its fields.
    EXPECT_EQ(after(hour_price_edit(f, 1)), QStringLiteral("CheckBox6"));
    EXPECT_EQ(after(box(f, "CheckBox6")), QStringLiteral("AH2"));
    // From row 6's price, Tab goes to row 7's box.
    EXPECT_EQ(after(hour_price_edit(f, 6)), QStringLiteral("CheckBox13"));
}

// Tab into the holidays marks the first date, the one "Удалить" would take, and the first Down
// goes to the second; Tab goes on to the date picker.
TEST_F(Editor, TabIntoTheHolidaysSelectsTheFirstDate)
{
    // Holidays are switched on with two dates stored in slots 1 and 2.
    row_flag(data->tariff, kP, kHolidaysOnFlag) = 1;
    holiday(data->tariff, kP, 1) = encode_date({2026, 5, 9});
    holiday(data->tariff, kP, 2) = encode_date({2026, 1, 7});
    TariffWindow &f = open_shown();
    auto *list = control<QListWidget>(f, "HDList");
    // Nothing is current before the Tab, so the selection checked below must come from entering
    // the list.
    ASSERT_EQ(list->currentItem(), nullptr);
    hour_price_edit(f, 8)->setFocus();
    QTest::keyClick(hour_price_edit(f, 8), Qt::Key_Tab);
    ASSERT_TRUE(list->hasFocus());
    ASSERT_EQ(list->selectedItems().size(), 1);
    // Exactly one item is selected, and it is item 0.
    EXPECT_EQ(list->selectedItems().front(), list->item(0));
    QTest::keyClick(list, Qt::Key_Down);
    // Down moves to row 1, so the current item was at 0.
    EXPECT_EQ(list->currentRow(), 1);
    QTest::keyClick(list, Qt::Key_Tab);
    // Tab leaves the list for the date picker.
    EXPECT_TRUE(control<QWidget>(f, "HDDate")->hasFocus());
}
