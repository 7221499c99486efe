// Start-up and shutdown of the main window.
#include <utility>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QTabWidget>
#include "drovik/shell/timers.h"

#include "drovik/main_window.h"
#include "drovik/monitor/session_monitor.h"
#include "drovik/monitor/modem_page.h"
#include "drovik/adapters/network_page.h"
#include "drovik/shell/product.h"

void MainWindow::start_up()
{
    pages_->setCurrentWidget(modem_page_);

    monitor_->reset_session_state();

    setWindowTitle(product_caption());
    QApplication::setApplicationDisplayName(product_caption());
    svc_.tray.set_hint(product_caption());

    files_.check_data_folder();
    files_.load();

    if (settings().start_in_tray == 1) {
        // Without a notification area a hidden start could never be found: it starts minimised,
        // as hiding does there.
        if (svc_.tray.available()) {
            start_hidden_ = true;
            svc_.tray.set_visible(!svc_.tray.visible());
        } else {
            start_minimised_ = true;
        }
    }

    network_page_->adapter_startup();
    show_modem_watch_state();
    restore_option_boxes();

    session_.clock_hint_active = datastore::is_set(settings().clock_hint);
    set_running(phonebook_check_, settings().provider_watch_off == 0);
    monitor_->schedule_tick();

    machine_setup();
}

void MainWindow::show_at_start()
{
    if (start_hidden_)
        return;
    show();
    // Minimised only once mapped: a window mapped minimised comes up normal under X.
    if (start_minimised_)
        showMinimized();
}

void MainWindow::show_modem_watch_state()
{
    const bool off = datastore::is_set(settings().modem_watch_off);
    set_status_text(1, off ? tr("Слежение за модемом отключено")
                           : tr("Слежение за модемом включено"));
    modem_page_->show_modem_watch_state(off);
}

void MainWindow::on_first_shown()
{
    monitor_->check_phonebook();
    if (!session_.online) {
        if (session_.current_provider == 0)
            session_.current_provider = 1;
        modem_page_->show_current_provider();
    }
    // The page is showing from the start without ever being switched to.
    if (pages_->currentWidget() == modem_page_)
        modem_page_->on_page_shown();
}

bool MainWindow::shut_down()
{
    tick_->stop();
    notices_.hold();
    network_page_->save_exit_readings();
    if (session_.online)
        monitor_->end_session();
    const bool written = files_.write_at_exit();
    notices_.release();
    return written;
}
