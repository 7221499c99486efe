#pragma once

#include <array>

#include <QWidget>

#include "datastore/data_files.h"
#include "platform/services.h"

class ElidingGroupBox;
class Notices;
class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QPushButton;
class QTimeEdit;
class QTimer;
struct InterfaceSnapshot;

// "Сеть": the two cards' figures and prices, when their readings are saved, and the monitor
// that refreshes them.
class NetworkPage : public QWidget {
    Q_OBJECT

public:
    // `refresh` (Timer3) refreshes the figures; `card_timers` (Card1, Card2) save readings every
    // few hours. The frame owns them; the page starts, stops and answers them.
    NetworkPage(datastore::DataSet &data, const platform::Services &services, Notices &notices, QTimer &refresh,
                std::array<QTimer *, 2> card_timers, QWidget *parent = nullptr);

    // Start-up: the cards' captions, the save timers, the prices and the refresh rate as stored.
    void adapter_startup();
    // The tick's look at the daily saves.
    void adapter_save_schedule();
    void save_exit_readings();
    // The save times the boxes show, into the settings before they are written.
    void copy_card_save_params();
    // Whether the cards are watched, on the page and in the status bar.
    void show_net_watch_state();
    void calibrate_cards();

    void Timer3Timer();
    void RadioGroup11Click();
    void Record_Ethernet(int card, bool at_exit);
    void Card1Timer();
    void Card2Timer();
    void RadioButton3Click();
    void RadioButton1Click();
    void RadioButton2Click();
    void ComboBox1Change();
    void DateTimeP1Change();
    void RadioButton6Click();
    void RadioButton4Click();
    void RadioButton5Click();
    void ComboBox2Change();
    void DateTimeP2Change();
    void TabSheet2Show();
    void Button3Click();
    void Button8Click();
    void suiButton2Click();
    void Edit1Change();
    void Edit2Change();
    void RB7Click();
    void RB8Click();

    // A card's reading was saved in this save period: the next tick does not save it again.
    std::array<bool, 2> card_saved{};

signals:
    void watch_state_shown(const QString &text);

protected:
    void showEvent(QShowEvent *event) override;

private:
    // The controls of card 1 and card 2, each widget under its own name.
    struct CardControls {
        ElidingGroupBox *box = nullptr;   // GBox1, GBox2: the card's description
        QLabel *ip = nullptr;             // its address
        QLabel *in = nullptr;             // bytes received and what they cost
        QLabel *out = nullptr;            // bytes sent and what they cost
        QLabel *speed = nullptr;          // the link speed
        QLabel *saved = nullptr;          // when a reading was last saved
        QLabel *off_picture = nullptr;    // shown while the cards are not watched
        QRadioButton *every = nullptr;    // save every few hours
        QComboBox *hours = nullptr;       // how many
        QRadioButton *daily = nullptr;    // save daily
        QTimeEdit *time = nullptr;        // at what time
        QRadioButton *at_exit = nullptr;  // save when the program ends
        QPushButton *clear = nullptr;     // forgets the saved readings
        QTimer *timer = nullptr;          // Card1, Card2
    };

    void build();
    void connect_handlers();
    // The refresh's work: the figures read now if the page is in front, else when it comes.
    void refresh_figures();
    InterfaceSnapshot take_snapshot();
    void show_card_caption(int index, const QString &caption);
    void save_every_hours(int n);
    void save_daily(int n);
    void save_at_exit(int n);
    void hours_changed(int n);
    void time_changed(int n);
    void clear_card(int n);
    void show_card_prices(int n);
    void price_changed(QLineEdit *box, bool in);
    datastore::SettingsRecord &settings() { return data_.settings; }

    datastore::DataSet &data_;
    platform::Services svc_;
    Notices &notices_;
    QTimer *Timer3;
    // Timer3 came while the page was not shown.
    bool figures_stale_ = false;
    std::array<bool, 2> store_warning_told_{};

    std::array<CardControls, 2> cards{};
    QGroupBox *PDJXPGroupBox4;   // the traffic prices
    QRadioButton *RB7;           // of card 1
    QRadioButton *RB8;           // of card 2
    QLineEdit *Edit1;            // a megabyte received
    QLineEdit *Edit2;            // a megabyte sent
    QLabel *price_error;         // why a typed price is not taken
    QGroupBox *RadioGroup1;      // the refresh rate
    QButtonGroup *refresh_rates; // 1 second, 1 minute, 5 minutes, 30 minutes
};
