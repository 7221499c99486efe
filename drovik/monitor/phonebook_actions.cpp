// The provider calibration and the tariff window.
#include <QWidget>

#include "datastore/cp1251.h"
#include "drovik/monitor/modem_page.h"
#include "drovik/monitor/provider_calibration.h"
#include "drovik/monitor/provider_identity.h"
#include "drovik/monitor/running_session.h"
#include "drovik/monitor/session_monitor.h"
#include "drovik/shell/data_files.h"
#include "drovik/shell/library_binding.h"

void SessionMonitor::run_provider_calibration()
{
    const platform::Answer answer =
        svc_.dialogs.message(tr("Осторожно! Все настройки провайдеров будут сбиты! Продолжить?"),
                             platform::MessageIcon::Confirmation, platform::MessageButtons::YesNo);
    if (answer == platform::Answer::Yes) {
        std::vector<std::string> names;
        QString unfit;
        const std::vector<QString> entries = modem_page_.shown_entries();
        for (std::size_t i = 0; i < static_cast<std::size_t>(slot_count(entries.size())); ++i) {
            const QString &entry = entries[i];
            if (!fits_a_slot(entry) && unfit.isEmpty())
                unfit = entry;
            names.push_back(datastore::to_cp1251(entry));
        }
        if (!unfit.isEmpty()) {
            svc_.dialogs.message(tr("Имя подключения «%1» не сохранить: оно длиннее 50 знаков или содержит знаки "
                                    "не из русского и латинского алфавитов. Переименуйте подключение и "
                                    "повторите калибровку.")
                                     .arg(unfit),
                                 platform::MessageIcon::Error, platform::MessageButtons::Ok);
        } else {
            calibrate_providers(data_.providers, data_.tariff, settings(), names);
            svc_.dialogs.message(tr("Калибровка закончена. Настройте параметры для каждого провайдера"),
                                 platform::MessageIcon::None, platform::MessageButtons::Ok);
        }
    }
    files_.save_settings();
}

void SessionMonitor::open_tariff_window()
{
    // The library edits the files, not this window's records: everything unsaved goes first.
    // While it is open the ticks go on; what they change of its three files waits for it.
    files_.write_all_records();
    files_.set_tariff_window_open(true);
    const bool loaded = library_.loaddll();
    if (loaded)
        svc_.tariff_library.show_tarif_form(reinterpret_cast<std::intptr_t>(&window_), session_.current_provider);
    notices_.hold();
    if (loaded) {
        library_.tell_tariff_failure();
        library_.unloaddll();
    }
    // Only what the window writes: the card readings and settings of this run are newer on screen.
    files_.load_library_files();
    files_.set_tariff_window_open(false);
    files_.apply_waiting_changes();
    notices_.release();
    emit tariff_window_closed();
}


