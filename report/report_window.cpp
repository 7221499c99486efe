// The report window: its controls, the provider and card listings and the date range.
#include "report_window.h"

#include <algorithm>

#include <QChartView>
#include <QDateEdit>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "datastore/formats.h"
#include "platform/list_keys.h"
#include "platform/placement.h"

namespace report {
namespace {

// The designed size, where the window starts.
constexpr int kWidth = 680;
constexpr int kHeight = 470;
constexpr int kColumnWidths[] = {120, 120, 70, 70, 70, 100, 100};

template <class Widget>
Widget *named(Widget *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

QDateEdit *date_picker(QWidget *parent, const char *name)
{
    auto *picker = named(new QDateEdit(parent), name);
    picker->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    picker->setCalendarPopup(true);
    return picker;
}

QLabel *label(QWidget *parent, const char *name, const QString &text)
{
    return named(new QLabel(text, parent), name);
}

// A field's own label: a screen reader names the field by it, and a mnemonic in the label's text
// moves the focus there.
QLabel *label_for(QWidget *field, const char *name, const QString &text)
{
    QLabel *l = label(field->parentWidget(), name, text);
    l->setBuddy(field);
    return l;
}

// A card's choice shows the card's description, the same for both cards while neither is known:
// its name also says which card it is.
void show_card(QRadioButton *radio, int card, const QString &description)
{
    const QString text =
        description.isEmpty() ? QCoreApplication::translate("ReportWindow", "Сетевая карта не определена") : description;
    radio->setText(text);
    radio->setAccessibleName(QCoreApplication::translate("ReportWindow", "Карта №%1: %2").arg(QString::number(card), text));
    radio->setEnabled(!description.isEmpty());
}

} // namespace

ReportWindow::ReportWindow(QWidget *owner, ReportInputs inputs, platform::Dialogs &dialogs, platform::Clock &clock,
                           FileOpener open_file)
    : QDialog(owner), inputs_(std::move(inputs)), dialogs_(dialogs), clock_(clock), open_file_(std::move(open_file)),
      data_(datastore::make_data_set())
{
    setObjectName(QStringLiteral("TForm1"));
    setWindowTitle(tr("Статистика, отчеты"));
    setModal(true);
    resize(kWidth, kHeight);
    build();
    // The size its texts need, when the designed one is smaller.
    layout()->activate();
    const QScreen *screen = owner != nullptr ? owner->screen() : QWidget::screen();
    if (screen != nullptr && platform::can_place_windows())
        move(screen->availableGeometry().center() - rect().center());
}

ReportWindow::~ReportWindow() = default;

void ReportWindow::build()
{
    // Made in the order Tab visits them, as they are read: the panel, the listing (or the chart
    // in its place), the buttons under it.
    QWidget *panel = build_panel();
    listing_table_ = named(new QTableWidget(0, 7, this), "LV");
    listing_table_->setAccessibleName(tr("Таблица отчета"));
    listing_table_->setShowGrid(true);
    listing_table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    listing_table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    listing_table_->verticalHeader()->hide();
    listing_table_->verticalHeader()->setDefaultSectionSize(listing_table_->fontMetrics().height() + 6);
    listing_table_->setWordWrap(false);
    platform::keys_as_a_list(listing_table_);
    for (int c = 0; c < 7; ++c)
        listing_table_->setColumnWidth(c, kColumnWidths[c]);
    build_chart();

    save_html_button_ = named(new QPushButton(tr("Сохранить данный отчет"), this), "suiButton3");
    saved_reports_button_ = named(new QPushButton(tr("Сохранённые отчеты"), this), "suiButton1");
    save_csv_button_ = named(new QPushButton(tr("Сохранить как CSV"), this), "csv_button");
    build_chart_toggle();

    auto *column = new QVBoxLayout(this);
    column->addWidget(panel);
    // The table or the chart, whichever is shown, takes the room the window gains.
    column->addWidget(listing_table_, 1);
    column->addWidget(chart_view_, 1);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {save_html_button_, saved_reports_button_, save_csv_button_, chart_toggle_button_})
        buttons->addWidget(b);
    buttons->addStretch();
    column->addLayout(buttons);

    connect(fold_button_, &QToolButton::clicked, this, [this] { collapsed_ ? unfold_panel() : fold_panel(); });
    // The arrow keys list as a click does; a click on the current name lists it again (after a card).
    connect(provider_list_, &QListWidget::currentRowChanged, this, &ReportWindow::on_provider_clicked);
    connect(provider_list_, &QListWidget::itemClicked, this, [this] {
        if (report_kind_ != 1 || report_provider_ != provider_list_->currentRow() + 1)
            on_provider_clicked();
    });
    connect(card1_choice_, &QRadioButton::clicked, this, &ReportWindow::on_card1_clicked);
    connect(card2_choice_, &QRadioButton::clicked, this, &ReportWindow::on_card2_clicked);
    connect(first_day_edit_, &QDateEdit::dateChanged, this, &ReportWindow::on_range_changed);
    connect(last_day_edit_, &QDateEdit::dateChanged, this, &ReportWindow::on_range_changed);
    connect(whole_history_button_, &QPushButton::clicked, this, &ReportWindow::on_whole_history_clicked);
    connect(last_month_button_, &QPushButton::clicked, this, &ReportWindow::on_last_month_clicked);
    connect(save_html_button_, &QPushButton::clicked, this, &ReportWindow::on_save_html_clicked);
    connect(saved_reports_button_, &QPushButton::clicked, this, &ReportWindow::on_saved_reports_clicked);
    connect(save_csv_button_, &QPushButton::clicked, this, &ReportWindow::save_csv);
}

QWidget *ReportWindow::build_panel()
{
    settings_panel_ = named(new QFrame(this), "Panel1");
    settings_panel_->setFrameShape(QFrame::StyledPanel);
    settings_panel_->setAutoFillBackground(true);
    panel_caption_label_ = label(settings_panel_, "panel_caption", tr("Настройка отображения данных"));
    // A long name takes more lines, not more width.
    panel_caption_label_->setWordWrap(true);
    fold_button_ = named(new QToolButton(settings_panel_), "panel_button");
    panel_body_ = named(new QWidget(settings_panel_), "panel_body");
    auto *caption_bar = new QHBoxLayout;
    caption_bar->addWidget(panel_caption_label_, 1);
    caption_bar->addWidget(fold_button_, 0, Qt::AlignTop);
    auto *panel = new QVBoxLayout(settings_panel_);
    // Folded, the panel is little more than its caption.
    const int margin = std::max(0, panel->spacing());
    panel->setContentsMargins(margin, margin / 2, margin, margin);
    panel->addLayout(caption_bar);
    panel->addWidget(panel_body_);

    auto *prompt = label(panel_body_, "Label2", tr("Выбирите провайдера или сетевую карту"));
    provider_list_ = named(new QListWidget(panel_body_), "Prov_spis");
    provider_list_->setAccessibleName(tr("Провайдеры"));
    platform::keys_as_a_list(provider_list_);
    // Three columns of names, filled column by column, all nine in view.
    provider_list_->setFlow(QListView::TopToBottom);
    provider_list_->setWrapping(true);
    provider_list_->setResizeMode(QListView::Adjust);
    provider_list_->setUniformItemSizes(true);
    // A scroll bar would take the third row's room.
    provider_list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    for (int i = 1; i <= 9; ++i)
        provider_list_->addItem(QString::number(i));
    fit_names();
    card1_choice_ = named(new QRadioButton(panel_body_), "Radio1");
    card2_choice_ = named(new QRadioButton(panel_body_), "Radio2");
    show_card(card1_choice_, 1, {});
    show_card(card2_choice_, 2, {});
    auto *range_label = label(panel_body_, "Label19", tr("Диапазон даты отображения"));
    first_day_edit_ = date_picker(panel_body_, "DTP11");
    auto *first_label = label_for(first_day_edit_, "Label20", tr("Начало"));
    last_day_edit_ = date_picker(panel_body_, "DTP21");
    auto *last_label = label_for(last_day_edit_, "Label21", tr("Окончание"));
    whole_history_button_ = named(new QPushButton(tr("Показать всё"), panel_body_), "suiButton2");
    last_month_button_ = named(new QPushButton(tr("Прошлый месяц"), panel_body_), "suiButton4");

    // A card's description may be long: the cards have lines of their own under the names.
    auto *body = new QVBoxLayout(panel_body_);
    body->setContentsMargins(0, 0, 0, 0);
    body->addWidget(prompt);
    body->addWidget(provider_list_);
    body->addWidget(card1_choice_);
    body->addWidget(card2_choice_);
    body->addWidget(range_label);
    auto *range = new QHBoxLayout;
    for (QWidget *w : std::initializer_list<QWidget *>{first_label, first_day_edit_, last_label, last_day_edit_})
        range->addWidget(w);
    range->addStretch();
    range->addWidget(whole_history_button_);
    range->addWidget(last_month_button_);
    body->addLayout(range);
    return settings_panel_;
}

void ReportWindow::read_files()
{
    const auto told = [this](const std::optional<datastore::FileError> &error) {
        if (!error)
            return false;
        dialogs_.message(tr("Не удалось прочитать файл %1").arg(error->text()), platform::MessageIcon::Error,
                         platform::MessageButtons::Ok);
        return true;
    };
    // In this order; reading stops at the first file that fails, the rest stays empty. A save
    // that a kill cut short is finished first, so the three files agree.
    if (told(datastore::finish_interrupted_commit()) || told(datastore::load_record_strict(data_->calls)) || told(datastore::load_record_strict(data_->providers)))
        return;
    told(datastore::load_record_strict(data_->adapters));
}

QDate ReportWindow::today() const
{
    const datastore::CivilDate d = datastore::decode_date(clock_.now());
    return QDate(d.year, d.month, d.day);
}

void ReportWindow::show_start_state()
{
    const QDate today = this->today();
    set_range(QDate(today.year(), today.month(), 1), today);
    fold_panel();
    show_listing(Listing{provider_captions(), {}, {}});
    draw_chart(ChartData{});
    provider_list_->clear();
    show_card(card1_choice_, 1, inputs_.card1);
    show_card(card2_choice_, 2, inputs_.card2);
    for (const QString &name : inputs_.names) {
        if (name != QStringLiteral("-")) {
            provider_list_->addItem(name);
            // A name wider than its column shows whole here.
            provider_list_->item(provider_list_->count() - 1)->setToolTip(name);
        }
    }
    fit_names();
}

void ReportWindow::fit_names()
{
    // Columns as wide as the widest name, within bounds: a phonebook name may have fifty
    // characters, and three columns of those would not fit a screen.
    const QFontMetrics metrics(provider_list_->font());
    const int margins = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, provider_list_) + 1);
    int widest = 0;
    for (int i = 0; i < provider_list_->count(); ++i)
        widest = std::max(widest, metrics.horizontalAdvance(provider_list_->item(i)->text()) + margins);
    const QSize cell(std::clamp(widest + metrics.averageCharWidth(), 12 * metrics.averageCharWidth(),
                                30 * metrics.averageCharWidth()),
                     metrics.height() + 4);
    provider_list_->setGridSize(cell);
    // Three rows of three columns in view; a column wraps one pixel before the view's height.
    const int frame = 2 * provider_list_->frameWidth();
    provider_list_->setMinimumSize(3 * cell.width() + frame, 3 * cell.height() + frame + 1);
    provider_list_->setMaximumHeight(provider_list_->minimumHeight());
}

void ReportWindow::set_range(QDate first, QDate last)
{
    // The buttons list again themselves: no second listing from the pickers' change signals.
    const QSignalBlocker quiet_first(first_day_edit_);
    const QSignalBlocker quiet_last(last_day_edit_);
    first_day_edit_->setDate(first);
    last_day_edit_->setDate(last);
}

Range ReportWindow::range() const
{
    return day_range(first_day_edit_->date(), last_day_edit_->date());
}

// Folding only makes room: the range stays as listed, or a report saved next would name dates
// its rows do not come from. The window opens on this month (show_start_state).
void ReportWindow::fold_panel()
{
    collapsed_ = true;
    panel_body_->hide();
    fold_button_->setArrowType(Qt::DownArrow);
    refit_panel();
}

void ReportWindow::unfold_panel()
{
    collapsed_ = false;
    panel_body_->show();
    fold_button_->setArrowType(Qt::UpArrow);
    refit_panel();
}

void ReportWindow::refit_panel()
{
    // The button shows only an arrow, which says nothing to a screen reader.
    fold_button_->setAccessibleName(collapsed_ ? tr("Развернуть настройку отображения данных")
                                               : tr("Свернуть настройку отображения данных"));
    // At once, not at the event loop's next pass, and also while the window is not shown: the
    // panel takes its new height, which its own layout then hands to the window's.
    settings_panel_->layout()->invalidate();
    settings_panel_->layout()->activate();
    layout()->activate();
}

void ReportWindow::show_listing(Listing listing)
{
    listing_ = std::move(listing);
    listing_table_->setHorizontalHeaderLabels(QStringList(listing_.captions.begin(), listing_.captions.end()));
    listing_table_->clearContents();
    listing_table_->setRowCount(static_cast<int>(listing_.rows.size()));
    for (int r = 0; r < listing_table_->rowCount(); ++r) {
        for (int c = 0; c < 7; ++c)
            listing_table_->setItem(
                r, c, new QTableWidgetItem(listing_.rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]));
    }
    // The designed widths at least; wider where this font needs it, or a number or a column's
    // caption would be cut.
    const QFontMetrics metrics(listing_table_->font());
    std::array<int, 7> widths{};
    for (const Listing::Row &row : listing_.rows) {
        for (std::size_t c = 0; c < row.size(); ++c)
            widths[c] = std::max(widths[c], metrics.horizontalAdvance(row[c]) + 12);
    }
    for (std::size_t c = 0; c < widths.size(); ++c) {
        const int column = static_cast<int>(c);
        listing_table_->setColumnWidth(
            column,
            std::max({kColumnWidths[c], widths[c], listing_table_->horizontalHeader()->sectionSizeHint(column)}));
    }
    // The closing rows in view.
    listing_table_->scrollToBottom();
}

void ReportWindow::list_provider()
{
    const int p = report_provider_;
    const QString name = datastore::provider_texts(data_->providers, p).name.text();
    panel_caption_label_->setText(QString(tr("Настройка отображения данных <<") + name).left(81) +
                           QStringLiteral(">>"));
    show_listing(provider_listing(data_->providers, data_->calls, p, range(), listed_cost_total_));
    draw_chart(provider_chart(data_->providers, data_->calls, p, range()));
}

void ReportWindow::on_provider_clicked()
{
    // A click beside the names selects nothing and changes nothing.
    const int row = provider_list_->currentRow();
    if (row < 0 || row >= datastore::kSlots || provider_list_->currentItem() == nullptr ||
        !provider_list_->currentItem()->isSelected())
        return;
    report_kind_ = 1;
    report_provider_ = row + 1;
    list_provider();
}

int ReportWindow::ticked_card() const
{
    return card1_choice_->isChecked() ? 1 : card2_choice_->isChecked() ? 2 : 0;
}

void ReportWindow::list_card()
{
    const int n = ticked_card();
    if (n == 0)
        return;
    const QRadioButton *radio = n == 1 ? card1_choice_ : card2_choice_;
    panel_caption_label_->setText(tr("Настройка отображения данных <<%1>>").arg(radio->text()));
    show_listing(card_listing(data_->adapters, n, range()));
    draw_chart(card_chart(data_->adapters, n, range()));
}

void ReportWindow::on_card1_clicked()
{
    report_kind_ = 2;
    list_card();
}

void ReportWindow::on_card2_clicked()
{
    report_kind_ = 2;
    list_card();
}

void ReportWindow::relist()
{
    if (report_kind_ == 1)
        list_provider();
    else if (report_kind_ == 2)
        list_card();
}

void ReportWindow::on_range_changed()
{
    relist();
}

void ReportWindow::on_whole_history_clicked()
{
    const QDate today = this->today();
    datastore::TDateTime first = 0;
    if (report_kind_ == 1)
        first = datastore::call_start(data_->calls, report_provider_, 1);
    else if (report_kind_ == 2 && ticked_card() != 0)
        first = datastore::reading_time(data_->adapters, ticked_card(), 1);
    else
        return;
    const datastore::CivilDate d = datastore::decode(first).date;
    set_range(QDate(d.year, d.month, d.day), today);
    relist();
}

void ReportWindow::on_last_month_clicked()
{
    if (report_kind_ == 0)
        return;
    const auto [first, last] = previous_month(today());
    set_range(first, last);
    relist();
}

} // namespace report
