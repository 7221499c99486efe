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
// Beside this file, not from the root: lupdate reads the sources without an include path and
// needs the class to name the translation context.
#include "tariff_window.h"
#include "kolvane/file_sets.h"
#include "kolvane/last_error.h"

namespace kolvane {
namespace {

using namespace datastore;

// Every date and number the window shows or parses uses the Russian formats.
const Formats &formats() { return Formats::russian(); }

// A holiday in the list, ordered by its date: as text, 13.12.2026 would come after 05.01.2027.
class HolidayItem : public QListWidgetItem {
public:
    // The item shows the formatted date. The raw TDateTime is kept under UserRole, and that is
    // what the sorting compares.
    explicit HolidayItem(TDateTime day) : QListWidgetItem(formats().date_text(day), nullptr, QListWidgetItem::UserType)
    {
        setData(Qt::UserRole, day);
    }
    // With NaN mapped to minus infinity, any two items compare as plain doubles.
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
// Keeps the picker's own date and replaces only its time, so a stored value's day part never
// reaches the picker.
void show_time(QDateTimeEdit *picker, TDateTime value)
{
    picker->setDateTime(QDateTime(picker->date(), to_qtime(value)));
}
// The picker's time of day moved by `seconds`, wrapping at midnight.
void set_time_from(QDateTimeEdit *picker, const QDateTimeEdit *from, int seconds)
{
    // addSecs wraps at midnight: 23:59:59 plus one second gives 00:00:00.
    picker->setDateTime(QDateTime(picker->date(), from->time().addSecs(seconds)));
}
// Milliseconds are ignored, so a time that carries a fraction of a second still matches its
// whole-second neighbour.
bool whole_seconds_equal(QTime a, QTime b) { return a.hour() == b.hour() && a.minute() == b.minute() && a.second() == b.second(); }

} // namespace

// Reads the editor's four records into the shared set. On failure the error text is left through
// set_last_error, false is returned and nothing is shown.
bool TariffWindow::fill_from_files()
{
    if (const auto error = read_editor_files(*data_)) {
        set_last_error(error->text());
        return false;
    }
    const QString name = provider_texts(data_->providers, provider_).name.text();
    // The whole title, prefix and name together, is cut to 71 characters.
    setWindowTitle(QString(tr("Настройки провайдера ") + name).left(71));
    show_provider_tariff(provider_);
    return true;
}

void TariffWindow::show_number(QLineEdit *box, double value)
{
    box->setText(formats().float_text(value));
}

void TariffWindow::show_balance()
{
    // As the main window shows it: the general text's 15 digits do not fit the box, and its tail
    // reads as another number.
    balance_edit_->setText(realtostr(3, provider_numbers(data_->providers, provider_).balance));
    // Putting the cursor at the start keeps the leading digits in view when the text is wider than
    // the box.
    balance_edit_->setCursorPosition(0);
}

void TariffWindow::show_provider_tariff(int p)
{
    // Filling is not the user changing anything.
    filling_ = true;
    const ProviderNumbers &numbers = provider_numbers(data_->providers, p);
    const ProviderFlags &flags = provider_flags(data_->providers, p);
    const TariffRecord &tariff = data_->tariff;
    credit_check_->setChecked(flags.credit != 0);
    show_number(received_mb_price_edit_, numbers.price_mb_in);
    show_number(sent_mb_price_edit_, numbers.price_mb_out);
    show_balance();
    // Rows 1..7 are shown whether or not they are switched on; row 8, the holiday row, follows
    // separately below.
    for (int n = 1; n <= 7; ++n) {
        const auto i = static_cast<std::size_t>(n - 1);
        show_time(row_start_edits_[i], row_start(tariff, p, n));
        show_time(row_end_edits_[i], row_end(tariff, p, n));
        show_number(hour_price_edits_[i], hour_price(tariff, p, n));
    }
    // Rows 2..5 map to checks 0..3, and set_row_enabled follows each flag, so the enabled-box
    // count below reflects the stored flags.
    for (int n = 2; n <= 5; ++n) {
        const bool on = row_flag(tariff, p, row_on_flag(n)) != 0;
        row_in_use_checks_[static_cast<std::size_t>(n - 2)]->setChecked(on);
        set_row_enabled(n, on);
    }
    row7_in_use_check_->setChecked(row_flag(tariff, p, kRow7OnFlag) != 0);
    saturday_check_->setChecked(flags.saturday != 0);
    sunday_check_->setChecked(flags.sunday != 0);
    const bool holidays_on = row_flag(tariff, p, kHolidaysOnFlag) != 0;
    holiday_tariff_check_->setChecked(holidays_on);
    set_row_enabled(8, holidays_on);
    show_time(row_start_edits_[7], row_start(tariff, p, 8));
    show_time(row_end_edits_[7], row_end(tariff, p, 8));
    show_number(hour_price_edits_[7], hour_price(tariff, p, 8));
    enable_holiday_list(holiday_tariff_check_->isChecked());
    holiday_dates_list_->clear();
    // Dates are listed only while holidays are on, and a zero date counts as an empty place.
    if (holidays_on) {
        for (int j = 1; j <= kHolidays; ++j) {
            if (holiday(tariff, p, j) != 0)
                holiday_dates_list_->addItem(new HolidayItem(holiday(tariff, p, j)));
        }
    }
    // dearest_price takes rows 1..count. Three enabled boxes therefore give rows 1..3, whichever
    // three boxes are the enabled ones.
    int enabled_prices = 0;
    for (std::size_t i = 0; i < 5; ++i)
        enabled_prices += hour_price_edits_[i]->isEnabled() ? 1 : 0;
    show_number(time_left_price_edit_, dearest_price(tariff, p, enabled_prices));
    // Cleared only at the end, because the setters above emit change signals that must not mark
    // the window as edited.
    filling_ = false;
}

// Signals raised while show_provider_tariff fills the boxes are ignored through filling_.
void TariffWindow::on_price_changed()
{
    if (!filling_)
        editor_changed = true;
}

void TariffWindow::on_row_time_changed()
{
    if (!filling_)
        editor_changed = true;
}

// The toggle flips the enabled state of each widget given. Clicking row 3, for example, flips the
// row 2 and row 4 checks as well as row 3's own time and price boxes.
void TariffWindow::row_box_clicked(std::initializer_list<QWidget *> flips, int n, int after_row)
{
    for (QWidget *w : flips)
        w->setEnabled(!w->isEnabled());
    const auto i = static_cast<std::size_t>(n - 1);
    // The row starts one second after after_row's end, so an end of 17:59:59 gives 18:00:00. Its
    // end is one second before the group's first start, so a start of 08:00:00 gives 07:59:59.
    // Both happen whether the row is switched on or off.
    set_time_from(row_start_edits_[i], row_end_edits_[static_cast<std::size_t>(after_row - 1)], 1);
    // A row ends where the day's first row of its group begins.
    set_time_from(row_end_edits_[i], row_start_edits_[n == 7 ? 5 : 0], -1);
}

// Clicks are the user's own actions, so each click handler marks the window changed without
// checking filling_.
void TariffWindow::on_row2_in_use_clicked()
{
    editor_changed = true;
    row_box_clicked({row_in_use_checks_[1], row_start_edits_[1], row_end_edits_[1], hour_price_edits_[1]}, 2, 1);
}

void TariffWindow::on_row3_in_use_clicked()
{
    editor_changed = true;
    row_box_clicked(
        {row_in_use_checks_[0], row_in_use_checks_[2], row_start_edits_[2], row_end_edits_[2], hour_price_edits_[2]}, 3,
        2);
}

void TariffWindow::on_row4_in_use_clicked()
{
    editor_changed = true;
    row_box_clicked(
        {row_in_use_checks_[1], row_in_use_checks_[3], row_start_edits_[3], row_end_edits_[3], hour_price_edits_[3]}, 4,
        3);
}

void TariffWindow::on_row5_in_use_clicked()
{
    editor_changed = true;
    row_box_clicked({row_in_use_checks_[2], row_start_edits_[4], row_end_edits_[4], hour_price_edits_[4]}, 5, 4);
}

void TariffWindow::on_row7_in_use_clicked()
{
    // Also when row 7 opens over the times it already holds, which then send no change.
    editor_changed = true;
    // Row 7 has no neighbouring check to flip, only its own time and price boxes.
    row_box_clicked({row_start_edits_[6], row_end_edits_[6], hour_price_edits_[6]}, 7, 6);
}

void TariffWindow::on_credit_clicked()
{
    editor_changed = true;
}

// Row 6 and the row 7 check are usable only while Saturday or Sunday is ticked.
void TariffWindow::on_weekend_days_clicked()
{
    editor_changed = true;
    const bool weekend = saturday_check_->isChecked() || sunday_check_->isChecked();
    set_row_enabled(6, weekend);
    row7_in_use_check_->setEnabled(weekend);
}

void TariffWindow::on_holiday_tariff_clicked()
{
    editor_changed = true;
    const bool on = holiday_tariff_check_->isChecked();
    set_row_enabled(8, on);
    enable_holiday_list(on);
}

// The new date goes straight into the tariff record at the first free place, count+1. When
// kHolidays dates are already listed, the click changes nothing but still marks the window
// changed. A date already in the list is added again.
void TariffWindow::on_add_holiday_clicked()
{
    editor_changed = true;
    const int count = holiday_dates_list_->count();
    if (count >= kHolidays)
        return;
    const QDate d = holiday_date_edit_->date();
    holiday(data_->tariff, provider_, count + 1) = encode_date({d.year(), d.month(), d.day()});
    holiday_dates_list_->addItem(new HolidayItem(holiday(data_->tariff, provider_, count + 1)));
}

void TariffWindow::on_remove_holiday_clicked()
{
    editor_changed = true;
    QListWidgetItem *selected = holiday_dates_list_->currentItem();
    // Nothing is removed unless an item is both current and selected.
    if (selected == nullptr || !selected->isSelected())
        return;
    delete holiday_dates_list_->takeItem(holiday_dates_list_->row(selected));
    // Every place is zeroed first, so the now shorter list leaves its old last place empty. A list
    // text that fails to parse is stored as 0.
    for (int j = 1; j <= kHolidays; ++j)
        holiday(data_->tariff, provider_, j) = 0;
    // The stored dates follow the list's order.
    for (int k = 1; k <= holiday_dates_list_->count(); ++k)
        holiday(data_->tariff, provider_, k) =
            formats().parse_date(holiday_dates_list_->item(k - 1)->text()).value_or(0);
}

// The last weekday row switched on must end one second before row 1 starts, closing the day. For
// example, row 1 starting at 08:00:00 needs that row to end at 07:59:59.
std::optional<TariffWindow::Refusal> TariffWindow::check_times() const
{
    int last = 1;
    for (int n = 2; n <= 5; ++n) {
        if (row_in_use_checks_[static_cast<std::size_t>(n - 2)]->isChecked())
            last = n;
    }
    if (!whole_seconds_equal(row_end_edits_[static_cast<std::size_t>(last - 1)]->time().addSecs(1),
                             row_start_edits_[0]->time()))
        return Refusal{tr("Ошибка в установке времени на рабочей неделе! Строка %1").arg(last),
                       platform::MessageIcon::None};
    if (saturday_check_->isChecked() || sunday_check_->isChecked()) {
        // Index 6 is row 7 and index 5 is row 6. The weekend group ends in row 7 when that row is
        // on, otherwise in row 6, and it must end one second before row 6 starts.
        const std::size_t weekend_last = row7_in_use_check_->isChecked() ? 6 : 5;
        if (!whole_seconds_equal(row_end_edits_[weekend_last]->time().addSecs(1), row_start_edits_[5]->time()))
            return Refusal{tr("Ошибка в установке времени на выходные дни!"), platform::MessageIcon::None};
    }
    return std::nullopt;
}

void TariffWindow::tell(const Refusal &refusal)
{
    dialogs_.message(refusal.text, refusal.icon, platform::MessageButtons::Ok);
}

void TariffWindow::on_save_clicked()
{
    // Times are checked before any number is read, so a time refusal hides any faults in the
    // number fields.
    if (const auto refused = check_times())
        tell(*refused);
    else
        save_fields();
}

// Returns the typed value; otherwise it sets `refused` to a message naming the fault, the field
// and the typed text, and returns nothing.
std::optional<float> TariffWindow::number(const QLineEdit *box, const QString &field, NumberKind kind,
                                          std::optional<Refusal> &refused)
{
    const TypedNumber typed = read_number(box->text(), kind);
    QString text;
    switch (typed.fault) {
    case TypedNumber::None: return typed.value;
    case TypedNumber::NotANumber: text = tr("Введите число в поле \""); break;
    case TypedNumber::TooLarge: text = tr("Слишком большое число в поле \""); break;
    case TypedNumber::Negative: text = tr("Введите число не меньше нуля в поле \""); break;
    }
    refused = Refusal{text + field + QStringLiteral("\": ") + box->text(), platform::MessageIcon::Error};
    return std::nullopt;
}

TariffWindow::Refusal TariffWindow::balance_overflow(const QLineEdit *box, const QString &field)
{
    return {tr("Слишком большая сумма на счете: проверьте поле \"%1\": %2").arg(field, box->text()),
            platform::MessageIcon::Error};
}

// Stops at the first field that fails, leaving `refused` set. The holiday dates come from the
// tariff record, where the add and remove handlers have already written them.
std::optional<EditorValues> TariffWindow::read_values(std::optional<Refusal> &refused)
{
    EditorValues v;
    v.credit = credit_check_->isChecked();
    const auto in =
        number(received_mb_price_edit_, tr("Стоимость 1 Мб принятого"), NumberKind::Price, refused);
    if (!in)
        return std::nullopt;
    const auto out =
        number(sent_mb_price_edit_, tr("Стоимость 1 Мб отправленого"), NumberKind::Price, refused);
    if (!out)
        return std::nullopt;
    v.price_mb_in = *in;
    v.price_mb_out = *out;
    v.saturday = saturday_check_->isChecked();
    v.sunday = sunday_check_->isChecked();
    for (std::size_t i = 0; i < v.rows.size(); ++i) {
        const auto price = number(hour_price_edits_[i], tr("Стоимость часа, строка %1").arg(i + 1),
                                  NumberKind::Price, refused);
        if (!price)
            return std::nullopt;
        v.rows[i] = {value_of(row_start_edits_[i]), value_of(row_end_edits_[i]), *price};
    }
    for (std::size_t i = 0; i < v.rows_on.size(); ++i)
        v.rows_on[i] = row_in_use_checks_[i]->isChecked();
    v.holidays_on = holiday_tariff_check_->isChecked();
    v.row7_on = row7_in_use_check_->isChecked();
    for (int j = 1; j <= kHolidays; ++j)
        v.holidays[static_cast<std::size_t>(j - 1)] = holiday(data_->tariff, provider_, j);
    return v;
}

bool TariffWindow::save_fields(const BalanceChange &balance)
{
    const auto refused = write(balance);
    if (refused)
        tell(*refused);
    return !refused;
}

// A field that fails refuses before any file is read. Otherwise the records are read fresh, edited
// and committed together.
std::optional<TariffWindow::Refusal> TariffWindow::write(const BalanceChange &balance)
{
    std::optional<Refusal> refused;
    const auto values = read_values(refused);
    if (!values)
        return refused;
    // The files, not the copies read when the window opened: the program may have logged a call
    // and charged the balance since. Only what the window edits is written over them.
    auto fresh = make_data_set();
    // The call log is read only when the balance change clears calls, since only then is it
    // written.
    std::optional<FileError> error = load_record_strict(fresh->providers);
    if (!error)
        error = load_record_strict(fresh->tariff);
    if (!error && balance.clears_calls())
        error = load_record_strict(fresh->calls);
    if (!error) {
        apply_edits(*values, fresh->providers, fresh->tariff, provider_);
        // A balance beyond a single refuses before anything is written; no file changes.
        if (!apply_balance(balance, fresh->providers, provider_))
            return balance_overflow(top_up_amount_edit_, tr("Пополнение счета"));
        // The tariff and provider records are written on every save; the call log only with a new
        // card or a reset.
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
        return Refusal{tr("Не удалось сохранить настройки: %1").arg(error->text()), platform::MessageIcon::Error};
    // Until now a refused save left the change pending, so that closing asks.
    editor_changed = false;
    // The window's copies take the fresh providers and tariff only after a successful commit. Its
    // call log copy is not replaced.
    data_->providers = fresh->providers;
    data_->tariff = fresh->tariff;
    show_balance();
    return std::nullopt;
}

void TariffWindow::reject()
{
    // The title bar and Escape both close here. Values the window cannot save are not dropped
    // unasked: the user may go back to them or close without saving.
    if (editor_changed) {
        // On close with pending changes, a plain save with the balance kept is tried first. The
        // user is asked only if the times or a field are refused or the save fails, and answering
        // No keeps the window open.
        std::optional<Refusal> refused = check_times();
        if (!refused)
            refused = write({});
        if (refused && dialogs_.message(tr("%1\rЗакрыть окно без сохранения изменений?").arg(refused->text),
                                        platform::MessageIcon::Confirmation,
                                        platform::MessageButtons::YesNo) == platform::Answer::No)
            return;
    }
    QDialog::reject();
}

} // namespace kolvane
