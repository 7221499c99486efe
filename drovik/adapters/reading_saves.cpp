// Saved readings of the cards: when they are taken, the save modes, clearing, and the exit save.
#include <utility>

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QTimeEdit>
#include <QTimer>

#include "datastore/formats.h"
#include "datastore/qt_time.h"
#include "drovik/adapters/network_page.h"
#include "drovik/shell/notices.h"
#include "drovik/adapters/card_logic.h"
#include "drovik/shell/timers.h"

// Offers calibration whenever the card's stored reading count is above kCalibrationOfferAbove,
// even when the save below is then skipped. `card` is 1-based and is used as card - 1 to index
// card_saved, cards_ and store_warning_told_.
void NetworkPage::save_card_reading(int card, bool at_exit)
{
    auto &adapters = data_.adapters;
    if (datastore::reading_count(adapters, card) > kCalibrationOfferAbove)
        offer_card_calibration();
    // card_saved stops a second save of the same card until adapter_save_schedule clears it on a
    // tick that is not a daily save moment. While settings' net_watch_off is nonzero, nothing is
    // saved, not even at exit.
    if (card_saved[static_cast<std::size_t>(card - 1)] || settings().net_watch_off != 0)
        return;
    const InterfaceSnapshot snapshot = take_snapshot();
    const int position = find_card(snapshot, adapters, card);
    // find_card gives a 1-based position in the snapshot's rows, or 0 when the card is not there.
    // So position 1 reads rows[0], and an absent card leaves card_saved false so that a later call
    // tries again.
    if (position == 0)
        return;
    const datastore::TDateTime now = svc_.clock.now();
    // The entry keep_reading returns is compared below with kReadingsWarnAbove to warn that the
    // store is nearly full.
    const int entry =
        keep_reading(adapters, card, snapshot.rows[static_cast<std::size_t>(position - 1)], now, at_exit);
    cards_[static_cast<std::size_t>(card - 1)].saved->setText(
        tr("Запись сохранена %1").arg(datastore::Formats::russian().date_time_text(now)));
    // Set only after a reading has been kept, so skipped or failed attempts never block the next
    // one.
    card_saved[static_cast<std::size_t>(card - 1)] = true;
    svc_.tray.show_balloon(tr("Запись информации"), tr("для сетевой карты проведена успешно"),
                           platform::BalloonIcon::Information, 20);
    // Told once per card and run, not at every save of a store that stays nearly full.
    if (entry > kReadingsWarnAbove && !std::exchange(store_warning_told_[static_cast<std::size_t>(card - 1)], true)) {
        notices_.inform(tr("Необходимо сохранение информации о сетевых платах! Достигнут предел базы"),
                        platform::MessageIcon::Information);
    }
}

void NetworkPage::save_card1_reading()
{
    save_card_reading(1, false);
}

void NetworkPage::save_card2_reading()
{
    save_card_reading(2, false);
}

// Runs once per tick. For each card it starts or stops the hourly timer to match the mode. In
// daily mode it saves when the current time text equals the stored time text exactly. Because
// card_saved stays true while the texts match, a daily time is saved once, however many ticks
// share that text.
void NetworkPage::adapter_save_schedule()
{
    // A refresh every second is the tick's own work: the program wakes once a second instead of
    // twice. The timer, restarted here, comes due only when a tick is late (a box is open).
    if (card_refresh_->isActive() && card_refresh_->interval() == 1000) {
        card_refresh_->start();
        refresh_figures();
    }
    const QString now = datastore::Formats::russian().time_text(svc_.clock.now());
    for (int n = 1; n <= 2; ++n) {
        const std::string_view mode = datastore::save_mode(data_.adapters, n).bytes();
        // Applied on every tick, so a mode change starts or stops the hourly timer within one
        // tick.
        set_running(cards_[static_cast<std::size_t>(n - 1)].timer, mode == kSaveEveryHours);
        // The first tick whose text differs, or any tick in another mode, clears card_saved so
        // that the next matching moment saves again.
        if (mode == kSaveDaily && datastore::card_save_param(settings(), n).text() == now)
            save_card_reading(n, false);
        else
            card_saved[static_cast<std::size_t>(n - 1)] = false;
    }
}

// Passes at_exit as true but still goes through card_saved, so a card saved by a daily moment that
// still matches is not saved again at exit.
void NetworkPage::save_exit_readings()
{
    save_card_reading(1, true);
    save_card_reading(2, true);
}

void NetworkPage::save_every_hours(int n)
{
    // The every-hours and daily setters also store the control's current value as the card's
    // parameter. The parameter is kept only as the control's text.
    datastore::save_mode(data_.adapters, n).assign_bytes(kSaveEveryHours);
    hours_changed(n);
}

void NetworkPage::save_daily(int n)
{
    datastore::save_mode(data_.adapters, n).assign_bytes(kSaveDaily);
    time_changed(n);
}

void NetworkPage::save_at_exit(int n)
{
    // Exit mode has no parameter, so the previous one is left as stored.
    datastore::save_mode(data_.adapters, n).assign_bytes(kSaveAtExit);
}

void NetworkPage::hours_changed(int n)
{
    const CardControls &card = cards_[static_cast<std::size_t>(n - 1)];
    // The combo text is stored even when save_hours cannot read it. The timer interval changes
    // only for a readable value: 3 hours gives 3 * 3600000 = 10800000 ms.
    datastore::card_save_param(settings(), n).assign(card.hours->currentText());
    if (const auto hours = save_hours(card.hours->currentText()))
        card.timer->setInterval(*hours * 3600000);
}

void NetworkPage::time_changed(int n)
{
    const CardControls &card = cards_[static_cast<std::size_t>(n - 1)];
    // Stored in the same Russian time text that adapter_save_schedule compares with the clock's
    // current time.
    datastore::card_save_param(settings(), n).assign(
        datastore::Formats::russian().time_text(datastore::to_tdatetime(card.time->time())));
}

void NetworkPage::on_card1_save_every_clicked()
{
    save_every_hours(1);
}
void NetworkPage::on_card1_save_daily_clicked()
{
    save_daily(1);
}
void NetworkPage::on_card1_save_at_exit_clicked()
{
    save_at_exit(1);
}
void NetworkPage::on_card1_hours_activated()
{
    hours_changed(1);
}
void NetworkPage::on_card1_time_changed()
{
    time_changed(1);
}
void NetworkPage::on_card2_save_every_clicked()
{
    save_every_hours(2);
}
void NetworkPage::on_card2_save_daily_clicked()
{
    save_daily(2);
}
void NetworkPage::on_card2_save_at_exit_clicked()
{
    save_at_exit(2);
}
void NetworkPage::on_card2_hours_activated()
{
    hours_changed(2);
}
void NetworkPage::on_card2_time_changed()
{
    time_changed(2);
}

// An unknown mode leaves all three radio buttons as they were. A daily time that does not parse
// leaves the time edit unchanged, but daily is still checked.
void NetworkPage::on_page_shown()
{
    for (int n = 1; n <= 2; ++n) {
        const CardControls &card = cards_[static_cast<std::size_t>(n - 1)];
        const std::string_view mode = datastore::save_mode(data_.adapters, n).bytes();
        const QString param = datastore::card_save_param(settings(), n).text();
        if (mode == kSaveEveryHours) {
            card.hours->setCurrentText(param);
            card.every->setChecked(true);
        } else if (mode == kSaveDaily) {
            if (const auto time = datastore::Formats::russian().parse_time(param))
                card.time->setTime(datastore::to_qtime(*time));
            card.daily->setChecked(true);
        } else if (mode == kSaveAtExit) {
            card.at_exit->setChecked(true);
        }
    }
}

// Stores the parameter of whichever radio button is checked. Exit mode or no checked button writes
// nothing.
void NetworkPage::copy_card_save_params()
{
    for (int n = 1; n <= 2; ++n) {
        const CardControls &card = cards_[static_cast<std::size_t>(n - 1)];
        if (card.every->isChecked())
            datastore::card_save_param(settings(), n).assign(card.hours->currentText());
        else if (card.daily->isChecked())
            time_changed(n);
    }
}

void NetworkPage::clear_card(int n)
{
    // Resets the reading count and the exit costs. card_saved is left alone, so a save already
    // made this moment is not repeated.
    set_reading_count(data_.adapters, n, 0);
    datastore::card_exit_costs(data_.adapters, n) = {0, 0};
    svc_.dialogs.message(tr("Статистика для этой карты очищена"), platform::MessageIcon::None,
                         platform::MessageButtons::Ok);
}

void NetworkPage::on_card1_clear_clicked()
{
    clear_card(1);
}
void NetworkPage::on_card2_clear_clicked()
{
    clear_card(2);
}
