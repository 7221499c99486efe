// The stored options shown in the window's boxes.
#include <QCheckBox>
#include <QLabel>

#include "drovik/Unit1.h"
#include "drovik/mail/mail_page.h"
#include "drovik/shell/settings_page.h"

void TForm1::restore_option_boxes()
{
    // Setting a box from the stored value must not run its click handler: the handlers are
    // connected to `clicked`, which setChecked does not emit.
    settings_page_->restore_option_boxes();
    const datastore::SettingsRecord &s = settings();
    suiCheckBox3->setChecked(datastore::provider_flags(data_->providers, 1).show_month_bill != 0);
    mail_page_->restore_option_boxes();
    CheckBox1->setChecked(datastore::is_set(s.warn_5min));
    dialup1->setChecked(datastore::is_set(s.dialup_lock));
    if (dialup1->isChecked())
        Image12->show();
}
