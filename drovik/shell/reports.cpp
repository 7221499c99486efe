// The "Отчеты" button: the report library's window over the files as they are now.
#include <QPushButton>

#include "drovik/main_window.h"
#include "drovik/monitor/modem_page.h"
#include "drovik/monitor/provider_identity.h"

void MainWindow::open_reports()
{
    // The window reads the files itself: the card readings and settings of this run go first.
    files_.write_all_records();
    // The window matches names to slots by position: without the whole phonebook, the list the
    // slots were last kept in step with.
    std::vector<QString> entries = svc_.dialup.phonebook_entries();
    if (!svc_.dialup.phonebook_known())
        entries = modem_page_->shown_entries();
    const auto names = names_table(entries, "-");
    const auto card = [this](int n) {
        const std::string_view text = datastore::card_description(data_->adapters, n).bytes();
        return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
    };
    if (svc_.report_library.load()) {
        svc_.report_library.show_report_form(reinterpret_cast<std::intptr_t>(this), names.data(), card(1), card(2));
        const QString error = svc_.report_library.last_error();
        svc_.report_library.unload();
        if (error.isEmpty())
            return;
    }
    // Once per run: the program goes on without reports.
    if (!std::exchange(report_failure_told_, true)) {
        notices_.inform(tr("Ошибка библиотеки отчетов: %1").arg(svc_.report_library.last_error()),
                        platform::MessageIcon::Error);
    }
}
