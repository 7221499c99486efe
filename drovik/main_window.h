#pragma once

#include <array>
#include <filesystem>
#include <memory>
#include <set>

#include <QWidget>

#include "datastore/data_files.h"
#include "drovik/monitor/running_session.h"
#include "drovik/shell/data_files.h"
#include "drovik/shell/library_binding.h"
#include "drovik/shell/notices.h"
#include "platform/services.h"

class QAction;
class QCheckBox;
class QLabel;
class QMenu;
class QPushButton;
class QStatusBar;
class QTabWidget;
class QTimer;
class MailPage;
class ModemPage;
class NetworkPage;
class SessionMonitor;
class SettingsPage;

// The main window of Drovik: a frame over the five pages, with the right-hand column, the status
// bar, the tray menu and the timers. It starts and ends the program and runs the dial-up monitor;
// each page owns its controls and gets what it shares with others as small objects.
class MainWindow : public QWidget {
    Q_OBJECT

public:
    // `data_folder`: where the five data files are; empty for the current directory.
    explicit MainWindow(platform::Services services, std::filesystem::path data_folder = {});
    ~MainWindow() override;

    // Start-up and shutdown.
    void start_up();
    void on_first_shown();
    // True when every data file was written.
    bool shut_down();
    // With "start in tray" the window is not shown when the program starts.
    bool start_hidden() const { return start_hidden_; }
    // Shows the window as the start asks: not at all when started into the tray, minimised when
    // started into a tray the desktop does not have.
    void show_at_start();

    // Ends the application's event loop, also from inside a modal box; shut_down follows and
    // tells what it has to tell.
    void end_program();
    // The same when nobody may be there to answer (a stop signal, the end of the desktop
    // session): no box appears from now on.
    void end_unattended();
    bool ending() const { return ending_; }
    // A later start of the program asked this one to come forward.
    void come_forward();

    // The data files, and the tariff library bound around its uses.
    DataFiles &files() { return files_; }
    LibraryBinding &library() { return library_; }

    // The dial-up lock. The window is locked only from ticking the box until the password lifts
    // it; the stored flag alone, after a restart, locks nothing.
    void on_dialup_lock_clicked();
    bool window_locked() const { return window_locked_; }

    // Buttons of the frame.
    void on_hang_up_clicked();
    void on_exit_clicked();
    void open_reports();

    // Tray and window behaviour.
    void on_exit_triggered();
    void on_check_mail_triggered();
    void on_show_window_triggered();
    void on_hide_locked_clicked();
    void on_forecast_hint_triggered();
    void on_balloon_clicked();
    void hide_window();
    void show_window();

    // System tools.
    void count_down_power_off();
    void start_calculator();
    void start_text_editor();
    void open_network_settings();

    ModemPage &modem_page() { return *modem_page_; }
    NetworkPage &network_page() { return *network_page_; }
    MailPage &mail_page() { return *mail_page_; }
    SessionMonitor &monitor() { return *monitor_; }
    datastore::DataSet &data() { return *data_; }
    datastore::SettingsRecord &settings() { return data_->settings; }
    QString status_text(int panel) const;

    // The watched session, as the monitor keeps it.
    RunningSession &session() { return session_; }

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void build_frame();
    void connect_settings_page();
    QWidget *build_right_column();
    void build_status_bar();
    void turn_pages_from_anywhere();
    void build_tray_menu();
    void new_machine_check(const QString &identity);
    void launch(platform::Program program, const QString &what);
    void save_before_power_off();
    void set_status_text(int panel, const QString &text);
    void show_modem_watch_state();
    void restore_option_boxes();

    void machine_setup();
    void connect_monitor();
    void show_session_state(bool online);
    void show_hang_up_pending(bool pending);
    // The password was given: the window, the exit and the power-off are free again.
    void lift_lock();
    void set_window_locked(bool locked);
    void show_power_off(bool running);
    void show_taskbar_entry();

    // The frame's controls; drovik/object_names.md pairs each with its objectName.
    QTabWidget *pages_ = nullptr;
    QPushButton *calculator_button_ = nullptr;
    QPushButton *reports_button_ = nullptr;
    QLabel *power_off_picture_ = nullptr; // shown with the countdown while the power-off runs
    QLabel *power_off_countdown_label_ = nullptr;
    QLabel *lock_picture_ = nullptr; // shown while the dial-up lock is on
    QCheckBox *dialup_lock_check_ = nullptr;
    QPushButton *hide_locked_button_ = nullptr; // hides a locked window to the tray
    QLabel *online_picture_ = nullptr;
    QLabel *offline_picture_ = nullptr;
    QPushButton *hang_up_button_ = nullptr;
    QPushButton *exit_button_ = nullptr;
    QStatusBar *status_bar_ = nullptr; // watching states and the clock
    std::array<QLabel *, 3> status_panels_{};

    // The tray icon's menu.
    QMenu *tray_menu_ = nullptr;
    QMenu *launchers_menu_ = nullptr;
    QAction *exit_action_ = nullptr;
    QAction *calculator_action_ = nullptr;
    QAction *text_editor_action_ = nullptr;
    QAction *check_mail_action_ = nullptr;
    QAction *forecast_hint_action_ = nullptr; // the forecast as a balloon
    QAction *show_window_action_ = nullptr;

    QTimer *tick_ = nullptr; // the monitor's
    QTimer *phonebook_check_ = nullptr;
    QTimer *card_refresh_ = nullptr; // the cards' figures
    QTimer *card1_reading_save_ = nullptr; // every few hours
    QTimer *card2_reading_save_ = nullptr;
    QTimer *power_off_countdown_ = nullptr;
    QTimer *session_mail_check_ = nullptr; // mail checks during a session

    platform::Services svc_;
    Notices notices_;
    RunningSession session_;
    SettingsPage *settings_page_ = nullptr;
    ModemPage *modem_page_ = nullptr;
    NetworkPage *network_page_ = nullptr;
    MailPage *mail_page_ = nullptr;
    SessionMonitor *monitor_ = nullptr;
    std::unique_ptr<datastore::DataSet> data_;
    DataFiles files_;
    LibraryBinding library_;
    std::set<platform::Program> missing_programs_told_;
    bool power_refusal_told_ = false;
    bool report_failure_told_ = false;
    bool window_locked_ = false;
    Qt::WindowFlags unlocked_flags_;
    bool start_hidden_ = false;
    bool start_minimised_ = false;
    bool ending_ = false;
};
