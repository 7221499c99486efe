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

    std::array<QDateTimeEdit *, 8> AH{};
    std::array<QDateTimeEdit *, 8> AE{};
    std::array<QLineEdit *, 8> pay{};
    std::array<QCheckBox *, 4> row_boxes{}; // CheckBox6..CheckBox9
    QCheckBox *CheckBox10 = nullptr;
    QCheckBox *CheckBox11 = nullptr;
    QCheckBox *CheckBox13 = nullptr;
    QCheckBox *suiCheckBox1 = nullptr;
    QListWidget *HDList = nullptr;
    QDateEdit *HDDate = nullptr;
    QPushButton *suiButton3 = nullptr;
    QPushButton *suiButton4 = nullptr;
    QLineEdit *Edit8 = nullptr;
    QLineEdit *Edit9 = nullptr;
    QPushButton *suiButton1 = nullptr;

    QLineEdit *Bank = nullptr;
    QCheckBox *creditbox = nullptr;
    QRadioButton *RB1 = nullptr;
    QLabel *Label25 = nullptr;
    QLineEdit *Edit3 = nullptr;
    QLabel *Label26 = nullptr;
    QLineEdit *Edit4 = nullptr;
    QRadioButton *RB2 = nullptr;
    QLineEdit *Edit5 = nullptr;
    QRadioButton *RB3 = nullptr;
    QGroupBox *GroupBox3 = nullptr;
    QRadioButton *RB11 = nullptr;
    QLineEdit *Edit6 = nullptr;
    QRadioButton *RB12 = nullptr;
    QDateTimeEdit *DTP1 = nullptr;
    QLineEdit *Edit7 = nullptr;
    QPushButton *suiButton2 = nullptr;

    // Closing from the title bar or with Escape: saves first when something changed; when the
    // values cannot be saved, asks whether to close without saving.
    void reject() override;

protected:
    // Enter presses the button that has the focus, and nothing in a field.
    void keyPressEvent(QKeyEvent *event) override;

private:
    // Why the window's values cannot be saved: the box that says so.
    struct Refusal {
        QString text;
        platform::MessageIcon icon;
    };

    void build_time_group();
    void build_holiday_group();
    void build_traffic_group();
    void build_balance_group();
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
