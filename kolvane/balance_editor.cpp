// The balance group "Лицевой счет" of the editor window.
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "datastore/formats.h"
#include "kolvane/DllUnit1.h"

namespace kolvane {
namespace {

void enable(std::initializer_list<std::pair<QWidget *, bool>> states)
{
    for (const auto &[widget, on] : states)
        widget->setEnabled(on);
}

bool yes(platform::Dialogs &dialogs, const QString &question)
{
    return dialogs.message(question, platform::MessageIcon::Confirmation, platform::MessageButtons::YesNo) ==
           platform::Answer::Yes;
}

} // namespace

void TForm1::RB1Click()
{
    enable({{GroupBox3, false}, {Label25, true}, {Label26, true}, {Edit3, true}, {Edit4, true}, {Edit5, false},
            {Edit6, false}});
}

void TForm1::RB2Click()
{
    enable({{GroupBox3, false}, {Label25, false}, {Label26, false}, {Edit3, false}, {Edit4, false}, {Edit5, true},
            {Edit6, false}});
}

void TForm1::RB3Click()
{
    editor_changed = true;
    enable({{GroupBox3, true}, {Label25, false}, {Label26, false}, {Edit3, false}, {Edit4, false}, {Edit5, false},
            {Edit6, true}});
}

void TForm1::RB11Click()
{
    enable({{Edit6, true}, {DTP1, false}, {Edit7, false}});
}

void TForm1::RB12Click()
{
    enable({{Edit6, false}, {DTP1, true}, {Edit7, true}});
}

void TForm1::suiButton2Click()
{
    const QString change_amount = QStringLiteral("Вы хотите изменить сумму счета. Сохранить изменения?");
    BalanceChange change;
    std::optional<Refusal> refused;
    if (RB1->isChecked() &&
        yes(dialogs_, QStringLiteral("Вы хотите начать работу с новой карточкой.\r Все прошлые данные будут утеряны. "
                                     "Сохранить изменения?"))) {
        const QString price_field = QStringLiteral("Стоимость часа или у.е.");
        const auto units = number(Edit3, QStringLiteral("Количество часов или у.е."), NumberKind::Amount, refused);
        const auto price = units ? number(Edit4, price_field, NumberKind::Price, refused) : std::nullopt;
        if (!price)
            return tell(*refused);
        const auto card = single_product(*units, *price);
        if (!card)
            return tell(balance_overflow(Edit4, price_field));
        change = {BalanceChange::NewCard, *card};
    } else if (RB2->isChecked()) {
        const auto amount = number(Edit5, QStringLiteral("Пополнение счета"), NumberKind::Amount, refused);
        if (!amount)
            return tell(*refused);
        change = {BalanceChange::Add, *amount};
    } else if (RB3->isChecked() && RB11->isChecked() && yes(dialogs_, change_amount)) {
        if (Edit6->text() != QStringLiteral("0")) {
            const auto exact = number(Edit6, QStringLiteral("Точная сумма счета"), NumberKind::Amount, refused);
            if (!exact)
                return tell(*refused);
            change = {BalanceChange::Set, *exact};
        } else {
            change = {yes(dialogs_, QStringLiteral("Обнулить все данные?")) ? BalanceChange::Reset : BalanceChange::Set, 0};
        }
    } else if (RB3->isChecked() && RB12->isChecked() && yes(dialogs_, change_amount)) {
        const QString price_field = QStringLiteral("Стоимость одного часа");
        const auto price = number(Edit7, price_field, NumberKind::Price, refused);
        if (!price)
            return tell(*refused);
        const QTime left = DTP1->time();
        const auto amount = single_product(*price, hours_of(left.hour(), left.minute(), left.second()));
        if (!amount)
            return tell(balance_overflow(Edit7, price_field));
        change = {BalanceChange::Set, *amount};
    }
    // Whatever the mode and the answers, the window's values are written.
    Save_par(change);
}

} // namespace kolvane
