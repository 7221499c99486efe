#pragma once

#include <functional>
#include <memory>

#include <QCoreApplication>
#include <QDialog>

#include "datastore/data_files.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "report/chart_data.h"
#include "report/listing.h"

class QDateEdit;
class QFrame;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QChartView;
class QTableWidget;
class QToolButton;

namespace report {

// What the program hands the report window: the phonebook's nine name slots (51 bytes each) and
// the two cards' descriptions, Windows-1251.
struct ReportInputs {
    std::array<QString, 9> names;
    QString card1;
    QString card2;
};

// Opens a saved report with the desktop's program for it; false when that cannot be started.
using FileOpener = std::function<bool(const QString &path)>;

// The report window: a provider's calls or a card's readings by date range, saved as HTML.
class ReportWindow : public QDialog {
    Q_DECLARE_TR_FUNCTIONS(ReportWindow)

public:
    // `clock` gives "today" for the default ranges and the saved reports' names.
    ReportWindow(QWidget *owner, ReportInputs inputs, platform::Dialogs &dialogs, platform::Clock &clock,
                 FileOpener open_file);
    ~ReportWindow() override;

    // Reads the three files; what cannot be read is told once and stays zero.
    void read_files();
    void show_start_state();
    void fold_panel();
    void unfold_panel();
    void on_provider_clicked();
    void on_card1_clicked();
    void on_card2_clicked();
    void on_range_changed();
    void on_whole_history_clicked();
    void on_last_month_clicked();
    void on_save_html_clicked();
    // The listing as the HTML report, written to `file`; false when any step failed.
    bool write_html_report(const QString &file) const;
    void on_saved_reports_clicked();
    // Beyond the HTML report: the listing as a spreadsheet file beside it.
    void save_csv();

    int report_kind() const { return report_kind_; }
    float listed_cost_total() const { return listed_cost_total_; }

private:
    QFrame *settings_panel_ = nullptr; // the collapsible panel over the listing
    QLabel *panel_caption_label_ = nullptr;      // its caption: what is listed
    QToolButton *fold_button_ = nullptr;  // folds and unfolds it
    QWidget *panel_body_ = nullptr;        // what folding hides: the choices below
    QListWidget *provider_list_ = nullptr; // the phonebook's provider names
    QRadioButton *card1_choice_ = nullptr;
    QRadioButton *card2_choice_ = nullptr;
    QDateEdit *first_day_edit_ = nullptr;
    QDateEdit *last_day_edit_ = nullptr;
    QPushButton *whole_history_button_ = nullptr;
    QPushButton *last_month_button_ = nullptr;
    QTableWidget *listing_table_ = nullptr;
    QPushButton *save_html_button_ = nullptr;
    QPushButton *saved_reports_button_ = nullptr;
    QPushButton *save_csv_button_ = nullptr;    // saves the listing as CSV
    // Beyond the table: the listing's figures as a chart, switched by a toggle.
    QPushButton *chart_toggle_button_ = nullptr;
    QChartView *chart_view_ = nullptr;

    QWidget *build_panel();
    // The panel folded or unfolded, and the listing moved to match.
    void refit_panel();
    // The names' columns to the names shown.
    void fit_names();
    void build();
    void list_provider();
    void list_card();
    void relist();
    void show_listing(Listing listing);
    void build_chart();
    // The toggle between the listing and the chart, last of the buttons under them.
    void build_chart_toggle();
    void draw_chart(const ChartData &data);
    void fit_chart_height();
    void set_range(QDate first, QDate last);
    Range range() const;
    int ticked_card() const;
    // The report's name: the provider's or the card's; empty before anything was listed.
    QString report_name() const;
    // Saves under "NAME отчет DATE" + suffix in the data folder and says how it went.
    void save_as(const QString &suffix, const std::function<bool(const QString &file)> &write);
    QDate today() const;

    ReportInputs inputs_;
    platform::Dialogs &dialogs_;
    platform::Clock &clock_;
    FileOpener open_file_;
    std::unique_ptr<datastore::DataSet> data_;
    Listing listing_;
    int report_kind_ = 0;
    int report_provider_ = 0;
    float listed_cost_total_ = 0;
    bool collapsed_ = false;
};

} // namespace report
