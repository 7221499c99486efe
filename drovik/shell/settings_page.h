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

    void suiCheckBox4Click();
    void suiCheckBox5Click();
    void suiCheckBox6Click();
    void suiCheckBox7Click();
    void suiCheckBox8Click();
    void suiCheckBox9Click();
    void suiCheckBox10Click();
    void suiCheckBox11Click();
    void Reestr1Click();
    void suiCheckBox1Click();
    void suiCheckBox2Click();
    void suiButton10Click();
    void fsBitBtn15Click();
    void fsBitBtn16Click();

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
    QTimer &autopower_;

    QCheckBox *suiCheckBox4;  // minimise, not end, on the window's close button
    QCheckBox *suiCheckBox5;  // start in the tray
    QCheckBox *suiCheckBox6;  // network cards not watched
    QCheckBox *suiCheckBox7;  // modem not watched
    QCheckBox *suiCheckBox8;  // phonebook not watched
    QCheckBox *suiCheckBox9;  // no live calculation
    QCheckBox *suiCheckBox10; // the forecast as a balloon by the clock
    QCheckBox *suiCheckBox11; // refuse calls to unknown servers
    QCheckBox *Reestr1;       // the system unloads unused libraries
    QCheckBox *suiCheckBox1;  // the kernel may be paged out (inverted switch)
    QCheckBox *suiCheckBox2;  // large system cache
    QGroupBox *PDJXPRadioGroup1; // the power-off's delays
    QButtonGroup *power_delays;  // 5, 10, 20, 30 minutes, 1 hour
    QPushButton *suiButton10;    // starts and stops the power-off
    QPushButton *suiButton1;     // calibrates the providers
    QPushButton *suiButton2;     // calibrates the network cards
    QLineEdit *pass;             // the lock's password, to lift it or to change it
    QPushButton *suiButton18;    // lifts the lock
    QLineEdit *fsEdit5;          // a new password
    QPushButton *suiButton19;    // stores the new password
    QLabel *Label63;             // how to change the password
};
