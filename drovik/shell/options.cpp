// The stored options shown in the window's boxes.
#include <QCheckBox>
#include <QLabel>

#include "drovik/main_window.h"
#include "drovik/monitor/modem_page.h"
#include "drovik/mail/mail_page.h"
#include "drovik/shell/settings_page.h"

void MainWindow::restore_option_boxes()
{
    // Setting a box from the stored value must not run its click handler: the handlers are
    // connected to `clicked`, which setChecked does not emit.
    settings_page_->restore_option_boxes();
    const datastore::SettingsRecord &s = settings();
    mail_page_->restore_option_boxes();
    modem_page_->restore_option_boxes();
    dialup_lock_check_->setChecked(datastore::is_set(s.dialup_lock));
    if (dialup_lock_check_->isChecked())
        lock_picture_->show();
}
