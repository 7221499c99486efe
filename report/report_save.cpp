// Saving the listing as an HTML report in the data folder, and opening saved reports.
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QRadioButton>

#include "report/csv_report.h"
#include "report/html_report.h"
#include "report/report_file.h"
// Beside this file, not from the root: lupdate reads the sources without an include path and
// needs the class to name the translation context.
#include "report_window.h"

namespace report {

QString ReportWindow::report_name() const
{
    if (report_kind_ == 1)
        return datastore::provider_texts(data_->providers, report_provider_).name.text();
    if (report_kind_ == 2)
        return card1_choice_->isChecked() ? card1_choice_->text()
            : card2_choice_->isChecked()  ? card2_choice_->text()
                                          : QString();
    return {};
}

bool ReportWindow::write_html_report(const QString &file) const
{
    ReportHeading heading;
    heading.kind = report_kind_ == 1 ? ReportHeading::Provider : report_kind_ == 2 ? ReportHeading::Card : ReportHeading::Nothing;
    heading.name = report_name();
    heading.from = first_day_edit_->date();
    heading.to = last_day_edit_->date();
    if (report_provider_ != 0) {
        heading.credit = datastore::provider_flags(data_->providers, report_provider_).credit != 0;
        heading.balance = datastore::provider_numbers(data_->providers, report_provider_).balance;
    }
    heading.listed_cost_total = listed_cost_total_;
    return write_report_file(file, html_report(heading, listing_));
}

void ReportWindow::save_as(const QString &suffix, const std::function<bool(const QString &)> &write)
{
    // Beside the data files: an installed program's own folder is not the user's to write.
    const QString file = report_file_name(report_name(), today(), suffix);
    const bool saved = write(file);
    // The file's whole path: the user is to find it, and it makes the box wide enough for its title.
    dialogs_.message(saved ? tr("Отчет сохранен\r%1").arg(QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath()))
                           : tr("Ошибка сохранения отчета"),
                     platform::MessageIcon::None, platform::MessageButtons::Ok);
}

void ReportWindow::on_save_html_clicked()
{
    save_as(QStringLiteral(".html"), [this](const QString &file) { return write_html_report(file); });
}

void ReportWindow::save_csv()
{
    save_as(QStringLiteral(".csv"), [this](const QString &file) { return write_report_file(file, csv_report(listing_)); });
}

void ReportWindow::on_saved_reports_clicked()
{
    const auto chosen = dialogs_.open_file(tr("Сохранённые отчеты"), tr("Файл отчета (*.html)"));
    if (!chosen)
        return;
    if (!open_file_(*chosen)) {
        dialogs_.message(tr("Не удалось открыть отчет: не найдена программа xdg-open (пакет xdg-utils)."),
                         platform::MessageIcon::Error, platform::MessageButtons::Ok);
    }
}

} // namespace report
