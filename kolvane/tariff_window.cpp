// The editor window's controls, their design-time state and their events.
#include "tariff_window.h"

#include <algorithm>

#include <QButtonGroup>
#include <QCheckBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QVBoxLayout>

#include "platform/list_keys.h"
#include "platform/placement.h"

namespace kolvane {
namespace {

// Every time picker holds this date; only its time of day is shown and edited.
const QDate kPickerDate(2005, 3, 1);

template <class Widget> Widget *named(Widget *widget, const QString &name)
{
    widget->setObjectName(name);
    return widget;
}

QDateTimeEdit *time_picker(QWidget *parent, const QString &name, QTime time)
{
    auto *picker = named(new QDateTimeEdit(QDateTime(kPickerDate, time), parent), name);
    picker->setDisplayFormat(QStringLiteral("H:mm:ss"));
    return picker;
}

// A box as wide as `digits` digits in its own type: a line edit's own hint is twenty characters,
// more than a price needs.
QLineEdit *edit(QWidget *parent, const QString &name, const QString &text, int digits)
{
    auto *box = named(new QLineEdit(text, parent), name);
    QStyleOptionFrame option;
    option.initFrom(box);
    option.lineWidth = box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, box);
    const QMargins margins = box->textMargins();
    // Qt keeps two more pixels of room each side of the text.
    const QSize room(box->fontMetrics().horizontalAdvance(QString(digits, u'0')) + margins.left() + margins.right() + 4,
                     box->sizeHint().height());
    box->setFixedWidth(box->style()->sizeFromContents(QStyle::CT_LineEdit, &option, room, box).width());
    return box;
}

// Not a default: a dialog's buttons would otherwise take Enter in any field, the first of them
// ("Добавить") as the window's default.
QPushButton *button(QWidget *parent, const QString &name, const QString &text)
{
    auto *b = named(new QPushButton(text, parent), name);
    b->setAutoDefault(false);
    return b;
}

// Radio buttons that exclude only one another: on their own, they would take every radio button
// below their parent, nested groups included, for one group.
void exclusive(QWidget *parent, std::initializer_list<QRadioButton *> buttons)
{
    auto *group = new QButtonGroup(parent);
    for (QRadioButton *b : buttons)
        group->addButton(b);
}

QLabel *label(QWidget *parent, const QString &text, const QString &name = {})
{
    auto *l = new QLabel(text, parent);
    if (!name.isEmpty())
        l->setObjectName(name);
    return l;
}

// A field's own label: a screen reader names the field by it (without one, Qt gives the field the
// title of its group box), and a mnemonic in the label's text moves the focus there.
QLabel *label_for(QWidget *field, const QString &text, const QString &name = {})
{
    QLabel *l = label(field->parentWidget(), text, name);
    l->setBuddy(field);
    return l;
}

// How far a radio button's text stands from its left edge: what belongs to a choice lines up
// under its text.
int radio_text_indent(const QWidget *w)
{
    return w->style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, w) +
        w->style()->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, w);
}

// Widgets side by side from the left, the rest of the row empty.
QHBoxLayout *side_by_side(std::initializer_list<QWidget *> widgets)
{
    auto *row = new QHBoxLayout;
    for (QWidget *w : widgets)
        row->addWidget(w);
    row->addStretch();
    return row;
}

} // namespace

TariffWindow::TariffWindow(QWidget *owner, int provider, platform::Dialogs &dialogs)
    : QDialog(owner), provider_(provider), dialogs_(dialogs), data_(datastore::make_data_set())
{
    setObjectName(QStringLiteral("TForm1"));
    setModal(true);
    // The system menu only: no buttons close it, its title bar does.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    auto *contents = new QWidget(this);
    auto *grid = new QGridLayout(contents);
    // The contents keep the size they ask for: nothing in them gains from more room.
    grid->setSizeConstraint(QLayout::SetFixedSize);
    grid->addWidget(build_time_group(), 0, 0);
    grid->addWidget(build_holiday_group(), 0, 1);
    grid->addWidget(build_traffic_group(), 1, 0);
    grid->addWidget(save_button_, 1, 1, Qt::AlignVCenter);
    grid->addWidget(build_balance_group(), 2, 0, 1, 2);
    connect_handlers();
    grid->activate();
    const QScreen *screen = owner != nullptr ? owner->screen() : QWidget::screen();
    fit_on_screen(contents, screen != nullptr ? screen->availableGeometry() : QRect());
    if (screen != nullptr && platform::can_place_windows())
        move(screen->availableGeometry().center() - rect().center());
}

void TariffWindow::fit_on_screen(QWidget *contents, const QRect &available)
{
    // At a large type on a small screen (1.5 times the type on 1366x768 asks for nearly 1000
    // pixels of height) the contents go into a scroll area and the window is cut to the screen;
    // the scroll area brings the control Tab goes to into view.
    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    // Tab goes to the controls; the scroll area follows them.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setWidget(contents);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);

    const QSize whole = contents->size();
    // The title bar is not there before the window is shown: it is reckoned as the style draws
    // one, or as a line and a half of the type, which the desktop's title bars grow with.
    const int title_bar =
        std::max(style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this), fontMetrics().height() * 3 / 2);
    const QSize room(available.width(), available.height() - title_bar);
    if (!available.isValid() || (whole.width() <= room.width() && whole.height() <= room.height())) {
        // Where it fits, the window is fixed at the size of its contents.
        setFixedSize(whole);
        return;
    }
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scroll);
    QSize size = whole;
    const bool taller = whole.height() > room.height();
    if (taller)
        size = QSize(whole.width() + bar, room.height());
    if (size.width() > room.width())
        size = QSize(room.width(), taller ? room.height() : std::min(whole.height() + bar, room.height()));
    setMaximumSize(whole + QSize(bar, bar));
    resize(size);
}

TariffWindow::~TariffWindow() = default;

QGroupBox *TariffWindow::build_time_group()
{
    auto *group = new QGroupBox(tr("Тарификация по времени"), this);
    auto *grid = new QGridLayout(group);
    grid->addWidget(label(group, tr("Начало")), 0, 1);
    grid->addWidget(label(group, tr("Конец")), 0, 2);
    grid->addWidget(label(group, tr("Стоимость часа")), 0, 3);
    // The column captions stand over seven rows: each field says its column and its row, in the
    // words the save's messages use.
    auto row = [&](int n, int line) {
        const auto i = static_cast<std::size_t>(n - 1);
        const QString row_words = tr(", строка %1").arg(n);
        row_start_edits_[i] = time_picker(group, QStringLiteral("AH%1").arg(n), QTime(0, 0, 0));
        row_start_edits_[i]->setAccessibleName(tr("Начало") + row_words);
        row_end_edits_[i] = time_picker(group, QStringLiteral("AE%1").arg(n), QTime(23, 59, 59));
        row_end_edits_[i]->setAccessibleName(tr("Конец") + row_words);
        hour_price_edits_[i] = edit(group, QStringLiteral("pay%1").arg(n), QStringLiteral("1"), 9);
        hour_price_edits_[i]->setAccessibleName(tr("Стоимость часа") + row_words);
        grid->addWidget(row_start_edits_[i], line, 1);
        grid->addWidget(row_end_edits_[i], line, 2);
        grid->addWidget(hour_price_edits_[i], line, 3);
    };
    // Each row's box is made before its fields: Tab takes them in the order they are read.
    for (int n = 1; n <= 5; ++n) {
        if (n >= 2) {
            auto *box = named(new QCheckBox(group), QStringLiteral("CheckBox%1").arg(n + 4));
            box->setAccessibleName(tr("Использовать строку %1").arg(n));
            box->setEnabled(n == 2);
            row_in_use_checks_[static_cast<std::size_t>(n - 2)] = box;
            grid->addWidget(box, n, 0);
        }
        row(n, n);
        if (n >= 2)
            set_row_enabled(n, false);
    }
    grid->addWidget(label(group, tr("Тариф выходного дня")), 6, 0, 1, 4);
    saturday_check_ = named(new QCheckBox(tr("Суббота"), group), QStringLiteral("CheckBox10"));
    sunday_check_ = named(new QCheckBox(tr("Воскресенье"), group), QStringLiteral("CheckBox11"));
    grid->addLayout(side_by_side({saturday_check_, sunday_check_}), 7, 1, 1, 3);
    row(6, 8);
    row7_in_use_check_ = named(new QCheckBox(group), QStringLiteral("CheckBox13"));
    row7_in_use_check_->setAccessibleName(tr("Использовать строку 7"));
    row7_in_use_check_->setEnabled(false);
    grid->addWidget(row7_in_use_check_, 9, 0);
    row(7, 9);
    set_row_enabled(6, false);
    set_row_enabled(7, false);
    grid->setRowStretch(10, 1);
    return group;
}

QGroupBox *TariffWindow::build_holiday_group()
{
    auto *group = new QGroupBox(tr("Тарификация праздничного дня"), this);
    auto *grid = new QGridLayout(group);
    holiday_tariff_check_ =
        named(new QCheckBox(tr("Включить проверку"), group), QStringLiteral("suiCheckBox1"));
    grid->addWidget(holiday_tariff_check_, 0, 0, 1, 3);
    row_start_edits_[7] = time_picker(group, QStringLiteral("AH8"), QTime(0, 0, 0));
    row_end_edits_[7] = time_picker(group, QStringLiteral("AE8"), QTime(23, 59, 59));
    hour_price_edits_[7] = edit(group, QStringLiteral("pay8"), QStringLiteral("0"), 9);
    grid->addWidget(label_for(row_start_edits_[7], tr("Начало")), 1, 0);
    grid->addWidget(label_for(row_end_edits_[7], tr("Конец")), 1, 1);
    grid->addWidget(label_for(hour_price_edits_[7], tr("Стоимость часа")), 1, 2);
    grid->addWidget(row_start_edits_[7], 2, 0);
    grid->addWidget(row_end_edits_[7], 2, 1);
    grid->addWidget(hour_price_edits_[7], 2, 2);
    set_row_enabled(8, false);
    holiday_dates_list_ = named(new QListWidget(group), QStringLiteral("HDList"));
    holiday_dates_list_->setAccessibleName(tr("Праздничные дни"));
    platform::keys_as_a_list(holiday_dates_list_);
    // Three columns of dates, filled column by column, in text order; all nine in view.
    holiday_dates_list_->setFlow(QListView::TopToBottom);
    holiday_dates_list_->setWrapping(true);
    holiday_dates_list_->setResizeMode(QListView::Adjust);
    const QFontMetrics metrics(holiday_dates_list_->font());
    const QSize cell(metrics.horizontalAdvance(QStringLiteral("00.00.0000")) + 2 * metrics.averageCharWidth(),
                     metrics.height() + 4);
    holiday_dates_list_->setGridSize(cell);
    // A column wraps one pixel before the view's height.
    const int frame = 2 * holiday_dates_list_->frameWidth();
    holiday_dates_list_->setMinimumSize(3 * cell.width() + frame, 3 * cell.height() + frame + 1);
    holiday_dates_list_->setTextElideMode(Qt::ElideNone);
    holiday_dates_list_->setSortingEnabled(true);
    grid->addWidget(holiday_dates_list_, 3, 0, 1, 3);
    holiday_date_edit_ = named(new QDateEdit(QDate::currentDate(), group), QStringLiteral("HDDate"));
    QLabel *date_label = label_for(holiday_date_edit_, tr("Выберете дату:"));
    holiday_date_edit_->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    holiday_date_edit_->setCalendarPopup(true);
    grid->addLayout(side_by_side({date_label, holiday_date_edit_}), 4, 0, 1, 3);
    add_holiday_button_ = button(group, QStringLiteral("suiButton3"), tr("Добавить"));
    remove_holiday_button_ = button(group, QStringLiteral("suiButton4"), tr("Удалить"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(add_holiday_button_);
    buttons->addWidget(remove_holiday_button_);
    grid->addLayout(buttons, 5, 0, 1, 3);
    grid->setRowStretch(3, 1);
    enable_holiday_list(false);
    return group;
}

QGroupBox *TariffWindow::build_traffic_group()
{
    auto *group = new QGroupBox(tr("Плата за принятое/отправленное"), this);
    auto *form = new QFormLayout(group);
    received_mb_price_edit_ = edit(group, QStringLiteral("Edit8"), QStringLiteral("0"), 9);
    form->addRow(label_for(received_mb_price_edit_, tr("Стоимость 1 Мб принятого")),
                 received_mb_price_edit_);
    sent_mb_price_edit_ = edit(group, QStringLiteral("Edit9"), QStringLiteral("0"), 9);
    form->addRow(label_for(sent_mb_price_edit_, tr("Стоимость 1 Мб отправленого")), sent_mb_price_edit_);

    save_button_ = button(this, QStringLiteral("suiButton1"), tr("Сохранить изменения"));
    save_button_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return group;
}

QGroupBox *TariffWindow::build_balance_group()
{
    auto *group = new QGroupBox(tr("Лицевой счет"), this);
    auto *grid = new QGridLayout(group);
    // A balance is shown with all its digits.
    balance_edit_ = edit(group, QStringLiteral("Bank"), QStringLiteral("100"), 14);
    grid->addWidget(
        label_for(balance_edit_, tr("Количество денег на счете, у.е."), QStringLiteral("Label30")), 0, 0);
    balance_edit_->setEnabled(false);
    grid->addWidget(balance_edit_, 1, 0);
    credit_check_ = named(new QCheckBox(tr("В кредит"), group), QStringLiteral("creditbox"));
    grid->addWidget(credit_check_, 2, 0);
    change_balance_button_ = button(group, QStringLiteral("suiButton2"), tr("Изменить"));
    grid->addWidget(change_balance_button_, 3, 0);

    const int indent = radio_text_indent(group);
    new_card_choice_ = named(new QRadioButton(tr("Новая карточка"), group), QStringLiteral("RB1"));
    new_card_choice_->setChecked(true);
    grid->addWidget(new_card_choice_, 0, 1, 1, 2);
    card_units_edit_ = edit(group, QStringLiteral("Edit3"), QStringLiteral("5"), 6);
    card_units_label_ =
        label_for(card_units_edit_, tr("Количество часов или у.е."), QStringLiteral("Label25"));
    card_units_label_->setIndent(indent);
    grid->addWidget(card_units_label_, 1, 1);
    grid->addWidget(card_units_edit_, 1, 2);
    card_unit_price_edit_ = edit(group, QStringLiteral("Edit4"), QStringLiteral("20"), 6);
    card_unit_price_label_ =
        label_for(card_unit_price_edit_, tr("Стоимость часа или у.е."), QStringLiteral("Label26"));
    card_unit_price_label_->setIndent(indent);
    grid->addWidget(card_unit_price_label_, 2, 1);
    grid->addWidget(card_unit_price_edit_, 2, 2);
    top_up_choice_ = named(new QRadioButton(tr("Пополнение счета"), group), QStringLiteral("RB2"));
    grid->addWidget(top_up_choice_, 3, 1);
    // The choice beside these fields is their only caption; a field's name must not be the same
    // as its choice's, or the two are heard as one.
    top_up_amount_edit_ = edit(group, QStringLiteral("Edit5"), QStringLiteral("5"), 6);
    top_up_amount_edit_->setAccessibleName(tr("Сумма пополнения"));
    top_up_amount_edit_->setEnabled(false);
    grid->addWidget(top_up_amount_edit_, 3, 2);

    correction_choice_ = named(new QRadioButton(tr("Корректировка"), group), QStringLiteral("RB3"));
    grid->addWidget(correction_choice_, 0, 3);
    correction_way_group_ = named(new QGroupBox(group), QStringLiteral("GroupBox3"));
    // Untitled: a reader would give it the title of the box around it.
    correction_way_group_->setAccessibleName(tr("Способ корректировки"));
    correction_way_group_->setEnabled(false);
    grid->addWidget(correction_way_group_, 1, 3, 3, 1);
    // Each way of correcting on one line with its field, so the box is no taller than the new
    // card's and the top-up's lines beside it.
    auto *correction = new QGridLayout(correction_way_group_);
    correction->setContentsMargins(indent / 2, indent / 2, indent / 2, indent / 2);
    exact_balance_choice_ =
        named(new QRadioButton(tr("Точная сумма счета"), correction_way_group_), QStringLiteral("RB11"));
    exact_balance_choice_->setChecked(true);
    correction->addWidget(exact_balance_choice_, 0, 0);
    exact_balance_edit_ = edit(correction_way_group_, QStringLiteral("Edit6"), QStringLiteral("0"), 9);
    exact_balance_edit_->setAccessibleName(tr("Новая сумма на счете"));
    exact_balance_edit_->setEnabled(false);
    correction->addWidget(exact_balance_edit_, 0, 1);
    time_left_choice_ =
        named(new QRadioButton(tr("Остаток времени"), correction_way_group_), QStringLiteral("RB12"));
    correction->addWidget(time_left_choice_, 1, 0);
    time_left_edit_ = time_picker(correction_way_group_, QStringLiteral("DTP1"), QTime(0, 10, 0));
    time_left_edit_->setAccessibleName(tr("Оставшееся время"));
    // Narrow: typed or turned with the arrow keys and the wheel.
    time_left_edit_->setButtonSymbols(QAbstractSpinBox::NoButtons);
    time_left_edit_->setEnabled(false);
    correction->addWidget(time_left_edit_, 1, 1, Qt::AlignLeft);
    time_left_price_edit_ = edit(correction_way_group_, QStringLiteral("Edit7"), QStringLiteral("0"), 6);
    QLabel *hour_price =
        label_for(time_left_price_edit_, tr("Стоимость одного часа"), QStringLiteral("Label32"));
    hour_price->setIndent(indent);
    correction->addWidget(hour_price, 2, 0);
    time_left_price_edit_->setEnabled(false);
    correction->addWidget(time_left_price_edit_, 2, 1, Qt::AlignLeft);
    exclusive(this, {new_card_choice_, top_up_choice_, correction_choice_});
    exclusive(this, {exact_balance_choice_, time_left_choice_});
    return group;
}

void TariffWindow::connect_handlers()
{
    // Edits by keyboard or mouse (typing, pasting, undoing); not the texts the window sets.
    for (QLineEdit *price : hour_price_edits_)
        connect(price, &QLineEdit::textEdited, this, &TariffWindow::on_price_changed);
    connect(received_mb_price_edit_, &QLineEdit::textEdited, this, &TariffWindow::on_price_changed);
    connect(sent_mb_price_edit_, &QLineEdit::textEdited, this, &TariffWindow::on_price_changed);
    for (std::size_t i = 0; i < row_start_edits_.size(); ++i) {
        connect(row_start_edits_[i], &QDateTimeEdit::dateTimeChanged, this, &TariffWindow::on_row_time_changed);
        connect(row_end_edits_[i], &QDateTimeEdit::dateTimeChanged, this, &TariffWindow::on_row_time_changed);
    }
    connect(row_in_use_checks_[0], &QCheckBox::clicked, this, &TariffWindow::on_row2_in_use_clicked);
    connect(row_in_use_checks_[1], &QCheckBox::clicked, this, &TariffWindow::on_row3_in_use_clicked);
    connect(row_in_use_checks_[2], &QCheckBox::clicked, this, &TariffWindow::on_row4_in_use_clicked);
    connect(row_in_use_checks_[3], &QCheckBox::clicked, this, &TariffWindow::on_row5_in_use_clicked);
    connect(saturday_check_, &QCheckBox::clicked, this, &TariffWindow::on_weekend_days_clicked);
    connect(sunday_check_, &QCheckBox::clicked, this, &TariffWindow::on_weekend_days_clicked);
    connect(row7_in_use_check_, &QCheckBox::clicked, this, &TariffWindow::on_row7_in_use_clicked);
    connect(credit_check_, &QCheckBox::clicked, this, &TariffWindow::on_credit_clicked);
    connect(holiday_tariff_check_, &QCheckBox::clicked, this, &TariffWindow::on_holiday_tariff_clicked);
    connect(add_holiday_button_, &QPushButton::clicked, this, &TariffWindow::on_add_holiday_clicked);
    connect(remove_holiday_button_, &QPushButton::clicked, this, &TariffWindow::on_remove_holiday_clicked);
    connect(save_button_, &QPushButton::clicked, this, &TariffWindow::on_save_clicked);
    connect(new_card_choice_, &QRadioButton::clicked, this, &TariffWindow::on_new_card_clicked);
    connect(top_up_choice_, &QRadioButton::clicked, this, &TariffWindow::on_top_up_clicked);
    connect(correction_choice_, &QRadioButton::clicked, this, &TariffWindow::on_correction_clicked);
    connect(exact_balance_choice_, &QRadioButton::clicked, this, &TariffWindow::on_exact_balance_clicked);
    connect(time_left_choice_, &QRadioButton::clicked, this, &TariffWindow::on_time_left_clicked);
    connect(change_balance_button_, &QPushButton::clicked, this, &TariffWindow::on_change_balance_clicked);
}

void TariffWindow::keyPressEvent(QKeyEvent *event)
{
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) {
        QDialog::keyPressEvent(event);
        return;
    }
    // A button that is not a default leaves Enter to the window.
    if (auto *focused = qobject_cast<QPushButton *>(focusWidget()); focused != nullptr && focused->isEnabled())
        focused->click();
}

void TariffWindow::enable_holiday_list(bool on)
{
    holiday_dates_list_->setEnabled(on);
    holiday_date_edit_->setEnabled(on);
    add_holiday_button_->setEnabled(on);
    remove_holiday_button_->setEnabled(on);
}

void TariffWindow::set_row_enabled(int n, bool on)
{
    const auto i = static_cast<std::size_t>(n - 1);
    row_start_edits_[i]->setEnabled(on);
    row_end_edits_[i]->setEnabled(on);
    hour_price_edits_[i]->setEnabled(on);
}

} // namespace kolvane
