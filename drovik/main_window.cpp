#include "drovik/main_window.h"

#include <QApplication>
#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>

#include "drovik/adapters/network_page.h"
#include "drovik/monitor/session_monitor.h"

MainWindow::MainWindow(platform::Services services, std::filesystem::path data_folder)
    : svc_(services), notices_(svc_.dialogs), data_(datastore::make_data_set()),
      files_(std::move(data_folder), *data_, notices_), library_(svc_.tariff_library, notices_)
{
    build_frame();
    files_.before_settings_written([this] { network_page_->copy_card_save_params(); });
    build_tray_menu();
    svc_.single_instance.on_activation_request([this] { come_forward(); });
    start_up();
}

MainWindow::~MainWindow() = default;

void MainWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Window managers forget a window's states when it is unmapped (hidden to the tray).
    if (window_locked_)
        show_taskbar_entry();
    if (!event->spontaneous())
        on_first_shown();
}

void MainWindow::end_program()
{
    ending_ = true;
    // Ends nested loops too, so an open message box returns without an answer.
    QCoreApplication::exit(0);
}

void MainWindow::end_unattended()
{
    svc_.dialogs.stop_asking();
    end_program();
}

void MainWindow::on_exit_clicked()
{
    end_program();
}

void MainWindow::on_hang_up_clicked()
{
    monitor_->hang_up();
}

void MainWindow::show_session_state(bool online)
{
    hang_up_button_->setVisible(online);
    online_picture_->setVisible(online);
    offline_picture_->setVisible(!online);
    forecast_hint_action_->setEnabled(online);
    check_mail_action_->setEnabled(online);
}

void MainWindow::show_hang_up_pending(bool pending)
{
    hang_up_button_->setEnabled(!pending);
    hang_up_button_->setText(pending ? tr("Связь разрывается...") : tr("Разорвать связь"));
    // The hang-up may keep the event loop from painting for seconds: the press shows at once.
    if (pending)
        hang_up_button_->repaint();
}

void MainWindow::come_forward()
{
    // As "Главное окно" does, but only ever taking the tray icon away.
    if (svc_.tray.visible())
        on_show_window_triggered();
    else
        show_window();
}

QString MainWindow::status_text(int panel) const
{
    return status_panels_.at(static_cast<std::size_t>(panel))->text();
}

void MainWindow::set_status_text(int panel, const QString &text)
{
    status_panels_.at(static_cast<std::size_t>(panel))->setText(text);
}
