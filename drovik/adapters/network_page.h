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
    // `refresh` refreshes the figures; `card_timers` save each card's readings every few hours. The
    // frame owns them; the page starts, stops and answers them.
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

    void refresh_cards();
    void apply_refresh_rate();
    void save_card_reading(int card, bool at_exit);
    void save_card1_reading();
    void save_card2_reading();
    void on_card1_save_every_clicked();
    void on_card1_save_daily_clicked();
    void on_card1_save_at_exit_clicked();
    void on_card1_hours_activated();
    void on_card1_time_changed();
    void on_card2_save_every_clicked();
    void on_card2_save_daily_clicked();
    void on_card2_save_at_exit_clicked();
    void on_card2_hours_activated();
    void on_card2_time_changed();
    void on_page_shown();
    void on_card1_clear_clicked();
    void on_card2_clear_clicked();
    void offer_card_calibration();
    void on_price_in_changed();
    void on_price_out_changed();
    void on_card1_prices_clicked();
    void on_card2_prices_clicked();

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
        QTimer *timer = nullptr;          // saves its readings every few hours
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
    QTimer *card_refresh_;
    // card_refresh_ came while the page was not shown.
    bool figures_stale_ = false;
    std::array<bool, 2> store_warning_told_{};

    std::array<CardControls, 2> cards_{};
    QGroupBox *prices_group_;
    QRadioButton *card1_prices_choice_;
    QRadioButton *card2_prices_choice_;
    QLineEdit *price_in_edit_;
    QLineEdit *price_out_edit_;
    QLabel *price_error_label_;         // why a typed price is not taken
    QGroupBox *refresh_rate_group_;
    QButtonGroup *refresh_rates_; // 1 second, 1 minute, 5 minutes, 30 minutes
};
