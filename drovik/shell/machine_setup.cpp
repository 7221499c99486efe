// The modem labels, the new-machine check and the system switches at start-up.
#include <QCheckBox>
#include <QLabel>

#include "datastore/scramble.h"
#include "drovik/main_window.h"
#include "drovik/monitor/session_monitor.h"
#include "drovik/monitor/modem_page.h"
#include "drovik/adapters/network_page.h"
#include "drovik/shell/settings_page.h"

void MainWindow::machine_setup()
{
    // A machine that cannot dial skips the rest: no question, no switch states.
    const std::vector<platform::ModemDevice> modems = svc_.modems.list();
    if (modems.empty())
        return;
    modem_page_->show_modem(modems.front().name, modems.front().port);

    // An unreadable provider file hides the stored identity: asking would only be a false alarm.
    if (!files_.unread(datastore::RecordFile<datastore::ProviderRecord>::name))
        new_machine_check(svc_.volume.identity(files_.folder()));
    settings_page_->read_registry_switches();
}

void MainWindow::new_machine_check(const QString &identity)
{
    datastore::ProviderRecord &providers = data_->providers;
    const std::string scrambled =
        datastore::scramble(datastore::to_cp1251(identity), "817", datastore::ScrambleDirection::Forward);
    if (scrambled == datastore::machine_id(providers).bytes())
        return;

    monitor_->hang_up();
    const platform::Answer answer =
        svc_.dialogs.message(tr("Вы запустили эту копию первый раз на этой машине!\rЗапустить калибровку?"),
                             platform::MessageIcon::Confirmation, platform::MessageButtons::YesNo);
    // No answer (the program is being stopped) decides nothing and changes nothing: the exit
    // save writes back what was read, and the question comes again.
    if (answer != platform::Answer::No && answer != platform::Answer::Yes)
        return;
    datastore::pop3_user(providers).clear();
    datastore::mail_address(providers).clear();
    datastore::pop3_server(providers).clear();
    datastore::pop3_password(providers).clear();
    settings().pop3_port.assign(QStringLiteral("110"));
    datastore::machine_id(providers).assign_bytes(scrambled);
    if (answer == platform::Answer::Yes) {
        settings().provider_count = 0;
        settings().dialup_lock = 0;
        datastore::lock_password(providers).clear();
        dialup_lock_check_->setChecked(false);
        lock_picture_->hide();
        monitor_->check_phonebook();
        monitor_->run_provider_calibration();
        network_page_->calibrate_cards();
    }
}
