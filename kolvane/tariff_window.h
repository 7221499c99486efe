#pragma once

#include <array>
#include <memory>
#include <optional>

#include <QCoreApplication>
#include <QDialog>

#include "datastore/data_files.h"
#include "kolvane/editor_logic.h"
#include "platform/dialogs.h"

class QCheckBox;
class QDateEdit;
class QDateTimeEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace kolvane {

// The tariff and balance editor of one provider slot. It reads the files when shown and writes
// the tariff and provider files on every save; its boxes go through `dialogs`.
class TariffWindow : public QDialog {
    Q_DECLARE_TR_FUNCTIONS(TariffWindow)

public:
    TariffWindow(QWidget *owner, int provider, platform::Dialogs &dialogs);
    ~TariffWindow() override;

    // Reads the editor's files and fills the window; false when one cannot be read (the error is
    // then set).
    bool fill_from_files();
    void show_provider_tariff(int p);

    // The tariff rows, holidays and prices.
    void on_price_changed();
    void on_row_time_changed();
    void on_row2_in_use_clicked();
    void on_row3_in_use_clicked();
    void on_row4_in_use_clicked();
    void on_row5_in_use_clicked();
    void on_weekend_days_clicked();
    void on_row7_in_use_clicked();
    void on_credit_clicked();
    void on_holiday_tariff_clicked();
    void on_add_holiday_clicked();
    void on_remove_holiday_clicked();
    void on_save_clicked();
    // Writes the window's fields; false when a field holds no number the files can keep or a file
    // failed (told).
    bool save_fields(const BalanceChange &balance = {});

    // The balance group.
    void on_new_card_clicked();
    void on_top_up_clicked();
    void on_correction_clicked();
    void on_exact_balance_clicked();
    void on_time_left_clicked();
    void on_change_balance_clicked();

    bool editor_changed = false;

    // Closing from the title bar or with Escape: saves first when something changed; when the
    // values cannot be saved, asks whether to close without saving.
    void reject() override;

protected:
    // Enter presses the button that has the focus, and nothing in a field.
    void keyPressEvent(QKeyEvent *event) override;

private:
    // The tariff rows 1 to 8 (index n - 1): from, to and the price of an hour.
    std::array<QDateTimeEdit *, 8> row_start_edits_{};
    std::array<QDateTimeEdit *, 8> row_end_edits_{};
    std::array<QLineEdit *, 8> hour_price_edits_{};
    std::array<QCheckBox *, 4> row_in_use_checks_{}; // weekday rows 2 to 5 in use
    QCheckBox *saturday_check_ = nullptr;
    QCheckBox *sunday_check_ = nullptr;
    QCheckBox *row7_in_use_check_ = nullptr;
    QCheckBox *holiday_tariff_check_ = nullptr;
    QListWidget *holiday_dates_list_ = nullptr;
    QDateEdit *holiday_date_edit_ = nullptr;
    QPushButton *add_holiday_button_ = nullptr;
    QPushButton *remove_holiday_button_ = nullptr;
    QLineEdit *received_mb_price_edit_ = nullptr;
    QLineEdit *sent_mb_price_edit_ = nullptr;
    QPushButton *save_button_ = nullptr; // checks the times, then saves

    // The balance group.
    QLineEdit *balance_edit_ = nullptr; // the balance, shown as the main window shows it
    QCheckBox *credit_check_ = nullptr;
    QRadioButton *new_card_choice_ = nullptr;
    QLabel *card_units_label_ = nullptr;
    QLineEdit *card_units_edit_ = nullptr;
    QLabel *card_unit_price_label_ = nullptr;
    QLineEdit *card_unit_price_edit_ = nullptr;
    QRadioButton *top_up_choice_ = nullptr;
    QLineEdit *top_up_amount_edit_ = nullptr;
    QRadioButton *correction_choice_ = nullptr;
    QGroupBox *correction_way_group_ = nullptr;
    QRadioButton *exact_balance_choice_ = nullptr;
    QLineEdit *exact_balance_edit_ = nullptr;
    QRadioButton *time_left_choice_ = nullptr;
    QDateTimeEdit *time_left_edit_ = nullptr;
    QLineEdit *time_left_price_edit_ = nullptr;
    QPushButton *change_balance_button_ = nullptr; // applies the mode and saves

    // Why the window's values cannot be saved: the box that says so.
    struct Refusal {
        QString text;
        platform::MessageIcon icon;
    };

    // Each makes its group's controls, in the order Tab visits them, and lays them out.
    QGroupBox *build_time_group();
    QGroupBox *build_holiday_group();
    // Also makes the save button beside it.
    QGroupBox *build_traffic_group();
    QGroupBox *build_balance_group();
    // Puts the contents in a scroll area and sizes the window to them or, where they are
    // larger, to the screen's available area.
    void fit_on_screen(QWidget *contents, const QRect &available);
    void connect_handlers();
    // One row box: flips `flips`, then sets row n from its neighbours.
    void row_box_clicked(std::initializer_list<QWidget *> flips, int n, int after_row);
    void set_row_enabled(int n, bool on);
    void enable_holiday_list(bool on);
    // The number in a box; nothing, with `refused` naming the field, when the files cannot keep it.
    static std::optional<float> number(const QLineEdit *box, const QString &field, NumberKind kind,
                                       std::optional<Refusal> &refused);
    // A balance computed with the number in `box` would be beyond a single.
    static Refusal balance_overflow(const QLineEdit *box, const QString &field);
    std::optional<EditorValues> read_values(std::optional<Refusal> &refused);
    // The save button's checks of the rows' times.
    std::optional<Refusal> check_times() const;
    std::optional<Refusal> write(const BalanceChange &balance);
    void tell(const Refusal &refusal);
    void show_number(QLineEdit *box, double value);
    void show_balance();

    int provider_;
    platform::Dialogs &dialogs_;
    std::unique_ptr<datastore::DataSet> data_;
    bool filling_ = false;
};

} // namespace kolvane
