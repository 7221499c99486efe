// The provider calibration and the buttons and options that act on the phonebook.
#include <QCheckBox>
#include <QListWidget>
#include <QTimer>

#include "datastore/cp1251.h"
#include "drovik/Unit1.h"
#include "drovik/monitor/provider_calibration.h"
#include "drovik/monitor/provider_identity.h"
#include "drovik/shell/timers.h"

void TForm1::suiButton1Click()
{
    const platform::Answer answer =
        svc_.dialogs.message(QStringLiteral("Осторожно! Все настройки провайдеров будут сбиты! Продолжить?"),
                             platform::MessageIcon::Confirmation, platform::MessageButtons::YesNo);
    if (answer == platform::Answer::Yes) {
        std::vector<std::string> names;
        QString unfit;
        for (int i = 0; i < slot_count(static_cast<std::size_t>(lstEntries->count())); ++i) {
            const QString entry = lstEntries->item(i)->text();
            if (!fits_a_slot(entry) && unfit.isEmpty())
                unfit = entry;
            names.push_back(datastore::to_cp1251(entry));
        }
        if (!unfit.isEmpty()) {
            svc_.dialogs.message(QStringLiteral("Имя подключения «") + unfit +
                                     QStringLiteral("» не сохранить: оно длиннее 50 знаков или содержит знаки не из "
                                                    "русского и латинского алфавитов. Переименуйте подключение и "
                                                    "повторите калибровку."),
                                 platform::MessageIcon::Error, platform::MessageButtons::Ok);
        } else {
            calibrate_providers(data_->providers, data_->tariff, settings(), names);
            svc_.dialogs.message(QStringLiteral("Калибровка закончена. Настройте параметры для каждого провайдера"),
                                 platform::MessageIcon::None, platform::MessageButtons::Ok);
        }
    }
    Save_ini();
}

void TForm1::suiButton11Click()
{
    const int p = session_.current_provider;
    const int row = row_of_slot(p);
    if (row < 0)
        return;
    const QString old = datastore::provider_texts(data_->providers, p).name.text();
    const QString entry = lstEntries->item(row)->text();
    const auto typed = svc_.dialogs.input_box(QStringLiteral("Переименование ") + old + QStringLiteral(" в:"),
                                              QStringLiteral("New Connection Name"), QString());
    if (!typed || !svc_.dialup.is_valid_new_entry_name(*typed))
        return;
    if (!fits_a_slot(*typed)) {
        svc_.dialogs.message(QStringLiteral("Имя подключения должно быть не длиннее 50 знаков, из русских и "
                                            "латинских букв, цифр и знаков препинания."),
                             platform::MessageIcon::Error, platform::MessageButtons::Ok);
        return;
    }
    // A slot renamed without its entry would lose its provider: the name changes only with it.
    if (const auto refused = svc_.dialup.rename_entry(entry, *typed)) {
        svc_.dialogs.message(QStringLiteral("Не удалось переименовать подключение: ") + *refused,
                             platform::MessageIcon::Error, platform::MessageButtons::Ok);
        return;
    }
    datastore::provider_texts(data_->providers, p).name.assign(*typed);
    FormShow();
}

void TForm1::tell_dialog_failure()
{
    svc_.dialogs.message(QStringLiteral("Ошибка вызова функции!"), platform::MessageIcon::None,
                         platform::MessageButtons::Ok);
    tell_phonebook_notice();
}

void TForm1::Button4Click()
{
    if (lstEntries->currentRow() < 0 && lstEntries->count() > 0)
        lstEntries->setCurrentRow(0);
    const QListWidgetItem *selected = lstEntries->currentItem();
    if (!svc_.dialup.edit_entry(selected != nullptr ? selected->text() : QString()))
        tell_dialog_failure();
}

void TForm1::fsBitBtn9Click()
{
    if (!svc_.dialup.create_entry())
        tell_dialog_failure();
}

void TForm1::suiButton22Click()
{
    // The library edits the files, not this window's records: everything unsaved goes first.
    // While it is open the ticks go on; what they change of its three files waits for it.
    write_all_records();
    tariff_window_open_ = true;
    const bool loaded = loaddll();
    if (loaded)
        svc_.tariff_library.show_tarif_form(reinterpret_cast<std::intptr_t>(this), session_.current_provider);
    notices_.hold();
    if (loaded) {
        tell_tariff_failure();
        unloaddll();
    }
    // Only what the window writes: the card readings and settings of this run are newer on screen.
    load_library_files();
    tariff_window_open_ = false;
    apply_waiting_changes();
    notices_.release();
    FormShow();
}

void TForm1::Button21Click()
{
    Inet_disconnect();
}


