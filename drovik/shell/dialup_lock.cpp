// The dial-up lock: while it is on, the program cannot be ended or the power-off started from the
// window, its tray menu or the taskbar; only the password lifts it.
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

#include "drovik/Unit1.h"
#include "drovik/shell/settings_page.h"

void TForm1::dialup123Click()
{
    if (!dialup1->isChecked()) {
        PageControl1->setCurrentWidget(settings_page_);
        svc_.dialogs.message(QStringLiteral("Введите пароль для разблокировки"), platform::MessageIcon::Confirmation,
                             platform::MessageButtons::Yes);
        return;
    }
    settings_page_->set_locked(true);
    suiButton12->show();
    dialup1->setChecked(true);
    settings().dialup_lock = 1;
    Image12->show();
    exitbut->setEnabled(false);
    N1->setEnabled(false);
    set_window_locked(true);
}

void TForm1::lift_lock()
{
    dialup1->setChecked(false);
    settings().dialup_lock = 0;
    Image12->hide();
    exitbut->setEnabled(true);
    N1->setEnabled(true);
    set_window_locked(false);
    settings_page_->set_locked(false);
    suiButton12->hide();
}

void TForm1::set_window_locked(bool locked)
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

void TForm1::show_taskbar_entry()
{
    // Without a notification area the taskbar is the only way back to a minimised window.
    svc_.taskbar.set_entry_shown(*this, !window_locked_ || !svc_.tray.available());
}
