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
class TForm1 : public QWidget {
    Q_OBJECT

public:
    // `data_folder`: where the five data files are; empty for the current directory.
    explicit TForm1(platform::Services services, std::filesystem::path data_folder = {});
    ~TForm1() override;

    // Start-up and shutdown.
    void FormCreate();
    void FormShow();
    // True when every data file was written.
    bool FormDestroy();
    // With "start in tray" the window is not shown when the program starts.
    bool start_hidden() const { return start_hidden_; }
    // Shows the window as the start asks: not at all when started into the tray, minimised when
    // started into a tray the desktop does not have.
    void show_at_start();

    // Ends the application's event loop, also from inside a modal box; FormDestroy follows and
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
    void dialup123Click();
    bool window_locked() const { return window_locked_; }

    // Buttons of the frame.
    void Button21Click();
    void exitbutClick();
    void fsBitBtn7Click();

    // Tray and window behaviour.
    void N1Click();
    void N23Click();
    void N3Click();
    void suiButton12Click();
    void Hint1Click();
    void TrayIcon1BalloonHintClick();
    void hide_window();
    void show_window();

    // System tools.
    void autopowerTimer();
    void fsBitBtn6Click();
    void N18Click();
    void fsBitBtn17Click();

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

    // The frame's controls, each also named by its objectName.
    QTabWidget *PageControl1 = nullptr; // the five pages (suiTabSheet1, 2, 5, 6 and 3)
    QPushButton *suiButton7 = nullptr;  // starts the calculator
    QPushButton *suiButton8 = nullptr;  // opens the reports
    QLabel *Image6 = nullptr;           // shown with Label46 while the power-off counts down
    QLabel *Label46 = nullptr;
    QLabel *Image12 = nullptr;          // shown while the dial-up lock is on
    QCheckBox *dialup1 = nullptr;       // the dial-up lock
    QPushButton *suiButton12 = nullptr; // hides a locked window to the tray
    QLabel *Image13 = nullptr;          // online
    QLabel *Image14 = nullptr;          // no session
    QPushButton *Button21 = nullptr;    // hangs up
    QPushButton *exitbut = nullptr;     // ends the program
    QStatusBar *StatusBar1 = nullptr;   // watching states and the clock
    std::array<QLabel *, 3> status_panels{};

    // The tray icon's menu.
    QMenu *PopupMenu1 = nullptr;
    QMenu *Microsoft1 = nullptr; // the launchers
    QAction *N1 = nullptr;       // ends the program
    QAction *N14 = nullptr;      // the calculator
    QAction *N18 = nullptr;      // the text editor
    QAction *N23 = nullptr;      // checks mail
    QAction *Hint1 = nullptr;    // the forecast as a balloon
    QAction *N3 = nullptr;       // the window

    QTimer *Timer1 = nullptr;    // the monitor's tick
    QTimer *Timer2 = nullptr;    // the phonebook's check
    QTimer *Timer3 = nullptr;    // the cards' figures
    QTimer *Card1 = nullptr;     // card 1's saves every few hours
    QTimer *Card2 = nullptr;     // card 2's
    QTimer *autopower = nullptr; // the power-off
    QTimer *mail = nullptr;      // mail checks during a session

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
