// The report window: its controls, the provider and card listings and the date range.
#include "report_form.h"

#include <algorithm>

#include <QChartView>
#include <QDateEdit>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTableWidget>
#include <QToolButton>

#include "datastore/formats.h"

namespace report {
namespace {

constexpr int kWidth = 680;
constexpr int kHeight = 470;
constexpr int kPanelHeight = 153;
constexpr int kCollapsedTop = 48; // the list view's top while the panel is folded
constexpr int kListHeight = kHeight - kCollapsedTop - 44;
constexpr int kColumnWidths[] = {120, 120, 70, 70, 70, 100, 100};

template <class Widget>
Widget *named(Widget *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

QDateEdit *date_picker(QWidget *parent, const char *name, int x, int y)
{
    auto *picker = named(new QDateEdit(parent), name);
    picker->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    picker->setCalendarPopup(true);
    picker->setGeometry(x, y, 110, 22);
    return picker;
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
    setFixedSize(kWidth, kHeight);
    build();
    if (const QScreen *screen = owner != nullptr ? owner->screen() : QWidget::screen())
        move(screen->availableGeometry().center() - rect().center());
}

TForm1::~TForm1() = default;

void TForm1::build()
{
    LV = named(new QTableWidget(0, 7, this), "LV");
    LV->setGeometry(4, kCollapsedTop, kWidth - 8, kListHeight);
    LV->setShowGrid(true);
    LV->setSelectionBehavior(QAbstractItemView::SelectRows);
    LV->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LV->verticalHeader()->hide();
    LV->verticalHeader()->setDefaultSectionSize(20);
    LV->setWordWrap(false);
    for (int c = 0; c < 7; ++c)
        LV->setColumnWidth(c, kColumnWidths[c]);

    Panel1 = named(new QFrame(this), "Panel1");
    Panel1->setFrameShape(QFrame::StyledPanel);
    Panel1->setAutoFillBackground(true);
    Panel1->setGeometry(4, 4, kWidth - 8, kPanelHeight);
    panel_caption = new QLabel(QStringLiteral("Настройка отображения данных"), Panel1);
    panel_caption->setGeometry(6, 2, kWidth - 50, 20);
    panel_button = new QToolButton(Panel1);
    panel_button->setGeometry(kWidth - 34, 2, 22, 20);
    panel_body = new QWidget(Panel1);
    panel_body->setGeometry(0, 24, kWidth - 8, kPanelHeight - 24);

    auto *prompt = named(new QLabel(QStringLiteral("Выбирите провайдера или сетевую карту"), panel_body), "Label2");
    prompt->setGeometry(8, 2, 400, 18);
    Prov_spis = named(new QListWidget(panel_body), "Prov_spis");
    Prov_spis->setGeometry(8, 20, 366, 64);
    // Three columns of names, filled column by column.
    Prov_spis->setFlow(QListView::TopToBottom);
    Prov_spis->setWrapping(true);
    Prov_spis->setResizeMode(QListView::Adjust);
    Prov_spis->setGridSize(QSize(120, 19));
    Prov_spis->setUniformItemSizes(true);
    // A scroll bar would take the third row's room.
    Prov_spis->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    for (int i = 1; i <= 9; ++i)
        Prov_spis->addItem(QString::number(i));
    Radio1 = named(new QRadioButton(QStringLiteral("Сетевая карта не определена"), panel_body), "Radio1");
    Radio1->setGeometry(378, 24, kWidth - 392, 22);
    Radio2 = named(new QRadioButton(QStringLiteral("Сетевая карта не определена"), panel_body), "Radio2");
    Radio2->setGeometry(378, 52, kWidth - 392, 22);
    named(new QLabel(QStringLiteral("Диапазон даты отображения"), panel_body), "Label19")->setGeometry(8, 86, 190, 18);
    named(new QLabel(QStringLiteral("Начало"), panel_body), "Label20")->setGeometry(8, 108, 60, 18);
    DTP11 = date_picker(panel_body, "DTP11", 70, 104);
    named(new QLabel(QStringLiteral("Окончание"), panel_body), "Label21")->setGeometry(190, 108, 80, 18);
    DTP21 = date_picker(panel_body, "DTP21", 270, 104);
    suiButton2 = named(new QPushButton(QStringLiteral("Показать всё"), panel_body), "suiButton2");
    suiButton2->setGeometry(400, 94, 126, 30);
    suiButton4 = named(new QPushButton(QStringLiteral("Прошлый месяц"), panel_body), "suiButton4");
    suiButton4->setGeometry(532, 94, 130, 30);

    suiButton3 = named(new QPushButton(QStringLiteral("Сохранить данный отчет"), this), "suiButton3");
    suiButton3->setGeometry(4, kHeight - 38, 190, 32);
    suiButton1 = named(new QPushButton(QStringLiteral("Сохранённые отчеты"), this), "suiButton1");
    suiButton1->setGeometry(198, kHeight - 38, 170, 32);
    csv_button = named(new QPushButton(QStringLiteral("Сохранить как CSV"), this), "csv_button");
    csv_button->setGeometry(372, kHeight - 38, 150, 32);
    build_chart();
    chart_toggle->setGeometry(526, kHeight - 38, 150, 32);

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

void TForm1::FormCreate()
{
    const auto told = [this](const std::optional<datastore::FileError> &error) {
        if (!error)
            return false;
        dialogs_.message(QStringLiteral("Не удалось прочитать файл ") + error->text(), platform::MessageIcon::Error,
                         platform::MessageButtons::Ok);
        return true;
    };
    // In this order; reading stops at the first file that fails, the rest stays empty.
    if (told(datastore::load_record_strict(data_->calls)) || told(datastore::load_record_strict(data_->providers)))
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
    const auto card = [](QRadioButton *radio, const QString &text) {
        radio->setText(text.isEmpty() ? QStringLiteral("Сетевая карта не определена") : text);
        radio->setEnabled(!text.isEmpty());
    };
    card(Radio1, inputs_.card1);
    card(Radio2, inputs_.card2);
    for (const QString &name : inputs_.names) {
        if (name != QStringLiteral("-"))
            Prov_spis->addItem(name);
    }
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
    Panel1->setFixedHeight(24);
    panel_button->setArrowType(Qt::DownArrow);
    if (LV->y() != kCollapsedTop)
        LV->setGeometry(4, kCollapsedTop, LV->width(), LV->height() + kPanelHeight - 20);
    chart_view->setGeometry(LV->geometry());
}

void TForm1::Panel1Pop()
{
    collapsed_ = false;
    Panel1->setFixedHeight(kPanelHeight);
    panel_body->show();
    panel_button->setArrowType(Qt::UpArrow);
    LV->setGeometry(4, LV->y() + kPanelHeight - 20, LV->width(), LV->height() - (kPanelHeight - 20));
    chart_view->setGeometry(LV->geometry());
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
    // The designed widths at least; wider where this font needs it, or a number would be cut.
    const QFontMetrics metrics(LV->font());
    std::array<int, 7> widths{};
    for (const Listing::Row &row : listing_.rows) {
        for (std::size_t c = 0; c < row.size(); ++c)
            widths[c] = std::max(widths[c], metrics.horizontalAdvance(row[c]));
    }
    for (std::size_t c = 0; c < widths.size(); ++c)
        LV->setColumnWidth(static_cast<int>(c), std::max(kColumnWidths[c], widths[c] + 12));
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
