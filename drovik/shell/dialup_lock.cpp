// The dial-up lock: while it is on, the program cannot be ended or the power-off started from the
// window, its tray menu or the taskbar; only the password lifts it.
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

#include "drovik/main_window.h"
#include "drovik/shell/settings_page.h"

void MainWindow::on_dialup_lock_clicked()
{
    if (!dialup_lock_check_->isChecked()) {
        pages_->setCurrentWidget(settings_page_);
        svc_.dialogs.message(tr("Введите пароль для разблокировки"), platform::MessageIcon::Confirmation,
                             platform::MessageButtons::Yes);
        return;
    }
    settings_page_->set_locked(true);
    hide_locked_button_->show();
    dialup_lock_check_->setChecked(true);
    settings().dialup_lock = 1;
    lock_picture_->show();
    exit_button_->setEnabled(false);
    exit_action_->setEnabled(false);
    set_window_locked(true);
}

void MainWindow::lift_lock()
{
    dialup_lock_check_->setChecked(false);
    settings().dialup_lock = 0;
    lock_picture_->hide();
    exit_button_->setEnabled(true);
    exit_action_->setEnabled(true);
    set_window_locked(false);
    settings_page_->set_locked(false);
    hide_locked_button_->hide();
}

void MainWindow::set_window_locked(bool locked)
{
    if (locked == window_locked_)
        return;
    window_locked_ = locked;
    // Changing the flags hides the window: show it again as it was.
    const bool shown = isVisible();
    if (locked) {
        unlocked_flags_ = windowFlags();
        setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    } else {
        setWindowFlags(unlocked_flags_);
    }
    if (shown)
        show();
    show_taskbar_entry();
}

void MainWindow::show_taskbar_entry()
{
    // Without a notification area the taskbar is the only way back to a minimised window.
    svc_.taskbar.set_entry_shown(*this, !window_locked_ || !svc_.tray.available());
}
