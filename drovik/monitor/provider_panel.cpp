// The provider panel of the "Модем" page.
#include <algorithm>

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>

#include "datastore/formats.h"
#include "drovik/monitor/modem_page.h"
#include "drovik/monitor/running_session.h"
#include "drovik/monitor/forecast.h"
#include "drovik/monitor/month_bill.h"

void ModemPage::show_provider(int p)
{
    using namespace datastore;
    // Slot 0, meaning no provider, and any other out-of-range value leave the panel as it is.
    if (p < 1 || p > kSlots)
        return;
    select_entry_of(p);
    const Formats &f = Formats::russian();
    ProviderRecord &providers = data_.providers;
    const ProviderNumbers &n = provider_numbers(providers, p);
    provider_group_->setTitle(
        QString(tr("Информация о ") + provider_texts(providers, p).name.text()).left(63));
    // The picture also shows at a balance of exactly zero.
    balance_warning_picture_->setVisible(!(n.balance > 0));
    month_bill_check_->setChecked(provider_flags(providers, p).show_month_bill != 0);
    QString amount_suffix;
    double amount = 0;
    if (provider_flags(providers, p).show_month_bill != 0) {
        // now_month runs with the current clock before month_cost is read through `n`, so the
        // label shows what it leaves there.
        now_month(providers, data_.calls, p, svc_.clock.now());
        amount = n.month_cost;
        amount_suffix = tr(" >> за текущий месяц <<");
    } else {
        amount = n.balance;
        amount_suffix = tr(" >> общая <<");
    }
    balance_label_->setText(realtostr(3, amount) + amount_suffix);
    const int calls = call_count(providers, p);
    // Without logged calls there is no call to read: the time is zero and the last-call label is
    // empty.
    logged_time_label_->setText(f.time_text(calls > 0 ? total_time(data_.calls, p, calls) : 0.0));
    call_count_label_->setText(QString::number(calls));
    last_call_label_->setText(calls > 0 ? f.date_time_text(call_start(data_.calls, p, calls)) : QString());

    float dearest = 0;
    // Only rows 1 to 7 are compared; the holiday row 8 is not.
    for (int r = 1; r <= 7; ++r)
        dearest = std::max(dearest, hour_price(data_.tariff, p, r));
    if (provider_flags(providers, p).credit != 0) {
        time_left_label_->setText(tr("В кредит"));
    } else if (dearest == 0) {
        return;
    } else {
        // The balance divided by the dearest hourly price gives hours: a balance of 30 at 15 an
        // hour gives 2, which hour_pay formats.
        time_left_label_->setText(hour_pay(static_cast<float>(n.balance / dearest)).text);
    }
    server_ip_label_->setText(
        QString(tr("IP адрес: ") + provider_texts(providers, p).server_ip.text()).left(60));
}

// The list, the panel and the buttons under it (which act on the selected entry or on
// `current_provider`) always name one provider, also when a session or a rebuild changes it.
void ModemPage::select_entry_of(int p)
{
    // The blocker keeps this programmatic change from raising the list's signals; a row of -1
    // clears the selection.
    const QSignalBlocker quiet(entries_list_);
    entries_list_->setCurrentRow(row_of_slot(p));
}

int ModemPage::row_of_slot(int p) const
{
    // Rows past kSlots have no slot, and an out-of-range p scans no rows and gives -1.
    const int rows = p >= 1 && p <= datastore::kSlots ? std::min(entries_list_->count(), datastore::kSlots) : 0;
    for (int row = 0; row < rows; ++row) {
        // slot_of_entry maps the 1-based list position to its slot.
        if (datastore::slot_of_entry(data_.providers, row + 1) == p)
            return row;
    }
    return -1;
}

void ModemPage::show_current_provider()
{
    show_provider(session_.current_provider);
}

void ModemPage::on_entries_changed()
{
    // The session's provider stays shown, and selected.
    if (session_.online) {
        select_entry_of(session_.current_provider);
        return;
    }
    const int row = entries_list_->currentRow();
    // With no row selected, the first entry stands for the selection.
    const int position = row < 0 ? 1 : row + 1;
    // Entries past the ninth have no slot.
    if (position > datastore::kSlots)
        return;
    // The provider shown and acted on becomes the slot of the selected position.
    session_.current_provider = static_cast<std::uint8_t>(datastore::slot_of_entry(data_.providers, position));
    show_provider(session_.current_provider);
}

void ModemPage::on_month_bill_clicked()
{
    if (session_.current_provider < 1 || session_.current_provider > datastore::kSlots)
        return;
    datastore::provider_flags(data_.providers, session_.current_provider).show_month_bill =
        month_bill_check_->isChecked() ? 1 : 0;
    show_provider(session_.current_provider);
}

void ModemPage::on_five_minute_warning_clicked()
{
    // Stored as 1 or 0, because the session tick warns only when warn_5min equals 1.
    settings().warn_5min = five_minute_warning_check_->isChecked() ? 1 : 0;
}

void ModemPage::on_page_shown()
{
    if (entries_list_->currentRow() < 0 && entries_list_->count() > 0) {
        // The default first row is set without signals from the list.
        const QSignalBlocker quiet(entries_list_);
        entries_list_->setCurrentRow(0);
    }
}
