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
    void Change_prov(int p);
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

    void lstEntries1Click();
    void suiCheckBox3Click();
    void CheckBox1Click();
    void TabSheet1Show();
    void suiButton11Click();
    void Button4Click();
    void fsBitBtn9Click();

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

    QListWidget *lstEntries;  // the phonebook's entries; a long name ends in "..." with a tooltip
    QGroupBox *GroupBox1;     // the provider's panel, titled with its name
    QLabel *Label6;           // the time of all its logged calls
    QLabel *Label8;           // its balance, or this month's bill
    QLabel *Label43;          // the time the balance lasts at the dearest rate
    QLabel *Label12;          // how many calls are logged
    QLabel *Label45;          // when the last one began
    QLabel *Label62;          // the server's address
    QLabel *Image9;           // a warning while the balance is not above zero
    QCheckBox *suiCheckBox3;  // this month's bill instead of the balance
    QPushButton *suiButton11; // renames the entry
    QPushButton *suiButton22; // opens the tariff window
    QPushButton *suiButton4;  // the entry's properties
    QPushButton *suiButton6;  // creates an entry
    QGroupBox *GroupBox2;     // the running session, titled with its provider
    QLabel *Label23;          // bytes received and sent
    QLabel *Label14;          // the session's time
    QLabel *Label13;          // the provider's time with this session
    QLabel *Label15;          // when the balance runs out
    QLabel *Label17;          // the balance as the session spends it
    QLabel *Label18;          // the rate now
    QCheckBox *CheckBox1;     // warn five minutes before the balance runs out
    QLabel *Image5;           // a warning while the modem is not watched
    QLabel *Label58;          // the modem
    QLabel *Label59;          // its port
    QPushButton *suiButton5;  // the system's network settings
};
