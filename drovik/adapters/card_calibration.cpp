// Tying the computer's interfaces to card 1 and card 2, and the cards' traffic prices.
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "datastore/formats.h"
#include "drovik/adapters/network_page.h"
#include "drovik/adapters/card_logic.h"

void NetworkPage::offer_card_calibration()
{
    const platform::Answer answer =
        svc_.dialogs.message(tr("Осторожно! Все данные сетевых карт могут будут стерты! Продолжить?"),
                             platform::MessageIcon::Confirmation, platform::MessageButtons::YesNo);
    if (answer != platform::Answer::Yes)
        return;
    assign_cards(data_.adapters, take_snapshot());
    svc_.dialogs.message(tr("Калибровка сетевых плат закончена. Настройте параметры для каждой платы"),
                         platform::MessageIcon::None, platform::MessageButtons::Ok);
}

void NetworkPage::calibrate_cards()
{
    offer_card_calibration();
}

void NetworkPage::show_card_prices(int n)
{
    const datastore::CardPrices &prices = datastore::card_prices(data_.adapters, n);
    price_in_edit_->setText(datastore::Formats::russian().float_text(prices.price_in_mb));
    price_out_edit_->setText(datastore::Formats::russian().float_text(prices.price_out_mb));
}

void NetworkPage::price_changed(QLineEdit *box, bool in)
{
    // A box being retyped is often not a number for a moment: said beside the boxes, not in a
    // box that would interrupt the typing. The price keeps its last good value meanwhile.
    const auto value = datastore::Formats::russian().parse_float(box->text());
    if (!value) {
        price_error_label_->setText(tr("Цена — число, например 0,5"));
        return;
    }
    price_error_label_->clear();
    datastore::CardPrices &prices = datastore::card_prices(data_.adapters, card2_prices_choice_->isChecked() ? 2 : 1);
    (in ? prices.price_in_mb : prices.price_out_mb) = static_cast<float>(*value);
}

void NetworkPage::on_price_in_changed()
{
    price_changed(price_in_edit_, true);
}
void NetworkPage::on_price_out_changed()
{
    price_changed(price_out_edit_, false);
}
void NetworkPage::on_card1_prices_clicked()
{
    show_card_prices(1);
}
void NetworkPage::on_card2_prices_clicked()
{
    show_card_prices(2);
}
