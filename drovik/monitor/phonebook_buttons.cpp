// The buttons of the "Модем" page that act on the phonebook's entries.
#include <QListWidget>

#include "datastore/cp1251.h"
#include "drovik/monitor/modem_page.h"
#include "drovik/monitor/provider_identity.h"
#include "drovik/monitor/running_session.h"
#include "drovik/shell/notices.h"

void ModemPage::on_rename_clicked()
{
    const int p = session_.current_provider;
    const int row = row_of_slot(p);
    if (row < 0)
        return;
    const QString old = datastore::provider_texts(data_.providers, p).name.text();
    const QString entry = entries_list_->item(row)->text();
    const auto typed = svc_.dialogs.input_box(tr("Переименование %1 в:").arg(old),
                                              QStringLiteral("New Connection Name"), QString());
    if (!typed || !svc_.dialup.is_valid_new_entry_name(*typed))
        return;
    if (!fits_a_slot(*typed)) {
        svc_.dialogs.message(tr("Имя подключения должно быть не длиннее 50 знаков, из русских и "
                                "латинских букв, цифр и знаков препинания."),
                             platform::MessageIcon::Error, platform::MessageButtons::Ok);
        return;
    }
    // A slot renamed without its entry would lose its provider: the name changes only with it.
    if (const auto refused = svc_.dialup.rename_entry(entry, *typed)) {
        svc_.dialogs.message(tr("Не удалось переименовать подключение: %1").arg(*refused),
                             platform::MessageIcon::Error, platform::MessageButtons::Ok);
        return;
    }
    datastore::provider_texts(data_.providers, p).name.assign(*typed);
    emit phonebook_changed();
}

void ModemPage::after_dialog(bool opened)
{
    if (opened) {
        dialog_failure_.reset();
        return;
    }
    // The layer says why (a package to install, no terminal) once a run: that box alone, at every
    // failure with that cause; the general one only where no reason is known.
    if (auto why = svc_.dialup.take_phonebook_notice())
        dialog_failure_ = std::move(why);
    if (dialog_failure_)
        notices_.inform(*dialog_failure_, platform::MessageIcon::Information);
    else
        svc_.dialogs.message(tr("Ошибка вызова функции!"), platform::MessageIcon::None,
                             platform::MessageButtons::Ok);
}

void ModemPage::on_entry_properties_clicked()
{
    if (entries_list_->currentRow() < 0 && entries_list_->count() > 0)
        entries_list_->setCurrentRow(0);
    const QListWidgetItem *selected = entries_list_->currentItem();
    after_dialog(svc_.dialup.edit_entry(selected != nullptr ? selected->text() : QString()));
}

void ModemPage::on_create_entry_clicked()
{
    after_dialog(svc_.dialup.create_entry());
}

void ModemPage::tell_phonebook_notice()
{
    if (const auto notice = svc_.dialup.take_phonebook_notice())
        notices_.inform(*notice, platform::MessageIcon::Information);
}
