// The network cards at start-up and on the network monitor's tick.
#include <QButtonGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>

#include "drovik/adapters/card_logic.h"
#include "drovik/adapters/network_page.h"
#include "drovik/shell/eliding_group_box.h"
#include "drovik/shell/timers.h"

namespace {

// Indexed by the refresh-rate button's id, 0 to 3.
constexpr int kRefreshMs[] = {1000, 60000, 300000, 1800000};
// Translated where it is used: this is made before the interface's catalogue is loaded.
const char *const kNoCard = QT_TRANSLATE_NOOP("NetworkPage", "Сетевая карта не определена");

} // namespace

// index 0 is card 1 and index 1 is card 2; the caller keeps it in that range.
void NetworkPage::show_card_caption(int index, const QString &caption)
{
    cards_[static_cast<std::size_t>(index)].box->set_full_title(caption);
}

InterfaceSnapshot NetworkPage::take_snapshot()
{
    return make_snapshot(svc_.netifaces.list());
}

// Captions go to the first two non-loopback rows in the platform's order, before any stored
// description is used. With rows loopback, eth0, wlan0, eth1, card 1 shows eth0 and card 2 shows
// wlan0. The first refresh_cards then puts the stored descriptions in their place.
void NetworkPage::adapter_startup()
{
    const InterfaceSnapshot snapshot = take_snapshot();
    int shown = 0;
    for (int k = 1; k <= snapshot.row_count && shown < 2; ++k) {
        const SnapshotRow &row = snapshot.rows[static_cast<std::size_t>(k - 1)];
        if (!is_loopback(row))
            show_card_caption(shown++, datastore::from_cp1251(row.description));
    }

    for (int n = 1; n <= 2; ++n) {
        CardControls &card = cards_[static_cast<std::size_t>(n - 1)];
        // The save mode is compared as raw bytes with kSaveEveryHours.
        const bool every_hours = datastore::save_mode(data_.adapters, n).bytes() == kSaveEveryHours;
        if (every_hours) {
            // A parameter left unreadable by an interrupted run: every hour, the text kept as it is.
            const auto hours = save_hours(datastore::card_save_param(settings(), n).text());
            // "3" gives 10800000 ms.
            card.timer->setInterval(hours.value_or(1) * 3600000);
        }
        // The hourly timer runs only in every-hours mode and only while net_watch_off is exactly
        // zero.
        set_running(card.timer, every_hours && settings().net_watch_off == 0);
    }
    show_card_prices(1);

    auto &index = settings().net_refresh_index;
    if (index.empty())
        index.assign(QStringLiteral("0"));
    bool number = false;
    const int stored = index.text().toInt(&number);
    // Normalises the stored index: "7" becomes 3, and "abc" or "-1" become 0.
    const int item = !number || stored < 0 ? 0 : std::min(stored, 3);
    // The build checks button 0, so a stored 0 leaves card_refresh_ with whatever interval it had.
    // Any other value sets the interval and writes the clamped index back into the settings.
    if (item != refresh_rates_->checkedId()) {
        refresh_rates_->button(item)->setChecked(true);
        apply_refresh_rate();
    }

    show_net_watch_state();
}

void NetworkPage::show_net_watch_state()
{
    // The one flag drives the status text, the refresh timer and both cards' pictures together.
    const bool off = datastore::is_set(settings().net_watch_off);
    emit watch_state_shown(off ? tr("Слежение за сетью отключено")
                               : tr("Слежение за сетью включено"));
    set_running(card_refresh_, !off);
    for (CardControls &card : cards_)
        card.off_picture->setVisible(off);
}

void NetworkPage::refresh_cards()
{
    const InterfaceSnapshot snapshot = take_snapshot();
    for (int n = 1; n <= 2; ++n) {
        CardControls &card = cards_[static_cast<std::size_t>(n - 1)];
        const auto &description = datastore::card_description(data_.adapters, n);
        // k is the 1-based row of the stored description, or 0 when it is not in the snapshot.
        const int k = find_card(snapshot, data_.adapters, n);
        // A card that is gone keeps the last figures it showed.
        show_card_caption(n - 1, k == 0 ? QCoreApplication::translate("NetworkPage", kNoCard) : description.text());
        if (k == 0)
            continue;
        const CardLabels labels =
            card_labels(snapshot.rows[static_cast<std::size_t>(k - 1)], datastore::card_prices(data_.adapters, n));
        card.ip->setText(labels.ip);
        card.in->setText(labels.in);
        card.out->setText(labels.out);
        card.speed->setText(labels.speed);
    }
}

void NetworkPage::apply_refresh_rate()
{
    // checkedId is -1 while no button is checked.
    const int item = refresh_rates_->checkedId();
    if (item < 0 || item > 3)
        return;
    card_refresh_->setInterval(kRefreshMs[item]);
    // Stored as decimal text, which adapter_startup reads back at the next start.
    settings().net_refresh_index.assign(QString::number(item));
}

