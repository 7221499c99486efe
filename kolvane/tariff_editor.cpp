// The tariff rows, holidays and traffic prices of the editor window, and its saving.
#include <cmath>
#include <limits>

#include <QCheckBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QListWidget>

#include "datastore/formats.h"
#include "datastore/qt_time.h"
#include "kolvane/DllUnit1.h"
#include "kolvane/file_sets.h"
#include "kolvane/last_error.h"

namespace kolvane {
namespace {

using namespace datastore;

const Formats &formats() { return Formats::russian(); }

// A holiday in the list, ordered by its date: as text, 13.12.2026 would come after 05.01.2027.
class HolidayItem : public QListWidgetItem {
public:
    explicit HolidayItem(TDateTime day) : QListWidgetItem(formats().date_text(day), nullptr, QListWidgetItem::UserType)
    {
        setData(Qt::UserRole, day);
    }
    bool operator<(const QListWidgetItem &other) const override { return key(*this) < key(other); }

private:
    // A damaged file's value that is no number goes first, so that the order stays an order.
    static double key(const QListWidgetItem &item)
    {
        const double day = item.data(Qt::UserRole).toDouble();
        return std::isnan(day) ? -std::numeric_limits<double>::infinity() : day;
    }
};

// A picker's whole value, and a stored value as the picker takes it: its own date, the time.
TDateTime value_of(const QDateTimeEdit *picker) { return to_tdatetime(picker->dateTime()); }
void show_time(QDateTimeEdit *picker, TDateTime value)
{
    picker->setDateTime(QDateTime(picker->date(), to_qtime(value)));
}
// The picker's time of day moved by `seconds`, wrapping at midnight.
void set_time_from(QDateTimeEdit *picker, const QDateTimeEdit *from, int seconds)
{
    picker->setDateTime(QDateTime(picker->date(), from->time().addSecs(seconds)));
}
bool whole_seconds_equal(QTime a, QTime b) { return a.hour() == b.hour() && a.minute() == b.minute() && a.second() == b.second(); }

} // namespace

bool TForm1::FormShow()
{
    if (const auto error = read_editor_files(*data_)) {
        set_last_error(error->text());
        return false;
    }
    const QString name = provider_texts(data_->providers, provider_).name.text();
    setWindowTitle(QString(QStringLiteral("Настройки провайдера ") + name).left(71));
    change_tarif_prov(provider_);
    return true;
}

void TForm1::show_number(QLineEdit *box, double value)
{
    box->setText(formats().float_text(value));
}

void TForm1::show_balance()
{
    // As the main window shows it: the general text's 15 digits do not fit the box, and its tail
    // reads as another number.
    Bank->setText(realtostr(3, provider_numbers(data_->providers, provider_).balance));
    Bank->setCursorPosition(0);
}

void TForm1::change_tarif_prov(int p)
{
    // Filling is not the user changing anything.
    filling_ = true;
    const ProviderNumbers &numbers = provider_numbers(data_->providers, p);
    const ProviderFlags &flags = provider_flags(data_->providers, p);
    const TariffRecord &tariff = data_->tariff;
    creditbox->setChecked(flags.credit != 0);
    show_number(Edit8, numbers.price_mb_in);
    show_number(Edit9, numbers.price_mb_out);
    show_balance();
    for (int n = 1; n <= 7; ++n) {
        const auto i = static_cast<std::size_t>(n - 1);
        show_time(AH[i], row_start(tariff, p, n));
        show_time(AE[i], row_end(tariff, p, n));
        show_number(pay[i], hour_price(tariff, p, n));
    }
    for (int n = 2; n <= 5; ++n) {
        const bool on = row_flag(tariff, p, row_on_flag(n)) != 0;
        row_boxes[static_cast<std::size_t>(n - 2)]->setChecked(on);
        set_row_enabled(n, on);
    }
    CheckBox13->setChecked(row_flag(tariff, p, kRow7OnFlag) != 0);
    CheckBox10->setChecked(flags.saturday != 0);
    CheckBox11->setChecked(flags.sunday != 0);
    const bool holidays_on = row_flag(tariff, p, kHolidaysOnFlag) != 0;
    suiCheckBox1->setChecked(holidays_on);
    set_row_enabled(8, holidays_on);
    show_time(AH[7], row_start(tariff, p, 8));
    show_time(AE[7], row_end(tariff, p, 8));
    show_number(pay[7], hour_price(tariff, p, 8));
    enable_holiday_list(suiCheckBox1->isChecked());
    HDList->clear();
    if (holidays_on) {
        for (int j = 1; j <= kHolidays; ++j) {
            if (holiday(tariff, p, j) != 0)
                HDList->addItem(new HolidayItem(holiday(tariff, p, j)));
        }
    }
    int enabled_prices = 0;
    for (std::size_t i = 0; i < 5; ++i)
        enabled_prices += pay[i]->isEnabled() ? 1 : 0;
    show_number(Edit7, dearest_price(tariff, p, enabled_prices));
    filling_ = false;
}

void TForm1::pay1Change()
{
    if (!filling_)
        editor_changed = true;
}

void TForm1::AH1Change()
{
    if (!filling_)
        editor_changed = true;
}

void TForm1::row_box_clicked(std::initializer_list<QWidget *> flips, int n, int after_row)
{
    for (QWidget *w : flips)
        w->setEnabled(!w->isEnabled());
    const auto i = static_cast<std::size_t>(n - 1);
    set_time_from(AH[i], AE[static_cast<std::size_t>(after_row - 1)], 1);
    // A row ends where the day's first row of its group begins.
    set_time_from(AE[i], AH[n == 7 ? 5 : 0], -1);
}

void TForm1::CheckBox6Click()
{
    editor_changed = true;
    row_box_clicked({row_boxes[1], AH[1], AE[1], pay[1]}, 2, 1);
}

void TForm1::CheckBox7Click()
{
    editor_changed = true;
    row_box_clicked({row_boxes[0], row_boxes[2], AH[2], AE[2], pay[2]}, 3, 2);
}

void TForm1::CheckBox8Click()
{
    editor_changed = true;
    row_box_clicked({row_boxes[1], row_boxes[3], AH[3], AE[3], pay[3]}, 4, 3);
}

void TForm1::CheckBox9Click()
{
    editor_changed = true;
    row_box_clicked({row_boxes[2], AH[4], AE[4], pay[4]}, 5, 4);
}

void TForm1::CheckBox13Click()
{
    // Also when row 7 opens over the times it already holds, which then send no change.
    editor_changed = true;
    row_box_clicked({AH[6], AE[6], pay[6]}, 7, 6);
}

void TForm1::creditboxClick()
{
    editor_changed = true;
}

void TForm1::CheckBox10Click()
{
    editor_changed = true;
    const bool weekend = CheckBox10->isChecked() || CheckBox11->isChecked();
    set_row_enabled(6, weekend);
    CheckBox13->setEnabled(weekend);
}

void TForm1::suiCheckBox1Click()
{
    editor_changed = true;
    const bool on = suiCheckBox1->isChecked();
    set_row_enabled(8, on);
    enable_holiday_list(on);
}

void TForm1::suiButton3Click()
{
    editor_changed = true;
    const int count = HDList->count();
    if (count >= kHolidays)
        return;
    const QDate d = HDDate->date();
    holiday(data_->tariff, provider_, count + 1) = encode_date({d.year(), d.month(), d.day()});
    HDList->addItem(new HolidayItem(holiday(data_->tariff, provider_, count + 1)));
}

void TForm1::suiButton4Click()
{
    editor_changed = true;
    QListWidgetItem *selected = HDList->currentItem();
    if (selected == nullptr || !selected->isSelected())
        return;
    delete HDList->takeItem(HDList->row(selected));
    for (int j = 1; j <= kHolidays; ++j)
        holiday(data_->tariff, provider_, j) = 0;
    // The stored dates follow the list's order.
    for (int k = 1; k <= HDList->count(); ++k)
        holiday(data_->tariff, provider_, k) = formats().parse_date(HDList->item(k - 1)->text()).value_or(0);
}

std::optional<TForm1::Refusal> TForm1::check_times() const
{
    int last = 1;
    for (int n = 2; n <= 5; ++n) {
        if (row_boxes[static_cast<std::size_t>(n - 2)]->isChecked())
            last = n;
    }
    if (!whole_seconds_equal(AE[static_cast<std::size_t>(last - 1)]->time().addSecs(1), AH[0]->time()))
        return Refusal{QStringLiteral("Ошибка в установке времени на рабочей неделе! Строка ") + QString::number(last),
                       platform::MessageIcon::None};
    if (CheckBox10->isChecked() || CheckBox11->isChecked()) {
        const std::size_t weekend_last = CheckBox13->isChecked() ? 6 : 5;
        if (!whole_seconds_equal(AE[weekend_last]->time().addSecs(1), AH[5]->time()))
            return Refusal{QStringLiteral("Ошибка в установке времени на выходные дни!"), platform::MessageIcon::None};
    }
    return std::nullopt;
}

void TForm1::tell(const Refusal &refusal)
{
    dialogs_.message(refusal.text, refusal.icon, platform::MessageButtons::Ok);
}

void TForm1::suiButton1Click()
{
    if (const auto refused = check_times())
        tell(*refused);
    else
        Save_par();
}

std::optional<float> TForm1::number(const QLineEdit *box, const QString &field, NumberKind kind,
                                    std::optional<Refusal> &refused)
{
    const TypedNumber typed = read_number(box->text(), kind);
    QString text;
    switch (typed.fault) {
    case TypedNumber::None: return typed.value;
    case TypedNumber::NotANumber: text = QStringLiteral("Введите число в поле \""); break;
    case TypedNumber::TooLarge: text = QStringLiteral("Слишком большое число в поле \""); break;
    case TypedNumber::Negative: text = QStringLiteral("Введите число не меньше нуля в поле \""); break;
    }
    refused = Refusal{text + field + QStringLiteral("\": ") + box->text(), platform::MessageIcon::Error};
    return std::nullopt;
}

TForm1::Refusal TForm1::balance_overflow(const QLineEdit *box, const QString &field)
{
    return {QStringLiteral("Слишком большая сумма на счете: проверьте поле \"") + field + QStringLiteral("\": ") +
                box->text(),
            platform::MessageIcon::Error};
}

std::optional<EditorValues> TForm1::read_values(std::optional<Refusal> &refused)
{
    EditorValues v;
    v.credit = creditbox->isChecked();
    const auto in = number(Edit8, QStringLiteral("Стоимость 1 Мб принятого"), NumberKind::Price, refused);
    if (!in)
        return std::nullopt;
    const auto out = number(Edit9, QStringLiteral("Стоимость 1 Мб отправленого"), NumberKind::Price, refused);
    if (!out)
        return std::nullopt;
    v.price_mb_in = *in;
    v.price_mb_out = *out;
    v.saturday = CheckBox10->isChecked();
    v.sunday = CheckBox11->isChecked();
    for (std::size_t i = 0; i < v.rows.size(); ++i) {
        const auto price = number(pay[i], QStringLiteral("Стоимость часа, строка %1").arg(i + 1), NumberKind::Price,
                                  refused);
        if (!price)
            return std::nullopt;
        v.rows[i] = {value_of(AH[i]), value_of(AE[i]), *price};
    }
    for (std::size_t i = 0; i < v.rows_on.size(); ++i)
        v.rows_on[i] = row_boxes[i]->isChecked();
    v.holidays_on = suiCheckBox1->isChecked();
    v.row7_on = CheckBox13->isChecked();
    for (int j = 1; j <= kHolidays; ++j)
        v.holidays[static_cast<std::size_t>(j - 1)] = holiday(data_->tariff, provider_, j);
    return v;
}

bool TForm1::Save_par(const BalanceChange &balance)
{
    const auto refused = write(balance);
    if (refused)
        tell(*refused);
    return !refused;
}

std::optional<TForm1::Refusal> TForm1::write(const BalanceChange &balance)
{
    std::optional<Refusal> refused;
    const auto values = read_values(refused);
    if (!values)
        return refused;
    // The files, not the copies read when the window opened: the program may have logged a call
    // and charged the balance since. Only what the window edits is written over them.
    auto fresh = make_data_set();
    std::optional<FileError> error = load_record_strict(fresh->providers);
    if (!error)
        error = load_record_strict(fresh->tariff);
    if (!error && balance.clears_calls())
        error = load_record_strict(fresh->calls);
    if (!error) {
        apply_edits(*values, fresh->providers, fresh->tariff, provider_);
        if (!apply_balance(balance, fresh->providers, provider_))
            return balance_overflow(Edit5, QStringLiteral("Пополнение счета"));
        std::vector<datastore::FileWrite> files{datastore::file_write(fresh->tariff),
                                                datastore::file_write(fresh->providers)};
        if (balance.clears_calls()) {
            clear_call_dates(fresh->calls, provider_);
            files.push_back(datastore::file_write(fresh->calls));
        }
        // The balance and the dates it clears land together or not at all.
        error = datastore::commit_files(files);
    }
    if (error)
        return Refusal{QStringLiteral("Не удалось сохранить настройки: ") + error->text(), platform::MessageIcon::Error};
    // Until now a refused save left the change pending, so that closing asks.
    editor_changed = false;
    data_->providers = fresh->providers;
    data_->tariff = fresh->tariff;
    show_balance();
    return std::nullopt;
}

void TForm1::reject()
{
    // The title bar and Escape both close here. Values the window cannot save are not dropped
    // unasked: the user may go back to them or close without saving.
    if (editor_changed) {
        std::optional<Refusal> refused = check_times();
        if (!refused)
            refused = write({});
        if (refused && dialogs_.message(refused->text + QStringLiteral("\rЗакрыть окно без сохранения изменений?"),
                                        platform::MessageIcon::Confirmation,
                                        platform::MessageButtons::YesNo) == platform::Answer::No)
            return;
    }
    QDialog::reject();
}

} // namespace kolvane
