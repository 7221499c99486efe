// The report window: its controls, the provider and card listings and the date range.
#include "report_form.h"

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
    const QString text = description.isEmpty() ? QStringLiteral("Сетевая карта не определена") : description;
    radio->setText(text);
    radio->setAccessibleName(QStringLiteral("Карта №%1: ").arg(card) + text);
    radio->setEnabled(!description.isEmpty());
}

} // namespace

TForm1::TForm1(QWidget *owner, ReportInputs inputs, platform::Dialogs &dialogs, platform::Clock &clock,
               FileOpener open_file)
    : QDialog(owner), inputs_(std::move(inputs)), dialogs_(dialogs), clock_(clock), open_file_(std::move(open_file)),
      data_(datastore::make_data_set())
{
    setObjectName(QStringLiteral("TForm1"));
    setWindowTitle(QStringLiteral("Статистика, отчеты"));
    setModal(true);
    resize(kWidth, kHeight);
    build();
    // The size its texts need, when the designed one is smaller.
    layout()->activate();
    const QScreen *screen = owner != nullptr ? owner->screen() : QWidget::screen();
    if (screen != nullptr && platform::can_place_windows())
        move(screen->availableGeometry().center() - rect().center());
}

TForm1::~TForm1() = default;

void TForm1::build()
{
    // Made in the order Tab visits them, as they are read: the panel, the listing (or the chart
    // in its place), the buttons under it.
    QWidget *panel = build_panel();
    LV = named(new QTableWidget(0, 7, this), "LV");
    LV->setAccessibleName(QStringLiteral("Таблица отчета"));
    LV->setShowGrid(true);
    LV->setSelectionBehavior(QAbstractItemView::SelectRows);
    LV->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LV->verticalHeader()->hide();
    LV->verticalHeader()->setDefaultSectionSize(LV->fontMetrics().height() + 6);
    LV->setWordWrap(false);
    platform::keys_as_a_list(LV);
    for (int c = 0; c < 7; ++c)
        LV->setColumnWidth(c, kColumnWidths[c]);
    build_chart();

    suiButton3 = named(new QPushButton(QStringLiteral("Сохранить данный отчет"), this), "suiButton3");
    suiButton1 = named(new QPushButton(QStringLiteral("Сохранённые отчеты"), this), "suiButton1");
    csv_button = named(new QPushButton(QStringLiteral("Сохранить как CSV"), this), "csv_button");
    build_chart_toggle();

    auto *column = new QVBoxLayout(this);
    column->addWidget(panel);
    // The table or the chart, whichever is shown, takes the room the window gains.
    column->addWidget(LV, 1);
    column->addWidget(chart_view, 1);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {suiButton3, suiButton1, csv_button, chart_toggle})
        buttons->addWidget(b);
    buttons->addStretch();
    column->addLayout(buttons);

    connect(panel_button, &QToolButton::clicked, this, [this] { collapsed_ ? Panel1Pop() : Panel1Push(); });
    // The arrow keys list as a click does; a click on the current name lists it again (after a card).
    connect(Prov_spis, &QListWidget::currentRowChanged, this, &TForm1::Prov_spisClick);
    connect(Prov_spis, &QListWidget::itemClicked, this, [this] {
        if (report_kind_ != 1 || report_provider_ != Prov_spis->currentRow() + 1)
            Prov_spisClick();
    });
    connect(Radio1, &QRadioButton::clicked, this, &TForm1::Radio1Click);
    connect(Radio2, &QRadioButton::clicked, this, &TForm1::Radio2Click);
    connect(DTP11, &QDateEdit::dateChanged, this, &TForm1::DTP11Change);
    connect(DTP21, &QDateEdit::dateChanged, this, &TForm1::DTP11Change);
    connect(suiButton2, &QPushButton::clicked, this, &TForm1::suiButton2Click);
    connect(suiButton4, &QPushButton::clicked, this, &TForm1::suiButton4Click);
    connect(suiButton3, &QPushButton::clicked, this, &TForm1::suiButton3Click);
    connect(suiButton1, &QPushButton::clicked, this, &TForm1::suiButton1Click);
    connect(csv_button, &QPushButton::clicked, this, &TForm1::save_csv);
}

QWidget *TForm1::build_panel()
{
    Panel1 = named(new QFrame(this), "Panel1");
    Panel1->setFrameShape(QFrame::StyledPanel);
    Panel1->setAutoFillBackground(true);
    panel_caption = label(Panel1, "panel_caption", QStringLiteral("Настройка отображения данных"));
    // A long name takes more lines, not more width.
    panel_caption->setWordWrap(true);
    panel_button = named(new QToolButton(Panel1), "panel_button");
    panel_body = named(new QWidget(Panel1), "panel_body");
    auto *caption_bar = new QHBoxLayout;
    caption_bar->addWidget(panel_caption, 1);
    caption_bar->addWidget(panel_button, 0, Qt::AlignTop);
    auto *panel = new QVBoxLayout(Panel1);
    // Folded, the panel is little more than its caption.
    const int margin = std::max(0, panel->spacing());
    panel->setContentsMargins(margin, margin / 2, margin, margin);
    panel->addLayout(caption_bar);
    panel->addWidget(panel_body);

    auto *prompt = label(panel_body, "Label2", QStringLiteral("Выбирите провайдера или сетевую карту"));
    Prov_spis = named(new QListWidget(panel_body), "Prov_spis");
    Prov_spis->setAccessibleName(QStringLiteral("Провайдеры"));
    platform::keys_as_a_list(Prov_spis);
    // Three columns of names, filled column by column, all nine in view.
    Prov_spis->setFlow(QListView::TopToBottom);
    Prov_spis->setWrapping(true);
    Prov_spis->setResizeMode(QListView::Adjust);
    Prov_spis->setUniformItemSizes(true);
    // A scroll bar would take the third row's room.
    Prov_spis->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    for (int i = 1; i <= 9; ++i)
        Prov_spis->addItem(QString::number(i));
    fit_names();
    Radio1 = named(new QRadioButton(panel_body), "Radio1");
    Radio2 = named(new QRadioButton(panel_body), "Radio2");
    show_card(Radio1, 1, {});
    show_card(Radio2, 2, {});
    auto *range_label = label(panel_body, "Label19", QStringLiteral("Диапазон даты отображения"));
    DTP11 = date_picker(panel_body, "DTP11");
    auto *first_label = label_for(DTP11, "Label20", QStringLiteral("Начало"));
    DTP21 = date_picker(panel_body, "DTP21");
    auto *last_label = label_for(DTP21, "Label21", QStringLiteral("Окончание"));
    suiButton2 = named(new QPushButton(QStringLiteral("Показать всё"), panel_body), "suiButton2");
    suiButton4 = named(new QPushButton(QStringLiteral("Прошлый месяц"), panel_body), "suiButton4");

    // A card's description may be long: the cards have lines of their own under the names.
    auto *body = new QVBoxLayout(panel_body);
    body->setContentsMargins(0, 0, 0, 0);
    body->addWidget(prompt);
    body->addWidget(Prov_spis);
    body->addWidget(Radio1);
    body->addWidget(Radio2);
    body->addWidget(range_label);
    auto *range = new QHBoxLayout;
    for (QWidget *w : std::initializer_list<QWidget *>{first_label, DTP11, last_label, DTP21})
        range->addWidget(w);
    range->addStretch();
    range->addWidget(suiButton2);
    range->addWidget(suiButton4);
    body->addLayout(range);
    return Panel1;
}

void TForm1::FormCreate()
{
    const auto told = [this](const std::optional<datastore::FileError> &error) {
        if (!error)
            return false;
        dialogs_.message(QStringLiteral("Не удалось прочитать файл ") + error->text(), platform::MessageIcon::Error,
                         platform::MessageButtons::Ok);
        return true;
    };
    // In this order; reading stops at the first file that fails, the rest stays empty. A save
    // that a kill cut short is finished first, so the three files agree.
    if (told(datastore::finish_interrupted_commit()) || told(datastore::load_record_strict(data_->calls)) || told(datastore::load_record_strict(data_->providers)))
        return;
    told(datastore::load_record_strict(data_->adapters));
}

QDate TForm1::today() const
{
    const datastore::CivilDate d = datastore::decode_date(clock_.now());
    return QDate(d.year, d.month, d.day);
}

void TForm1::FormShow()
{
    const QDate today = this->today();
    set_range(QDate(today.year(), today.month(), 1), today);
    Panel1Push();
    show_listing(Listing{provider_captions(), {}, {}});
    draw_chart(ChartData{});
    Prov_spis->clear();
    show_card(Radio1, 1, inputs_.card1);
    show_card(Radio2, 2, inputs_.card2);
    for (const QString &name : inputs_.names) {
        if (name != QStringLiteral("-")) {
            Prov_spis->addItem(name);
            // A name wider than its column shows whole here.
            Prov_spis->item(Prov_spis->count() - 1)->setToolTip(name);
        }
    }
    fit_names();
}

void TForm1::fit_names()
{
    // Columns as wide as the widest name, within bounds: a phonebook name may have fifty
    // characters, and three columns of those would not fit a screen.
    const QFontMetrics metrics(Prov_spis->font());
    const int margins = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, Prov_spis) + 1);
    int widest = 0;
    for (int i = 0; i < Prov_spis->count(); ++i)
        widest = std::max(widest, metrics.horizontalAdvance(Prov_spis->item(i)->text()) + margins);
    const QSize cell(std::clamp(widest + metrics.averageCharWidth(), 12 * metrics.averageCharWidth(),
                                30 * metrics.averageCharWidth()),
                     metrics.height() + 4);
    Prov_spis->setGridSize(cell);
    // Three rows of three columns in view; a column wraps one pixel before the view's height.
    const int frame = 2 * Prov_spis->frameWidth();
    Prov_spis->setMinimumSize(3 * cell.width() + frame, 3 * cell.height() + frame + 1);
    Prov_spis->setMaximumHeight(Prov_spis->minimumHeight());
}

void TForm1::set_range(QDate first, QDate last)
{
    // The buttons list again themselves: no second listing from the pickers' change signals.
    const QSignalBlocker quiet_first(DTP11);
    const QSignalBlocker quiet_last(DTP21);
    DTP11->setDate(first);
    DTP21->setDate(last);
}

Range TForm1::range() const
{
    return day_range(DTP11->date(), DTP21->date());
}

// Folding only makes room: the range stays as listed, or a report saved next would name dates
// its rows do not come from. The window opens on this month (FormShow).
void TForm1::Panel1Push()
{
    collapsed_ = true;
    panel_body->hide();
    panel_button->setArrowType(Qt::DownArrow);
    refit_panel();
}

void TForm1::Panel1Pop()
{
    collapsed_ = false;
    panel_body->show();
    panel_button->setArrowType(Qt::UpArrow);
    refit_panel();
}

void TForm1::refit_panel()
{
    // The button shows only an arrow, which says nothing to a screen reader.
    panel_button->setAccessibleName(collapsed_ ? QStringLiteral("Развернуть настройку отображения данных")
                                               : QStringLiteral("Свернуть настройку отображения данных"));
    // At once, not at the event loop's next pass, and also while the window is not shown: the
    // panel takes its new height, which its own layout then hands to the window's.
    Panel1->layout()->invalidate();
    Panel1->layout()->activate();
    layout()->activate();
}

void TForm1::show_listing(Listing listing)
{
    listing_ = std::move(listing);
    LV->setHorizontalHeaderLabels(QStringList(listing_.captions.begin(), listing_.captions.end()));
    LV->clearContents();
    LV->setRowCount(static_cast<int>(listing_.rows.size()));
    for (int r = 0; r < LV->rowCount(); ++r) {
        for (int c = 0; c < 7; ++c)
            LV->setItem(r, c, new QTableWidgetItem(listing_.rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]));
    }
    // The designed widths at least; wider where this font needs it, or a number or a column's
    // caption would be cut.
    const QFontMetrics metrics(LV->font());
    std::array<int, 7> widths{};
    for (const Listing::Row &row : listing_.rows) {
        for (std::size_t c = 0; c < row.size(); ++c)
            widths[c] = std::max(widths[c], metrics.horizontalAdvance(row[c]) + 12);
    }
    for (std::size_t c = 0; c < widths.size(); ++c) {
        const int column = static_cast<int>(c);
        LV->setColumnWidth(column, std::max({kColumnWidths[c], widths[c], LV->horizontalHeader()->sectionSizeHint(column)}));
    }
    // The closing rows in view.
    LV->scrollToBottom();
}

void TForm1::list_provider()
{
    const int p = report_provider_;
    const QString name = datastore::provider_texts(data_->providers, p).name.text();
    panel_caption->setText(QString(QStringLiteral("Настройка отображения данных <<") + name).left(81) +
                           QStringLiteral(">>"));
    show_listing(provider_listing(data_->providers, data_->calls, p, range(), listed_cost_total_));
    draw_chart(provider_chart(data_->providers, data_->calls, p, range()));
}

void TForm1::Prov_spisClick()
{
    // A click beside the names selects nothing and changes nothing.
    const int row = Prov_spis->currentRow();
    if (row < 0 || row >= datastore::kSlots || Prov_spis->currentItem() == nullptr ||
        !Prov_spis->currentItem()->isSelected())
        return;
    report_kind_ = 1;
    report_provider_ = row + 1;
    list_provider();
}

int TForm1::ticked_card() const
{
    return Radio1->isChecked() ? 1 : Radio2->isChecked() ? 2 : 0;
}

void TForm1::CB2()
{
    const int n = ticked_card();
    if (n == 0)
        return;
    const QRadioButton *radio = n == 1 ? Radio1 : Radio2;
    panel_caption->setText(QStringLiteral("Настройка отображения данных <<") + radio->text() + QStringLiteral(">>"));
    show_listing(card_listing(data_->adapters, n, range()));
    draw_chart(card_chart(data_->adapters, n, range()));
}

void TForm1::Radio1Click()
{
    report_kind_ = 2;
    CB2();
}

void TForm1::Radio2Click()
{
    report_kind_ = 2;
    CB2();
}

void TForm1::relist()
{
    if (report_kind_ == 1)
        list_provider();
    else if (report_kind_ == 2)
        CB2();
}

void TForm1::DTP11Change()
{
    relist();
}

void TForm1::suiButton2Click()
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

void TForm1::suiButton4Click()
{
    if (report_kind_ == 0)
        return;
    const auto [first, last] = previous_month(today());
    set_range(first, last);
    relist();
}

} // namespace report
