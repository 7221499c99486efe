#pragma once

#include <set>

#include <QWidget>

#include "datastore/data_files.h"
#include "platform/services.h"

class Notices;
class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

// "Настройки": the program's options, the system switches, the auto power-off and the dial-up
// lock's password. What an option changes beyond the stored settings is the frame's to do: the
// page says so by its signals.
class SettingsPage : public QWidget {
    Q_OBJECT

public:
    // `autopower` is the frame's power-off timer, which the page starts and stops.
    SettingsPage(datastore::DataSet &data, const platform::Services &services, Notices &notices, QTimer &autopower,
                 QWidget *parent = nullptr);

    // The boxes as the stored settings have them; no handler runs.
    void restore_option_boxes();
    void read_registry_switches();
    // The power-off was refused: its timer is stopped and the button offers to start it again.
    void power_off_stopped();
    // While the dial-up lock is on, the power-off cannot be started or stopped.
    void set_locked(bool locked);

    void on_close_to_tray_clicked();
    void on_start_in_tray_clicked();
    void on_net_watch_off_clicked();
    void on_modem_watch_off_clicked();
    void on_provider_watch_off_clicked();
    void on_live_calc_off_clicked();
    void on_clock_hint_clicked();
    void on_foreign_call_guard_clicked();
    void on_unload_dlls_clicked();
    void on_kernel_paging_clicked();
    void on_large_cache_clicked();
    void on_power_off_clicked();
    void on_unlock_clicked();
    void on_set_password_clicked();

signals:
    // An option that is written at once changed.
    void settings_to_save();
    void net_watch_switched();
    void modem_watch_switched();
    void provider_watch_switched();
    void clock_hint_switched(bool on);
    void power_off_switched(bool running);
    void provider_calibration_asked();
    void card_calibration_asked();
    // The right password was typed: the frame lifts the lock.
    void unlock_granted();

private:
    QGroupBox *build_options();
    QGroupBox *build_switches();
    QGroupBox *build_power_off();
    QGroupBox *build_lock();
    void write_switch(QCheckBox *box, const QString &key, const QString &value, std::uint32_t data);
    datastore::SettingsRecord &settings() { return data_.settings; }

    datastore::DataSet &data_;
    platform::Services svc_;
    Notices &notices_;
    QTimer &power_off_countdown_;

    QCheckBox *close_to_tray_check_; // minimise, not end, on the window's close button
    QCheckBox *start_in_tray_check_;
    QCheckBox *net_watch_off_check_;
    QCheckBox *modem_watch_off_check_;
    QCheckBox *provider_watch_off_check_;
    QCheckBox *live_calc_off_check_;
    QCheckBox *clock_hint_check_; // the forecast as a balloon by the clock
    QCheckBox *foreign_call_guard_check_; // refuse calls to unknown servers
    QCheckBox *unload_dlls_check_; // the system unloads unused libraries
    QCheckBox *kernel_paging_check_; // the kernel may be paged out (inverted switch)
    QCheckBox *large_cache_check_;
    QGroupBox *power_off_group_; // the power-off's delays
    QButtonGroup *power_delays_;  // 5, 10, 20, 30 minutes, 1 hour
    QPushButton *power_off_button_; // starts and stops the power-off
    QPushButton *provider_calibration_button_;
    QPushButton *card_calibration_button_;
    QLineEdit *password_edit_; // the lock's password, to lift it or to change it
    QPushButton *unlock_button_;
    QLineEdit *new_password_edit_;
    QPushButton *set_password_button_;
    QLabel *password_help_label_;
};
