// The tray icon's menu and the ways the window hides and comes back.
#include <QCloseEvent>
#include <QEvent>
#include <QMenu>
#include <QPushButton>

#include "drovik/main_window.h"
#include "drovik/mail/mail_page.h"
#include "drovik/shell/widgets.h"

namespace {

// Adds a captioned action to the menu and gives it the object name that the handlers and tests
// find it by.
QAction *item(QMenu *menu, const char *name, const QString &caption)
{
    return named(menu->addAction(caption), name);
}

} // namespace

// Builds the tray menu, wires each item to its handler and hands the menu to the tray service. The
// mail and hint items start disabled. Activating the icon runs the same handler as the default
// item, "Главное окно".
void MainWindow::build_tray_menu()
{
    tray_menu_ = new QMenu(this);
    tray_menu_->setObjectName(QStringLiteral("PopupMenu1"));
    exit_action_ = item(tray_menu_, "N1", tr("Закрыть приложение"));
    tray_menu_->addSeparator()->setObjectName(QStringLiteral("N6"));
    launchers_menu_ = tray_menu_->addMenu(tr("Приложения Microsoft"));
    launchers_menu_->setObjectName(QStringLiteral("Microsoft1"));
    calculator_action_ = item(launchers_menu_, "N14", tr("Калькулятор"));
    text_editor_action_ = item(launchers_menu_, "N18", tr("Блокнот"));
    tray_menu_->addSeparator()->setObjectName(QStringLiteral("N2"));
    check_mail_action_ = item(tray_menu_, "N23", tr("Проверить почту"));
    forecast_hint_action_ = item(tray_menu_, "Hint1", tr("Показать подсказку"));
    show_window_action_ = item(tray_menu_, "N3", tr("Главное окно"));
    check_mail_action_->setEnabled(false);
    forecast_hint_action_->setEnabled(false);
    tray_menu_->setDefaultAction(show_window_action_);

    connect(exit_action_, &QAction::triggered, this, &MainWindow::on_exit_triggered);
    connect(calculator_action_, &QAction::triggered, this, &MainWindow::start_calculator);
    connect(text_editor_action_, &QAction::triggered, this, &MainWindow::start_text_editor);
    connect(forecast_hint_action_, &QAction::triggered, this, &MainWindow::on_forecast_hint_triggered);
    connect(check_mail_action_, &QAction::triggered, this, &MainWindow::on_check_mail_triggered);
    connect(show_window_action_, &QAction::triggered, this, &MainWindow::on_show_window_triggered);
    connect(hide_locked_button_, &QPushButton::clicked, this, &MainWindow::on_hide_locked_clicked);

    // The tray service takes the menu from here on; the callbacks below capture this window, so
    // they run only while it exists.
    svc_.tray.set_menu(tray_menu_);
    svc_.tray.on_activated([this] { on_show_window_triggered(); });
    svc_.tray.on_balloon_clicked([this] { on_balloon_clicked(); });
}

void MainWindow::hide_window()
{
    // Without a notification area a hidden window could never be found again: minimise it.
    if (!svc_.tray.available()) {
        showMinimized();
        return;
    }
    // Clearing the minimised flag first means a later show() maps the window in its normal state.
    // The state change this causes is ignored by changeEvent because isMinimized() is then false.
    setWindowState(windowState() & ~Qt::WindowMinimized);
    hide();
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // The window is never closed here: ending the loop is what leads to shut_down.
    event->ignore();
    // A window manager may close a window that has no close box (Alt+F4).
    if (window_locked_)
        return;
    // The stored close_to_tray flag decides whether the close button hides the window or ends the
    // program.
    if (datastore::is_set(settings().close_to_tray))
        hide_window();
    else
        end_program();
}

void MainWindow::changeEvent(QEvent *event)
{
    // The base class handles the event first; the hide below is only added on top of it.
    QWidget::changeEvent(event);
    // Minimising hides the window to the tray whatever close_to_tray says. Deferred: the
    // minimise that caused this event may still be making the window visible.
    if (event->type() == QEvent::WindowStateChange && isMinimized() && svc_.tray.available()) {
        QMetaObject::invokeMethod(
            this, [this] {
                // The state is checked again when the queued call runs, because the window may
                // have been restored in between. Only a window that is still minimised is hidden.
                if (isMinimized())
                    hide_window();
            },
            Qt::QueuedConnection);
    }
}

void MainWindow::on_hide_locked_clicked()
{
    // This flips the icon's visibility rather than setting it, then hides the window as
    // hide_window does.
    svc_.tray.set_visible(!svc_.tray.visible());
    hide_window();
}

void MainWindow::show_window()
{
    // Clearing the minimised state brings the window back at its normal size; raise() and
    // activateWindow() then bring it to the front.
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

void MainWindow::on_show_window_triggered()
{
    svc_.tray.set_visible(!svc_.tray.visible());
    show_window();
}

void MainWindow::on_exit_triggered()
{
    // During a session the user must confirm. Any answer but Yes, including closing the box, keeps
    // the program running.
    if (session_.online) {
        const platform::Answer answer = svc_.dialogs.message(
            tr("Осторожно! Вы в режиме On-line. Продолжить?\rЗавершение приведет к неверной статистике."),
            platform::MessageIcon::Confirmation, platform::MessageButtons::YesNo);
        if (answer != platform::Answer::Yes)
            return;
    }
    end_program();
}

void MainWindow::on_forecast_hint_triggered()
{
    session_.clock_hint_active = true;
}

void MainWindow::on_balloon_clicked()
{
    // A click on the balloon both closes it and clears the flag that the menu's hint and mail
    // items set.
    svc_.tray.hide_balloon();
    session_.clock_hint_active = false;
}

void MainWindow::on_check_mail_triggered()
{
    mail_page_->start_mail_check();
    session_.clock_hint_active = true;
}
