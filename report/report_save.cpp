// Saving the listing as an HTML report in the data folder, and opening saved reports.
#include <QDateEdit>
#include <QRadioButton>

#include "datastore/record_file.h"
#include "report/html_report.h"
#include "report/report_form.h"

namespace report {

void TForm1::suiButton3Click()
{
    ReportHeading heading;
    if (report_kind_ == 1) {
        heading.kind = ReportHeading::Provider;
        heading.name = datastore::provider_texts(data_->providers, report_provider_).name.text();
    } else if (report_kind_ == 2) {
        heading.kind = ReportHeading::Card;
        heading.name = Radio1->isChecked() ? Radio1->text() : Radio2->isChecked() ? Radio2->text() : QString();
    }
    heading.from = DTP11->date();
    heading.to = DTP21->date();
    if (report_provider_ != 0)
        heading.credit = datastore::provider_flags(data_->providers, report_provider_).credit != 0;
    heading.listed_cost_total = listed_cost_total_;

    // Beside the data files: an installed program's own folder is not the user's to write.
    const auto file = report_file_name(heading.name, QDate::currentDate(), QStringLiteral(".html"));
    const QByteArray html = html_report(heading, listing_);
    const bool saved = file && !datastore::write_durable(file->toStdString(), html.constData(),
                                                         static_cast<std::size_t>(html.size()));
    dialogs_.message(saved ? QStringLiteral("Отчет сохранен") : QStringLiteral("Ошибка сохранения отчета"),
                     platform::MessageIcon::None, platform::MessageButtons::Ok);
}

void TForm1::suiButton1Click()
{
    const auto chosen = dialogs_.open_file(QStringLiteral("Сохранённые отчеты"), QStringLiteral("Файл отчета (*.html)"));
    if (!chosen)
        return;
    if (!open_file_(*chosen)) {
        dialogs_.message(QStringLiteral("Не удалось открыть отчет: не найдена программа xdg-open (пакет xdg-utils)."),
                         platform::MessageIcon::Error, platform::MessageButtons::Ok);
    }
}

} // namespace report
