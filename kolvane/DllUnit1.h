#pragma once

#include <array>
#include <memory>
#include <optional>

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
class TForm1 : public QDialog {
public:
    TForm1(QWidget *owner, int provider, platform::Dialogs &dialogs);
    ~TForm1() override;

    // Reads the editor's files and fills the window; false when one cannot be read (the error is
    // then set).
    bool FormShow();
    void change_tarif_prov(int p);

    // The tariff rows, holidays and prices.
    void pay1Change();
    void AH1Change();
    void CheckBox6Click();
    void CheckBox7Click();
    void CheckBox8Click();
    void CheckBox9Click();
    void CheckBox10Click();
    void CheckBox13Click();
    void creditboxClick();
    void suiCheckBox1Click();
    void suiButton3Click();
    void suiButton4Click();
    void suiButton1Click();
    // Writes the window's fields; false when a field holds no number the files can keep or a file
    // failed (told).
    bool Save_par(const BalanceChange &balance = {});

    // The balance group.
    void RB1Click();
    void RB2Click();
    void RB3Click();
    void RB11Click();
    void RB12Click();
    void suiButton2Click();

    bool editor_changed = false;

    // Closing from the title bar or with Escape: saves first when something changed; when the
    // values cannot be saved, asks whether to close without saving.
    void reject() override;

protected:
    // Enter presses the button that has the focus, and nothing in a field.
    void keyPressEvent(QKeyEvent *event) override;

private:
    // The tariff rows 1 to 8 (index n - 1): from, to and the price of an hour.
    std::array<QDateTimeEdit *, 8> AH{};
    std::array<QDateTimeEdit *, 8> AE{};
    std::array<QLineEdit *, 8> pay{};
    std::array<QCheckBox *, 4> row_boxes{}; // CheckBox6..CheckBox9: weekday rows 2 to 5 in use
    QCheckBox *CheckBox10 = nullptr;         // the weekend rows apply on Saturdays
    QCheckBox *CheckBox11 = nullptr;         // ... and on Sundays
    QCheckBox *CheckBox13 = nullptr;         // weekend row 7 in use
    QCheckBox *suiCheckBox1 = nullptr;       // the holiday row and dates in use
    QListWidget *HDList = nullptr;           // the holiday dates
    QDateEdit *HDDate = nullptr;             // the date "Добавить" adds
    QPushButton *suiButton3 = nullptr;       // "Добавить": a holiday
    QPushButton *suiButton4 = nullptr;       // "Удалить": the selected holiday
    QLineEdit *Edit8 = nullptr;              // price of a megabyte received
    QLineEdit *Edit9 = nullptr;              // price of a megabyte sent
    QPushButton *suiButton1 = nullptr;       // "Сохранить изменения": checks the times, then saves

    // The balance group.
    QLineEdit *Bank = nullptr;          // the balance, shown as the main window shows it
    QCheckBox *creditbox = nullptr;     // the provider is used on credit
    QRadioButton *RB1 = nullptr;        // mode: a new card
    QLabel *Label25 = nullptr;          // "Количество часов или у.е."
    QLineEdit *Edit3 = nullptr;         // hours or units on the new card
    QLabel *Label26 = nullptr;          // "Стоимость часа или у.е."
    QLineEdit *Edit4 = nullptr;         // price of an hour or unit on the new card
    QRadioButton *RB2 = nullptr;        // mode: a top-up
    QLineEdit *Edit5 = nullptr;         // the top-up's amount
    QRadioButton *RB3 = nullptr;        // mode: a correction
    QGroupBox *GroupBox3 = nullptr;     // the correction's two ways
    QRadioButton *RB11 = nullptr;       // correction to an exact balance
    QLineEdit *Edit6 = nullptr;         // the exact balance
    QRadioButton *RB12 = nullptr;       // correction from the time left
    QDateTimeEdit *DTP1 = nullptr;      // the time left
    QLineEdit *Edit7 = nullptr;         // price of an hour for the time left
    QPushButton *suiButton2 = nullptr;  // "Изменить": applies the mode and saves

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
