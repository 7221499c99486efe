#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <QWidget>

#include "datastore/data_files.h"
#include "platform/services.h"

class Notices;
class QCheckBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
struct RunningSession;

// "Модем": the phonebook's entries, the panel of the provider chosen or dialled, and the running
// session's figures, which the monitor writes through the show_ functions.
class ModemPage : public QWidget {
    Q_OBJECT

public:
    ModemPage(datastore::DataSet &data, const platform::Services &services, Notices &notices,
              RunningSession &session, QWidget *parent = nullptr);

    // The phonebook's entries, as the list last showed them whole.
    std::vector<QString> shown_entries() const;
    // Refills the list when the entries changed, keeping the selected row.
    void show_entries(const std::vector<QString> &entries);
    // Without entries there is no provider to show.
    void show_panel(bool shown);
    // During a session without a provider, no provider's buttons may act for it.
    void enable_panel(bool enabled);
    void restore_option_boxes();
    void show_modem(const QString &name, const QString &port);
    void show_modem_watch_state(bool off);
    // What the dial-up layer has to say about the phonebook, once.
    void tell_phonebook_notice();

    // The panel of slot p, its entry selected.
    void show_provider(int p);
    void show_current_provider();
    // The list, the panel and the buttons under it always name one provider, also when a session
    // or a rebuild changes it.
    void select_entry_of(int p);

    // The running session's figures.
    void show_session_provider(const QString &name);
    void show_no_session();
    void show_traffic(std::int64_t bytes_in, std::int64_t bytes_out);
    void show_times(datastore::TDateTime session, datastore::TDateTime total);
    void show_balance(const QString &text);
    void show_rate(float price);
    void show_forecast(const QString &text);
    void reset_session_labels();

    void on_entries_changed();
    void on_month_bill_clicked();
    void on_five_minute_warning_clicked();
    void on_page_shown();
    void on_rename_clicked();
    void on_entry_properties_clicked();
    void on_create_entry_clicked();

signals:
    // A rename changed the phonebook: the frame reads it again.
    void phonebook_changed();
    void tariff_window_asked();
    void browser_options_asked();

private:
    void build();
    // The list row of slot p (the slots follow the list through `slot_map`), -1 when none.
    int row_of_slot(int p) const;
    // Whether the platform's dialog opened; when it did not, says why, in one box.
    void after_dialog(bool opened);
    datastore::SettingsRecord &settings() { return data_.settings; }

    datastore::DataSet &data_;
    platform::Services svc_;
    Notices &notices_;
    RunningSession &session_;
    // Why the platform's dialog did not open, as the dialup layer told it (once a run).
    std::optional<QString> dialog_failure_;

    QListWidget *entries_list_; // the phonebook's entries; a long name ends in "..." with a tooltip
    QGroupBox *provider_group_; // the provider's panel, titled with its name
    QLabel *logged_time_label_; // the time of all its logged calls
    QLabel *balance_label_; // its balance, or this month's bill
    QLabel *time_left_label_; // the time the balance lasts at the dearest rate
    QLabel *call_count_label_;
    QLabel *last_call_label_; // when the last one began
    QLabel *server_ip_label_;
    QLabel *balance_warning_picture_; // a warning while the balance is not above zero
    QCheckBox *month_bill_check_; // this month's bill instead of the balance
    QPushButton *rename_button_;
    QPushButton *tariff_settings_button_;
    QPushButton *entry_properties_button_;
    QPushButton *create_entry_button_;
    QGroupBox *session_group_; // the running session, titled with its provider
    QLabel *traffic_label_; // bytes received and sent
    QLabel *session_time_label_;
    QLabel *total_time_label_; // the provider's time with this session
    QLabel *forecast_label_; // when the balance runs out
    QLabel *session_balance_label_; // the balance as the session spends it
    QLabel *rate_label_;
    QCheckBox *five_minute_warning_check_; // warn five minutes before the balance runs out
    QLabel *modem_watch_off_picture_; // a warning while the modem is not watched
    QLabel *modem_label_;
    QLabel *modem_port_label_;
    QPushButton *browser_options_button_; // the system's network settings
};
