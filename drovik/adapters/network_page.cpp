// The "Сеть" page: a group for each card, the traffic prices and the refresh rate.
#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimeEdit>
#include <QTimer>

#include <utility>

#include "drovik/adapters/network_page.h"
#include "drovik/shell/eliding_group_box.h"
#include "drovik/shell/warning_picture.h"
#include "drovik/shell/widgets.h"

namespace {

// The objectName of each card's widgets, in the order build gives them to CardControls.
struct CardNames {
    const char *box, *ip, *in, *out, *speed, *saved, *picture, *every, *hours, *daily, *time, *at_exit, *clear;
};
// Row 0 is card 1 and row 1 is card 2; the two rows do not follow one pattern, so they are spelled
// out in full.
constexpr CardNames kCardNames[] = {
    {"GBox1", "IPadd1", "in1", "out1", "speed1", "Save1", "Image4", "RadioButton3", "ComboBox1", "RadioButton1",
     "DateTimeP1", "RadioButton2", "suiButton3"},
    {"GBox2", "IPadd2", "in2", "out2", "speed2", "save2", "Image7", "RadioButton6", "ComboBox2", "RadioButton4",
     "DateTimeP2", "RadioButton5", "suiButton9"},
};

// Places the widget one row high and `span` columns wide, and returns it so it can be stored in a
// member in one line.
template <class W>
W *add(QGridLayout *grid, W *widget, int row, int column, int span = 1)
{
    grid->addWidget(widget, row, column, 1, span);
    return widget;
}

} // namespace

NetworkPage::NetworkPage(datastore::DataSet &data, const platform::Services &services, Notices &notices,
                         QTimer &refresh, std::array<QTimer *, 2> card_timers, QWidget *parent)
    : QWidget(parent), data_(data), svc_(services), notices_(notices), card_refresh_(&refresh)
{
    // connect_handlers wires each card's timer, so the timers must be in cards_ between build and
    // connect_handlers.
    build();
    cards_[0].timer = card_timers[0];
    cards_[1].timer = card_timers[1];
    connect_handlers();
}

void NetworkPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // std::exchange clears the flag and returns its old value, so a tick skipped while hidden
    // causes exactly one refresh on showing.
    if (std::exchange(figures_stale_, false))
        refresh_cards();
}

void NetworkPage::refresh_figures()
{
    // Figures nobody sees are not read: the page reads them when it is shown again.
    if (isVisible())
        refresh_cards();
    else
        figures_stale_ = true;
}

// Row 0 holds the two card boxes side by side; row 1 holds the prices under card 1 and the refresh
// rate under card 2. Only row 0 stretches.
void NetworkPage::build()
{
    QWidget *page = this;
    use_small_type(page);
    auto *layout = new QGridLayout(page);
    layout->setContentsMargins(6, 4, 6, 4);
    for (int c = 0; c < 2; ++c) {
        const CardNames &n = kCardNames[c];
        CardControls &card = cards_[static_cast<std::size_t>(c)];
        card.box = named(new ElidingGroupBox(page), n.box);
        // A placeholder caption until adapter_startup or refresh_cards shows a real one.
        card.box->set_full_title(tr("Сетевая карта не определена"));
        // A long description must not widen the page.
        card.box->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        auto *grid = new QGridLayout(card.box);
        grid->setVerticalSpacing(1);
        grid->setContentsMargins(6, 2, 6, 2);
        card.ip = add(grid, named(new QLabel(tr("IP адрес:"), card.box), n.ip), 0, 0, 4);
        card.in = add(grid, named(new QLabel(tr("Байт получено/Стоимость:"), card.box), n.in), 1, 0, 4);
        card.out =
            add(grid, named(new QLabel(tr("Байт отправлено/Стоимость:"), card.box), n.out), 2, 0, 4);
        card.speed = add(grid, named(new QLabel(tr("Скорость, Мбит/сек:"), card.box), n.speed), 3, 0, 3);
        // The speed label spans only three columns, so the picture fits in column 3 of its row.
        card.off_picture = add(grid, named(new WarningPicture(16, card.box), n.picture), 3, 3);
        card.off_picture->setAccessibleName(tr("Слежение за сетью отключено"));
        // Both boxes hold the same fields: those without a label of their own say whose card.
        const QString card_number = tr(", карта %1").arg(c + 1);

        // Each choice on its own line, its value indented below: the box is half the page wide.
        card.every = add(grid, named(new QRadioButton(tr("Сохранять данные каждые"), card.box), n.every),
                         4, 0, 4);
        auto *hours_row = new QHBoxLayout;
        // The 22-pixel margin indents the value under its radio button.
        hours_row->setContentsMargins(22, 0, 0, 0);
        card.hours = named(new QComboBox(card.box), n.hours);
        // Each item's text is its number of hours, so item i stands for i + 1 hours.
        for (int h = 1; h <= 12; ++h)
            card.hours->addItem(QString::number(h));
        // A combo box is said by the label related to it, not by a name of its own.
        card.hours->setAccessibleDescription(tr("Сохранять данные каждые столько часов") + card_number);
        hours_row->addWidget(card.hours);
        hours_row->addWidget(label_for(card.hours, tr("часа(ов)"), card.box));
        hours_row->addStretch(1);
        grid->addLayout(hours_row, 5, 0, 1, 4);
        card.daily = add(
            grid, named(new QRadioButton(tr("Сохранять данные ежедневно в"), card.box), n.daily), 6, 0, 4);
        auto *time_row = new QHBoxLayout;
        time_row->setContentsMargins(22, 0, 0, 0);
        card.time = named(new QTimeEdit(card.box), n.time);
        card.time->setDisplayFormat(QStringLiteral("H:mm:ss"));
        card.time->setAccessibleName(tr("Время сохранения") + card_number);
        time_row->addWidget(card.time);
        time_row->addStretch(1);
        grid->addLayout(time_row, 7, 0, 1, 4);
        card.at_exit = add(
            grid, named(new QRadioButton(tr("Сохранять данные при выходе"), card.box), n.at_exit), 8, 0, 4);
        // Saving at exit is the checked choice until the stored mode is shown.
        card.at_exit->setChecked(true);
        card.clear = add(grid, named(new QPushButton(tr("Очистить статистику"), card.box), n.clear), 9, 0);
        card.saved = add(grid, named(new QLabel(tr("Сохранения информации не было"), card.box), n.saved),
                         10, 0, 4);
        grid->setColumnStretch(3, 1);
        // An empty row that stretches and keeps the fields at the top of the box.
        grid->setRowStretch(11, 1);
        layout->addWidget(card.box, 0, c);
        layout->setColumnStretch(c, 1);
    }

    // Both cards share one set of price boxes; the radio button above them chooses whose prices
    // are shown and edited.
    prices_group_ = named(new QGroupBox(tr("Стоимость трафика"), page), "PDJXPGroupBox4");
    auto *prices = new QGridLayout(prices_group_);
    prices->setVerticalSpacing(3);
    card1_prices_choice_ = add(prices, named(new QRadioButton(tr("Карта №1"), prices_group_), "RB7"), 0, 0);
    card2_prices_choice_ = add(prices, named(new QRadioButton(tr("Карта №2"), prices_group_), "RB8"), 0, 1);
    card1_prices_choice_->setChecked(true);
    // The boxes start at "0" until show_card_prices fills them.
    price_in_edit_ = add(prices, named(new QLineEdit(QStringLiteral("0"), prices_group_), "Edit1"), 1, 1);
    add(prices, label_for(price_in_edit_, tr("1 Мб входящего трафика"), prices_group_), 1, 0);
    price_out_edit_ = add(prices, named(new QLineEdit(QStringLiteral("0"), prices_group_), "Edit2"), 2, 1);
    add(prices, label_for(price_out_edit_, tr("1 Мб исходящего трафика"), prices_group_), 2, 0);
    // Spans both columns, so a message does not widen the price boxes' column.
    price_error_label_ = add(prices, named(new QLabel(prices_group_), "price_error"), 3, 0, 2);
    price_error_label_->setStyleSheet(QStringLiteral("color: #b00000;"));
    layout->addWidget(prices_group_, 1, 0);

    refresh_rate_group_ = named(new QGroupBox(tr("Скорость обновления"), page), "RadioGroup1");
    auto *rates = new QGridLayout(refresh_rate_group_);
    refresh_rates_ = named(new QButtonGroup(refresh_rate_group_), "refresh_rates");
    const QString items[] = {tr("1 секунда"), tr("1 минута"), tr("5 минут"),
                             tr("30 минут")};
    for (int i = 0; i < 4; ++i) {
        auto *item = new QRadioButton(items[i], refresh_rate_group_);
        refresh_rates_->addButton(item, i);
        // i % 2 picks the row and i / 2 picks the column: ids 0 and 1 stand in the first column,
        // and 2 and 3 in the second.
        rates->addWidget(item, i % 2, i / 2);
    }
    // The default that adapter_startup compares with the stored index.
    refresh_rates_->button(0)->setChecked(true);
    layout->addWidget(refresh_rate_group_, 1, 1, Qt::AlignTop);
    layout->setRowStretch(0, 1);
}

// Each table holds card 1's handler and then card 2's, so one loop wires both cards.
void NetworkPage::connect_handlers()
{
    using Handler = void (NetworkPage::*)();
    const Handler every[] = {&NetworkPage::on_card1_save_every_clicked, &NetworkPage::on_card2_save_every_clicked};
    const Handler daily[] = {&NetworkPage::on_card1_save_daily_clicked, &NetworkPage::on_card2_save_daily_clicked};
    const Handler at_exit[] = {&NetworkPage::on_card1_save_at_exit_clicked,
                               &NetworkPage::on_card2_save_at_exit_clicked};
    const Handler hours[] = {&NetworkPage::on_card1_hours_activated, &NetworkPage::on_card2_hours_activated};
    const Handler time[] = {&NetworkPage::on_card1_time_changed, &NetworkPage::on_card2_time_changed};
    const Handler clear[] = {&NetworkPage::on_card1_clear_clicked, &NetworkPage::on_card2_clear_clicked};
    const Handler timer[] = {&NetworkPage::save_card1_reading, &NetworkPage::save_card2_reading};
    for (std::size_t c = 0; c < 2; ++c) {
        const CardControls &card = cards_[c];
        connect(card.every, &QRadioButton::clicked, this, every[c]);
        connect(card.daily, &QRadioButton::clicked, this, daily[c]);
        connect(card.at_exit, &QRadioButton::clicked, this, at_exit[c]);
        // activated and userTimeChanged come only from the user, so setting the boxes from stored
        // data does not call these handlers.
        connect(card.hours, &QComboBox::activated, this, hours[c]);
        connect(card.time, &QTimeEdit::userTimeChanged, this, time[c]);
        connect(card.clear, &QPushButton::clicked, this, clear[c]);
        connect(card.timer, &QTimer::timeout, this, timer[c]);
    }
    connect(card1_prices_choice_, &QRadioButton::clicked, this, &NetworkPage::on_card1_prices_clicked);
    connect(card2_prices_choice_, &QRadioButton::clicked, this, &NetworkPage::on_card2_prices_clicked);
    // textChanged also comes when show_card_prices calls setText. The shown value is then parsed
    // back into the card that the radio buttons choose, so that choice and the shown card must
    // agree.
    connect(price_in_edit_, &QLineEdit::textChanged, this, &NetworkPage::on_price_in_changed);
    connect(price_out_edit_, &QLineEdit::textChanged, this, &NetworkPage::on_price_out_changed);
    // idClicked comes only from a click, not from the setChecked in adapter_startup, which
    // therefore calls apply_refresh_rate itself.
    connect(refresh_rates_, &QButtonGroup::idClicked, this, &NetworkPage::apply_refresh_rate);
    // Goes through refresh_figures, so ticks while the page is hidden only mark the figures stale.
    connect(card_refresh_, &QTimer::timeout, this, &NetworkPage::refresh_figures);
}
