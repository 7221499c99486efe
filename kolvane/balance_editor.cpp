// The balance group "Лицевой счет" of the editor window.
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "datastore/formats.h"
// Beside this file, not from the root: lupdate reads the sources without an include path and
// needs the class to name the translation context.
#include "tariff_window.h"

namespace kolvane {
namespace {

// Sets each widget's enabled state from its pair, in list order. The mode handlers pass every
// control their mode turns on or off, so switching modes leaves no other mode's field open.
void enable(std::initializer_list<std::pair<QWidget *, bool>> states)
{
    for (const auto &[widget, on] : states)
        widget->setEnabled(on);
}

// True only when the user answers Yes in a confirmation box with Yes and No buttons; any other
// answer counts as no.
bool yes(platform::Dialogs &dialogs, const QString &question)
{
    return dialogs.message(question, platform::MessageIcon::Confirmation, platform::MessageButtons::YesNo) ==
           platform::Answer::Yes;
}

} // namespace

void TariffWindow::on_new_card_clicked()
{
    // A new card opens only its count and price fields; the top-up amount, the exact balance and
    // the correction's way group are turned off.
    enable({{correction_way_group_, false},
            {card_units_label_, true},
            {card_unit_price_label_, true},
            {card_units_edit_, true},
            {card_unit_price_edit_, true},
            {top_up_amount_edit_, false},
            {exact_balance_edit_, false}});
}

void TariffWindow::on_top_up_clicked()
{
    enable({{correction_way_group_, false},
            {card_units_label_, false},
            {card_unit_price_label_, false},
            {card_units_edit_, false},
            {card_unit_price_edit_, false},
            {top_up_amount_edit_, true},
            {exact_balance_edit_, false}});
}

void TariffWindow::on_correction_clicked()
{
    // Of the three modes, only the correction marks the editor as changed.
    editor_changed = true;
    // The exact balance field opens whichever correction way is selected; on_time_left_clicked
    // closes it again.
    enable({{correction_way_group_, true},
            {card_units_label_, false},
            {card_unit_price_label_, false},
            {card_units_edit_, false},
            {card_unit_price_edit_, false},
            {top_up_amount_edit_, false},
            {exact_balance_edit_, true}});
}

void TariffWindow::on_exact_balance_clicked()
{
    // The two correction ways are exclusive: either the exact balance, or the time left with its
    // hour price.
    enable({{exact_balance_edit_, true}, {time_left_edit_, false}, {time_left_price_edit_, false}});
}

void TariffWindow::on_time_left_clicked()
{
    enable({{exact_balance_edit_, false}, {time_left_edit_, true}, {time_left_price_edit_, true}});
}

// Builds one BalanceChange from the checked mode and the user's answers, trying new card, top-up,
// exact correction and time-left correction in that order. A declined question leaves change as
// default-constructed, and the fields are saved all the same.
void TariffWindow::on_change_balance_clicked()
{
    const QString change_amount = tr("Вы хотите изменить сумму счета. Сохранить изменения?");
    BalanceChange change;
    std::optional<Refusal> refused;
    if (new_card_choice_->isChecked() &&
        yes(dialogs_,
            tr("Вы хотите начать работу с новой карточкой.\r Все прошлые данные будут утеряны. "
               "Сохранить изменения?"))) {
        const QString price_field = tr("Стоимость часа или у.е.");
        const auto units =
            number(card_units_edit_, tr("Количество часов или у.е."), NumberKind::Amount, refused);
        // The price is read only when the units parsed, so refused names the first bad field;
        // either failure leaves price empty.
        const auto price =
            units ? number(card_unit_price_edit_, price_field, NumberKind::Price, refused) : std::nullopt;
        if (!price)
            return tell(*refused);
        // The card's value is units times price; 10 hours at 2,5 gives 25. An overflow is blamed
        // on the price field.
        const auto card = single_product(*units, *price);
        if (!card)
            return tell(balance_overflow(card_unit_price_edit_, price_field));
        change = {BalanceChange::NewCard, *card};
    } else if (top_up_choice_->isChecked()) {
        const auto amount =
            number(top_up_amount_edit_, tr("Пополнение счета"), NumberKind::Amount, refused);
        if (!amount)
            return tell(*refused);
        // The amount is added to the stored balance only later, in apply_balance, which refuses a
        // sum beyond a single.
        change = {BalanceChange::Add, *amount};
    } else if (correction_choice_->isChecked() && exact_balance_choice_->isChecked() && yes(dialogs_, change_amount)) {
        // Only the exact text "0" skips parsing and asks about a reset. Yes gives Reset, No sets
        // the balance to 0; "0,0" is parsed as an ordinary Set.
        if (exact_balance_edit_->text() != QStringLiteral("0")) {
            const auto exact =
                number(exact_balance_edit_, tr("Точная сумма счета"), NumberKind::Amount, refused);
            if (!exact)
                return tell(*refused);
            change = {BalanceChange::Set, *exact};
        } else {
            change = {yes(dialogs_, tr("Обнулить все данные?")) ? BalanceChange::Reset : BalanceChange::Set, 0};
        }
    } else if (correction_choice_->isChecked() && time_left_choice_->isChecked() && yes(dialogs_, change_amount)) {
        const QString price_field = tr("Стоимость одного часа");
        const auto price = number(time_left_price_edit_, price_field, NumberKind::Price, refused);
        if (!price)
            return tell(*refused);
        const QTime left = time_left_edit_->time();
        // The time left 02:30:00 at 40 an hour gives 40 × 2,5 = 100.
        const auto amount = single_product(*price, hours_of(left.hour(), left.minute(), left.second()));
        if (!amount)
            return tell(balance_overflow(time_left_price_edit_, price_field));
        change = {BalanceChange::Set, *amount};
    }
    // Whatever the mode and the answers, the window's values are written.
    save_fields(change);
}

} // namespace kolvane
