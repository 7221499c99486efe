// The auto power-off and the launchers.
#include <QLabel>

#include <utility>

#include "drovik/main_window.h"
#include "drovik/monitor/session_monitor.h"
#include "drovik/shell/settings_page.h"

void MainWindow::save_before_power_off()
{
    // The system ends the program without waiting for it: log a running call and write every
    // file now, or the changes since the last write would be lost. An open tariff window cannot
    // save any more; what it saved is the newest.
    const bool window_open = files_.tariff_window_open();
    files_.set_tariff_window_open(false);
    if (window_open)
        files_.load_library_files();
    files_.apply_waiting_changes();
    if (session_.online)
        monitor_->session_end_steps();
    files_.write_all_records();
    files_.set_tariff_window_open(window_open);
}

void MainWindow::count_down_power_off()
{
    // Nobody may be there to close a box: what there is to tell waits until after the request.
    notices_.hold();
    save_before_power_off();
    if (!svc_.power.power_off(true)) {
        // Refused (no logind, no rights, an inhibitor): asking again every period would only
        // save and fail again, so the timer stops and the user is told once.
        settings_page_->power_off_stopped();
        if (!std::exchange(power_refusal_told_, true)) {
            notices_.inform(tr("Система не разрешила выключить компьютер. Автовыключение остановлено."),
                            platform::MessageIcon::Error);
        }
    }
    notices_.release();
}

void MainWindow::launch(platform::Program program, const QString &what)
{
    if (svc_.launcher.start(program) || !missing_programs_told_.insert(program).second)
        return;
    svc_.dialogs.message(tr("Не найдена программа: %1").arg(what), platform::MessageIcon::Information,
                         platform::MessageButtons::Ok);
}

void MainWindow::start_calculator()
{
    launch(platform::Program::Calculator, tr("калькулятор"));
}

void MainWindow::start_text_editor()
{
    launch(platform::Program::TextEditor, tr("текстовый редактор"));
}

void MainWindow::open_network_settings()
{
    launch(platform::Program::InternetOptions, tr("настройки сети"));
}

void MainWindow::show_power_off(bool running)
{
    power_off_countdown_label_->setVisible(running);
    power_off_picture_->setVisible(running);
}
