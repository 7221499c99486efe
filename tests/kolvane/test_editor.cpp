// The tariff rows, holidays, checks and balance modes of the editor window.
#include <functional>

#include <QCheckBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>

#include "datastore/formats.h"
#include "editor_fixture.h"
#include "support/child.h"
#include "support/file_state.h"

using namespace editor_test;

// The stored record is given a 50-letter provider name, rows 2 and 3 switched on, a priced but
// unused row 4, the Saturday flag, two holidays in reverse date order and a received-megabyte
// price, so that opening shows how each reaches its control.
TEST_F(Editor, OpensWithTheStoredTariffAndTheDesignedStates)
{
    provider_texts(data->providers, kP).name.assign(QString(50, QChar(u'Я')));
    row_flag(data->tariff, kP, row_on_flag(2)) = 1;
    row_flag(data->tariff, kP, row_on_flag(3)) = 1;
    hour_price(data->tariff, kP, 2) = 2.5f;
    hour_price(data->tariff, kP, 3) = 4;
    hour_price(data->tariff, kP, 4) = 9; // row 4 is not in use: no part of the hour price
    provider_flags(data->providers, kP).saturday = 1;
    row_flag(data->tariff, kP, kHolidaysOnFlag) = 1;
    holiday(data->tariff, kP, 1) = encode_date({2026, 5, 9});
    holiday(data->tariff, kP, 2) = encode_date({2026, 1, 7});
    provider_numbers(data->providers, kP).price_mb_in = 0.5f;
    kolvane::TariffWindow &f = open();

    // The 50-letter name is set above so that the title's length is a fixed number to check.
    EXPECT_EQ(f.windowTitle().size(), 71);
    // The screen has room for it: fixed at the size its contents ask for, with nothing to scroll.
    const QWidget *contents = f.findChild<QScrollArea *>()->widget();
    EXPECT_EQ(f.size(), contents->sizeHint()) << "fixed at the size its layout asks for";
    EXPECT_EQ(f.minimumSize(), f.maximumSize());
    // The stored on-flags of rows 2 and 3 show as ticks in CheckBox6 and CheckBox7, which the next
    // test shows open those rows.
    EXPECT_TRUE(box(f, "CheckBox6")->isChecked() && box(f, "CheckBox7")->isChecked());
    EXPECT_TRUE(row_start_edit(f, 2)->isEnabled() && hour_price_edit(f, 3)->isEnabled());
    EXPECT_FALSE(row_start_edit(f, 4)->isEnabled());
    EXPECT_FALSE(box(f, "CheckBox7")->isEnabled()) << "the boxes keep their designed states";
    // The stored Saturday flag ticks CheckBox10, yet row 6 stays disabled until the box is
    // clicked, as the next line's message says.
    EXPECT_TRUE(box(f, "CheckBox10")->isChecked());
    EXPECT_FALSE(row_start_edit(f, 6)->isEnabled()) << "row 6 waits for a click on a weekend box";
    // Prices are shown with a comma as the decimal separator, so the stored 2.5 reads "2,5".
    EXPECT_EQ(hour_price_edit(f, 2)->text(), QStringLiteral("2,5"));
    EXPECT_EQ(field(f, "Edit8")->text(), QStringLiteral("0,5"));
    // The expected "4" is row 3's price; the in-use rows hold 1, 2.5 and 4, and row 4's 9 must not
    // show.
    EXPECT_EQ(field(f, "Edit7")->text(), QStringLiteral("4"));
    EXPECT_EQ(row_end_edit(f, 1)->text(), QStringLiteral("23:59:59"));
    ASSERT_EQ(control<QListWidget>(f, "HDList")->count(), 2);
    // The file holds 9 May before 7 January, so 7 January coming first shows the list is sorted by
    // date, not kept in file order.
    EXPECT_EQ(control<QListWidget>(f, "HDList")->item(0)->text(), QStringLiteral("07.01.2026"));
    EXPECT_TRUE(control<QDateEdit>(f, "HDDate")->isEnabled());
    // Filling the window from the files must not count as an edit by the user.
    EXPECT_FALSE(f.editor_changed);
}

TEST_F(Editor, TheRowBoxesOpenOneRowAfterAnotherAndTheWeekdayCheck)
{
    kolvane::TariffWindow &f = open();
    // Row 1 alone from 8:00:00 to 19:59:59 leaves the night uncovered, so the save button reports
    // the weekday error naming row 1.
    set_time(row_start_edit(f, 1), qt(8, 0, 0));
    set_time(row_end_edit(f, 1), qt(19, 59, 59));
    button(f, "suiButton1")->click();
    EXPECT_EQ(last_message(), QStringLiteral("Ошибка в установке времени на рабочей неделе! Строка 1"));
    // The fixture never set row 1's start, so a zero on disk proves the refused save wrote
    // nothing.
    EXPECT_EQ(row_start(on_disk()->tariff, kP, 1), 0.0) << "nothing written";

    // Row 2 opens one second after row 1's end (19:59:59 gives 20:00:00) and closes one second
    // before row 1's start (8:00:00 gives 7:59:59).
    box(f, "CheckBox6")->click();
    EXPECT_EQ(row_start_edit(f, 2)->time(), qt(20, 0, 0));
    EXPECT_EQ(row_end_edit(f, 2)->time(), qt(7, 59, 59));
    EXPECT_TRUE(box(f, "CheckBox7")->isEnabled());
    box(f, "CheckBox7")->click();
    EXPECT_FALSE(box(f, "CheckBox6")->isEnabled()) << "the box before is locked";
    // Row 3 starts one second after row 2's end of 7:59:59, and it too ends one second before row
    // 1 starts.
    EXPECT_EQ(row_start_edit(f, 3)->time(), qt(8, 0, 0));
    EXPECT_EQ(row_end_edit(f, 3)->time(), qt(7, 59, 59));
    // Moving the seam to 22:59:59 / 23:00:00 makes rows 1, 2 and 3 run end to end over the whole
    // day.
    set_time(row_end_edit(f, 2), qt(22, 59, 59));
    set_time(row_start_edit(f, 3), qt(23, 0, 0));
    button(f, "suiButton1")->click();
    EXPECT_EQ(dialogs.messages.size(), 1u) << "row 3 ends where row 1 begins: passes";
    const auto d = on_disk();
    EXPECT_EQ(row_flag(d->tariff, kP, row_on_flag(3)), 1);
    EXPECT_EQ(time_of(row_start(d->tariff, kP, 3)), tod(23, 0, 0));
    // A stored row start carries a date part as well as its time; the time is 23:00:00 and the
    // date part is 1 March 2005.
    EXPECT_EQ(date_of(row_start(d->tariff, kP, 3)), encode_date({2005, 3, 1}));

    // Row 1 alone from 8:00:00 to 7:59:59 passes too.
    box(f, "CheckBox7")->click();
    // The boxes are unticked in reverse order because CheckBox6 stays locked while CheckBox7 is
    // ticked.
    box(f, "CheckBox6")->click();
    // With rows 2 and 3 off, row 1 from 8:00:00 to 7:59:59 covers the whole day by itself.
    set_time(row_end_edit(f, 1), qt(7, 59, 59));
    button(f, "suiButton1")->click();
    EXPECT_EQ(dialogs.messages.size(), 1u);
    // The message count is still 1, so this save passed, and row 2's on-flag is now stored as 0.
    EXPECT_EQ(row_flag(on_disk()->tariff, kP, row_on_flag(2)), 0);
}

TEST_F(Editor, TheWeekendCheck)
{
    kolvane::TariffWindow &f = open();
    // Ticking the Saturday box opens row 6 and enables CheckBox13, the box for row 7.
    box(f, "CheckBox10")->click();
    EXPECT_TRUE(row_start_edit(f, 6)->isEnabled() && box(f, "CheckBox13")->isEnabled());
    // Row 6 ending at 12:00:00 with no row 7 leaves the rest of the weekend day uncovered, which
    // gives the weekend error.
    set_time(row_end_edit(f, 6), qt(12, 0, 0));
    button(f, "suiButton1")->click();
    EXPECT_EQ(last_message(), QStringLiteral("Ошибка в установке времени на выходные дни!"));
    box(f, "CheckBox13")->click(); // row 7 from 12:00:01 to 23:59:59
    // Row 7 starts one second after row 6's end.
    EXPECT_EQ(row_start_edit(f, 7)->time(), qt(12, 0, 1));
    button(f, "suiButton1")->click();
    EXPECT_EQ(dialogs.messages.size(), 1u);
    const auto d = on_disk();
    EXPECT_EQ(provider_flags(d->providers, kP).saturday, 1);
    EXPECT_EQ(row_flag(d->tariff, kP, kWeekendOnFlag), 1);
    EXPECT_EQ(row_flag(d->tariff, kP, kRow7OnFlag), 1);
}

// Listed by date, whatever the order of the file and of the adding; a deletion stores the rest in
// the list's order, each a date as before.
TEST_F(Editor, HolidaysAreListedByDate)
{
    // Three holidays are stored out of date order, so the list must sort them.
    row_flag(data->tariff, kP, kHolidaysOnFlag) = 1;
    holiday(data->tariff, kP, 1) = encode_date({2027, 1, 5});
    holiday(data->tariff, kP, 2) = encode_date({2026, 12, 13});
    holiday(data->tariff, kP, 3) = encode_date({2027, 2, 20});
    kolvane::TariffWindow &f = open();
    auto *list = control<QListWidget>(f, "HDList");
    const auto listed = [list] {
        QStringList texts;
        for (int k = 0; k < list->count(); ++k)
            texts << list->item(k)->text();
        return texts;
    };
    EXPECT_EQ(listed(), (QStringList{QStringLiteral("13.12.2026"), QStringLiteral("05.01.2027"),
                                     QStringLiteral("20.02.2027")}));

    // 31 December 2026 and 1 January 2027 fall between the existing dates, so each is inserted at
    // its place by date rather than appended.
    control<QDateEdit>(f, "HDDate")->setDate(QDate(2026, 12, 31));
    button(f, "suiButton3")->click();
    control<QDateEdit>(f, "HDDate")->setDate(QDate(2027, 1, 1));
    button(f, "suiButton3")->click();
    EXPECT_EQ(listed(), (QStringList{QStringLiteral("13.12.2026"), QStringLiteral("31.12.2026"),
                                     QStringLiteral("01.01.2027"), QStringLiteral("05.01.2027"),
                                     QStringLiteral("20.02.2027")}));

    // Index 3 is 05.01.2027; both the current row and the selection are set before the delete
    // button is pressed.
    list->setCurrentRow(3);
    list->item(3)->setSelected(true);
    button(f, "suiButton4")->click();
    button(f, "suiButton1")->click();
    const auto d = on_disk();
    // After the deletion the four remaining dates fill slots 1 to 4 in list order, and slot 5
    // holds 0.
    const double stored[] = {encode_date({2026, 12, 13}), encode_date({2026, 12, 31}), encode_date({2027, 1, 1}),
                             encode_date({2027, 2, 20}), 0};
    for (int j = 1; j <= 5; ++j)
        EXPECT_EQ(holiday(d->tariff, kP, j), stored[j - 1]) << j;
}

TEST_F(Editor, HolidaysAreAddedUpToNineAndDeletedInTheListsOrder)
{
    kolvane::TariffWindow &f = open();
    // suiCheckBox1 switches the holidays on, and its flag is checked as stored at the end.
    box(f, "suiCheckBox1")->click();
    // Adding 10 March down to 1 March fills nine places with 10 down to 2 March, and the tenth add
    // (1 March) is refused, so the list holds 2 to 10 March.
    for (int day = 10; day >= 1; --day) {
        control<QDateEdit>(f, "HDDate")->setDate(QDate(2026, 3, day));
        button(f, "suiButton3")->click();
    }
    ASSERT_EQ(control<QListWidget>(f, "HDList")->count(), 9) << "a tenth holiday cannot be added";
    // With no item selected, the delete button removes nothing.
    button(f, "suiButton4")->click();
    EXPECT_EQ(control<QListWidget>(f, "HDList")->count(), 9) << "nothing selected, nothing deleted";
    // Deleting item 0 (2 March) leaves 3 to 10 March, which are stored in slots 1 to 8.
    control<QListWidget>(f, "HDList")->item(0)->setSelected(true);
    control<QListWidget>(f, "HDList")->setCurrentRow(0);
    button(f, "suiButton4")->click();
    ASSERT_EQ(control<QListWidget>(f, "HDList")->count(), 8);
    button(f, "suiButton1")->click();
    const auto d = on_disk();
    EXPECT_EQ(holiday(d->tariff, kP, 1), encode_date({2026, 3, 3})) << "re-stored in the list's order";
    EXPECT_EQ(holiday(d->tariff, kP, 8), encode_date({2026, 3, 10}));
    EXPECT_EQ(holiday(d->tariff, kP, 9), 0.0);
    EXPECT_EQ(row_flag(d->tariff, kP, kHolidaysOnFlag), 1);
}

TEST_F(Editor, ClosingSavesASoundTariffOnlyAfterTheUsersChange)
{
    kolvane::TariffWindow &f = open();
    // setText sends no textEdited signal, so the window sees no user change, and closing saves
    // nothing; the fixture left this price at zero.
    field(f, "Edit8")->setText(QStringLiteral("3")); // not the user's doing
    f.reject();
    EXPECT_EQ(f.result(), QDialog::Rejected);
    EXPECT_EQ(provider_numbers(on_disk()->providers, kP).price_mb_in, 0.0f);

    // type sends textEdited, which marks the window changed, so the same close now saves 3 without
    // any message or question.
    type(field(f, "Edit8"), QStringLiteral("3"));
    f.reject();
    EXPECT_EQ(provider_numbers(on_disk()->providers, kP).price_mb_in, 3.0f) << "saved on closing";
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(Editor, ABadNumberStopsTheSaveAtItsField)
{
    // Each case names the field that the error message must mention, a step that spoils a value,
    // and the button pressed: suiButton1 saves, and suiButton2 applies the balance mode.
    const struct {
        const char *field;
        std::function<void(kolvane::TariffWindow &)> spoil;
        std::function<void(kolvane::TariffWindow &)> press;
    } cases[] = {
        {"Стоимость часа, строка 1",
         [](kolvane::TariffWindow &f) { type(hour_price_edit(f, 1), QStringLiteral("1,5 р.")); },
         [](kolvane::TariffWindow &f) { button(f, "suiButton1")->click(); }},
        // Numbers a single cannot hold, negative prices, products that overflow.
        {"Стоимость часа, строка 1",
         [](kolvane::TariffWindow &f) { type(hour_price_edit(f, 1), QStringLiteral("1e39")); },
         [](kolvane::TariffWindow &f) { button(f, "suiButton1")->click(); }},
        {"Стоимость часа, строка 8",
         [](kolvane::TariffWindow &f) { type(hour_price_edit(f, 8), QStringLiteral("-2")); },
         [](kolvane::TariffWindow &f) { button(f, "suiButton1")->click(); }},
        {"Стоимость 1 Мб принятого", [](kolvane::TariffWindow &f) { type(field(f, "Edit8"), QStringLiteral("-0,5")); },
         [](kolvane::TariffWindow &f) { button(f, "suiButton1")->click(); }},
        {"Количество часов или у.е.",
         [](kolvane::TariffWindow &f) {
             // 1e39 is above the largest value a single can hold (about 3.4e38).
             field(f, "Edit3")->setText(QStringLiteral("1e39"));
             field(f, "Edit4")->setText(QStringLiteral("0"));
         },
         [](kolvane::TariffWindow &f) { button(f, "suiButton2")->click(); }},
        {"Стоимость часа или у.е.",
         [](kolvane::TariffWindow &f) {
             // Each factor fits in a single, but their product of 1e40 does not, and the error
             // names the hour-price field.
             field(f, "Edit3")->setText(QStringLiteral("1e20"));
             field(f, "Edit4")->setText(QStringLiteral("1e20"));
         },
         [](kolvane::TariffWindow &f) { button(f, "suiButton2")->click(); }},
        {"Стоимость часа или у.е.", [](kolvane::TariffWindow &f) { field(f, "Edit4")->setText(QStringLiteral("-20")); },
         [](kolvane::TariffWindow &f) { button(f, "suiButton2")->click(); }},
        {"Пополнение счета",
         [](kolvane::TariffWindow &f) {
             // RB2 is the top-up mode, whose amount is read from Edit5.
             radio(f, "RB2")->click();
             field(f, "Edit5")->setText(QStringLiteral("1e39"));
         },
         [](kolvane::TariffWindow &f) { button(f, "suiButton2")->click(); }},
        {"Точная сумма счета",
         [](kolvane::TariffWindow &f) {
             // RB3 is the exact-amount mode, read from Edit6.
             radio(f, "RB3")->click();
             field(f, "Edit6")->setText(QStringLiteral("-1e39"));
         },
         [](kolvane::TariffWindow &f) { button(f, "suiButton2")->click(); }},
        {"Стоимость одного часа",
         [](kolvane::TariffWindow &f) {
             // RB12 within the exact mode takes time left times an hour price: 2 hours times 3e38
             // gives 6e38, which overflows a single.
             radio(f, "RB3")->click();
             radio(f, "RB12")->click();
             control<QDateTimeEdit>(f, "DTP1")->setTime(QTime(2, 0, 0));
             field(f, "Edit7")->setText(QStringLiteral("3e38"));
         },
         [](kolvane::TariffWindow &f) { button(f, "suiButton2")->click(); }},
        {"Стоимость одного часа",
         [](kolvane::TariffWindow &f) {
             radio(f, "RB3")->click();
             radio(f, "RB12")->click();
             field(f, "Edit7")->setText(QStringLiteral("-30"));
         },
         [](kolvane::TariffWindow &f) { button(f, "suiButton2")->click(); }},
        {"Стоимость 1 Мб отправленого",
         [](kolvane::TariffWindow &f) { field(f, "Edit9")->setText(QStringLiteral("abc")); },
         [](kolvane::TariffWindow &f) { button(f, "suiButton1")->click(); }},
        {"Стоимость часа или у.е.", [](kolvane::TariffWindow &f) { field(f, "Edit4")->setText(QStringLiteral("")); },
         [](kolvane::TariffWindow &f) { button(f, "suiButton2")->click(); }},
        {"Точная сумма счета",
         [](kolvane::TariffWindow &f) {
             // A number with a space inside it is not accepted.
             radio(f, "RB3")->click();
             field(f, "Edit6")->setText(QStringLiteral("2 50"));
         },
         [](kolvane::TariffWindow &f) { button(f, "suiButton2")->click(); }},
    };
    // Each case opens a fresh window over freshly written files; the queued Yes answers any
    // question asked before the check, and the typed row-2 price makes the window changed, so a
    // save would happen if the check let it through.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.field);
        dialogs.messages.clear();
        dialogs.answers = {Answer::Yes};
        kolvane::TariffWindow &f = open();
        const FileState before = file_state("Тариф.dat");
        type(hour_price_edit(f, 2), QStringLiteral("7"));
        c.spoil(f);
        c.press(f);
        ASSERT_FALSE(dialogs.messages.empty());
        EXPECT_TRUE(last_message().contains(QString::fromUtf8(c.field))) << last_message().toStdString();
        EXPECT_EQ(dialogs.messages.back().icon, platform::MessageIcon::Error);
        // The tariff file's state is compared with its state before the press, and the balance
        // must still be the fixture's 100.
        EXPECT_EQ(file_state("Тариф.dat"), before) << "nothing written";
        EXPECT_EQ(provider_numbers(on_disk()->providers, kP).balance, 100.0f);
    }
}

TEST_F(Editor, ATopUpBeyondASingleIsRefused)
{
    // Adding 1e38 to 3e38 gives 4e38, beyond a single's range, so the top-up is refused before
    // anything is written.
    provider_numbers(data->providers, kP).balance = 3e38f;
    kolvane::TariffWindow &f = open();
    const FileState before = file_state("Провайдер инфо.dat");
    radio(f, "RB2")->click();
    field(f, "Edit5")->setText(QStringLiteral("1e38"));
    button(f, "suiButton2")->click();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(last_message().contains(QStringLiteral("Пополнение счета"))) << last_message().toStdString();
    EXPECT_EQ(file_state("Провайдер инфо.dat"), before) << "nothing written";
    EXPECT_EQ(provider_numbers(on_disk()->providers, kP).balance, 3e38f);
}

TEST_F(Editor, ASaveThatFailsWritesNeitherFile)
{
    kolvane::TariffWindow &f = open();
    // The typed price marks the window changed; the plain setText only alters a value.
    type(hour_price_edit(f, 1), QStringLiteral("3"));
    field(f, "Edit8")->setText(QStringLiteral("0,25"));
    const auto tariff = file_state("Тариф.dat");
    const auto providers = file_state("Провайдер инфо.dat");
    // The tariff file fits under the limit, the provider file does not.
    EXPECT_TRUE(in_child_with_file_limit(2400, [&] {
        button(f, "suiButton1")->click();
        return last_message().contains(QStringLiteral("Провайдер инфо.dat: File too large"));
    }));
    EXPECT_EQ(file_state("Тариф.dat"), tariff);
    EXPECT_EQ(file_state("Провайдер инфо.dat"), providers);
}

// A case names itself, chooses the mode and its inputs, queues the answers to the questions asked,
// and gives the expected balance, next call, and whether provider kP's call log is emptied.
struct BalanceCase {
    const char *what;
    std::function<void(kolvane::TariffWindow &)> choose;
    std::vector<Answer> answers;
    float balance;
    int next_call;
    bool calls_cleared;
};

class Balance : public Editor, public ::testing::WithParamInterface<BalanceCase> {};

TEST_P(Balance, ThePressAppliesItsModeAndSaves)
{
    const BalanceCase &c = GetParam();
    kolvane::TariffWindow &f = open();
    // The typed row-1 price marks the window changed and is checked on disk whatever the answers.
    type(hour_price_edit(f, 1), QStringLiteral("30"));
    dialogs.answers.assign(c.answers.begin(), c.answers.end());
    c.choose(f);
    button(f, "suiButton2")->click();
    // Every queued answer must be used up, so a case lists exactly the questions its mode asks.
    EXPECT_TRUE(dialogs.answers.empty()) << "every question asked";
    const auto d = on_disk();
    EXPECT_FLOAT_EQ(provider_numbers(d->providers, kP).balance, c.balance);
    EXPECT_EQ(next_call(d->providers, kP), c.next_call);
    EXPECT_EQ(hour_price(d->tariff, kP, 1), 30.0f) << "the window's values are written whatever the answers";
    // The fixture put a call at 46000.5 in provider kP's log; clearing zeroes its start while its
    // cost of 3 stays.
    EXPECT_EQ(call_start(d->calls, kP, 1), c.calls_cleared ? 0.0 : 46000.5);
    EXPECT_EQ(call_cost(d->calls, kP, 1), 3.0f);
    EXPECT_EQ(call_start(d->calls, 1, 1), 46001.5) << "other providers' calls stay";
    // The Bank field shows the stored balance with three decimals, as realtostr(3, …) formats it.
    EXPECT_EQ(field(f, "Bank")->text(), realtostr(3, c.balance));
}

// Worked values: the top-up adds 5 to the fixture's 100 for 105 and asks nothing; the exact amount
// sets 250; the time-left case gives 1:30 times 30, which is 45; the zero cases clear the calls
// and the next call only when the second question is answered Yes.
INSTANTIATE_TEST_SUITE_P(
    Modes, Balance,
    ::testing::Values(BalanceCase{"new card", [](kolvane::TariffWindow &) {}, {Answer::Yes}, 100, 0, true},
                      BalanceCase{"new card declined",
                                  [](kolvane::TariffWindow &f) { field(f, "Edit3")->setText(QStringLiteral("7")); },
                                  {Answer::No},
                                  100,
                                  4,
                                  false},
                      BalanceCase{
                          "top-up", [](kolvane::TariffWindow &f) { radio(f, "RB2")->click(); }, {}, 105, 4, false},
                      BalanceCase{"exact amount",
                                  [](kolvane::TariffWindow &f) {
                                      radio(f, "RB3")->click();
                                      field(f, "Edit6")->setText(QStringLiteral("250"));
                                  },
                                  {Answer::Yes},
                                  250,
                                  4,
                                  false},
                      BalanceCase{"zero, reset",
                                  [](kolvane::TariffWindow &f) { radio(f, "RB3")->click(); },
                                  {Answer::Yes, Answer::Yes},
                                  0,
                                  0,
                                  true},
                      BalanceCase{"zero, kept data",
                                  [](kolvane::TariffWindow &f) { radio(f, "RB3")->click(); },
                                  {Answer::Yes, Answer::No},
                                  0,
                                  4,
                                  false},
                      BalanceCase{"0,0 asks nothing more",
                                  [](kolvane::TariffWindow &f) {
                                      radio(f, "RB3")->click();
                                      field(f, "Edit6")->setText(QStringLiteral("0,0"));
                                  },
                                  {Answer::Yes},
                                  0,
                                  4,
                                  false},
                      BalanceCase{"time left",
                                  [](kolvane::TariffWindow &f) {
                                      radio(f, "RB3")->click();
                                      radio(f, "RB12")->click();
                                      control<QDateTimeEdit>(f, "DTP1")->setTime(QTime(1, 30, 0));
                                      field(f, "Edit7")->setText(QStringLiteral("30"));
                                  },
                                  {Answer::Yes},
                                  45,
                                  4,
                                  false}),
    [](const auto &info) {
        // The test name keeps only the letters and digits of the case's name, so "0,0 asks nothing
        // more" becomes "00asksnothingmore".
        std::string name = info.param.what;
        std::erase_if(name, [](char ch) { return !std::isalnum(static_cast<unsigned char>(ch)); });
        return name;
    });

TEST_F(Editor, TheModeButtonsSwitchTheirFields)
{
    kolvane::TariffWindow &f = open();
    // In the default mode Edit3 is on, while the top-up field and GroupBox3 are off.
    EXPECT_TRUE(field(f, "Edit3")->isEnabled() && !field(f, "Edit5")->isEnabled() && !control<QGroupBox>(f, "GroupBox3")->isEnabled());
    radio(f, "RB2")->click();
    EXPECT_TRUE(!field(f, "Edit3")->isEnabled() && !control<QLabel>(f, "Label25")->isEnabled() && field(f, "Edit5")->isEnabled());
    radio(f, "RB3")->click();
    EXPECT_TRUE(control<QGroupBox>(f, "GroupBox3")->isEnabled() && field(f, "Edit6")->isEnabled() && !field(f, "Edit5")->isEnabled());
    // Choosing a mode counts as a user change, unlike filling the window from the files.
    EXPECT_TRUE(f.editor_changed);
    radio(f, "RB12")->click();
    EXPECT_TRUE(!field(f, "Edit6")->isEnabled() && control<QDateTimeEdit>(f, "DTP1")->isEnabled() && field(f, "Edit7")->isEnabled());
}

TEST_F(Editor, ACallLoggedWhileTheWindowIsOpenIsNotUndone)
{
    kolvane::TariffWindow &f = open();
    // The program logs a call meanwhile: a new balance, the next entry, the call itself.
    auto d = on_disk();
    provider_numbers(d->providers, kP).balance = 80;
    set_next_call(d->providers, kP, 5);
    call_cost(d->calls, kP, 4) = 20;
    ASSERT_TRUE(save_all(*d, {}).empty());

    type(hour_price_edit(f, 1), QStringLiteral("2"));
    button(f, "suiButton1")->click();
    d = on_disk();
    // The save keeps the balance and next call that the files now hold rather than the 100 and 4
    // the window loaded, and it still writes the typed price.
    EXPECT_EQ(provider_numbers(d->providers, kP).balance, 80.0f);
    EXPECT_EQ(next_call(d->providers, kP), 5);
    EXPECT_EQ(hour_price(d->tariff, kP, 1), 2.0f);
    EXPECT_EQ(field(f, "Bank")->text(), QStringLiteral("80.000"));

    // A top-up adds to what the files hold at the press.
    radio(f, "RB2")->click();
    button(f, "suiButton2")->click();
    EXPECT_EQ(provider_numbers(on_disk()->providers, kP).balance, 85.0f);
}
