// The editor window's controls, their design-time state and their events.
#include "DllUnit1.h"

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

template <class Widget>
Widget *named(Widget *widget, const QString &name)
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

TForm1::TForm1(QWidget *owner, int provider, platform::Dialogs &dialogs)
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
    grid->addWidget(suiButton1, 1, 1, Qt::AlignVCenter);
    grid->addWidget(build_balance_group(), 2, 0, 1, 2);
    connect_handlers();
    grid->activate();
    const QScreen *screen = owner != nullptr ? owner->screen() : QWidget::screen();
    fit_on_screen(contents, screen != nullptr ? screen->availableGeometry() : QRect());
    if (screen != nullptr && platform::can_place_windows())
        move(screen->availableGeometry().center() - rect().center());
}

void TForm1::fit_on_screen(QWidget *contents, const QRect &available)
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

TForm1::~TForm1() = default;

QGroupBox *TForm1::build_time_group()
{
    auto *group = new QGroupBox(QStringLiteral("Тарификация по времени"), this);
    auto *grid = new QGridLayout(group);
    grid->addWidget(label(group, QStringLiteral("Начало")), 0, 1);
    grid->addWidget(label(group, QStringLiteral("Конец")), 0, 2);
    grid->addWidget(label(group, QStringLiteral("Стоимость часа")), 0, 3);
    // The column captions stand over seven rows: each field says its column and its row, in the
    // words the save's messages use.
    auto row = [&](int n, int line) {
        const auto i = static_cast<std::size_t>(n - 1);
        const QString row_words = QStringLiteral(", строка %1").arg(n);
        AH[i] = time_picker(group, QStringLiteral("AH%1").arg(n), QTime(0, 0, 0));
        AH[i]->setAccessibleName(QStringLiteral("Начало") + row_words);
        AE[i] = time_picker(group, QStringLiteral("AE%1").arg(n), QTime(23, 59, 59));
        AE[i]->setAccessibleName(QStringLiteral("Конец") + row_words);
        pay[i] = edit(group, QStringLiteral("pay%1").arg(n), QStringLiteral("1"), 9);
        pay[i]->setAccessibleName(QStringLiteral("Стоимость часа") + row_words);
        grid->addWidget(AH[i], line, 1);
        grid->addWidget(AE[i], line, 2);
        grid->addWidget(pay[i], line, 3);
    };
    // Each row's box is made before its fields: Tab takes them in the order they are read.
    for (int n = 1; n <= 5; ++n) {
        if (n >= 2) {
            auto *box = named(new QCheckBox(group), QStringLiteral("CheckBox%1").arg(n + 4));
            box->setAccessibleName(QStringLiteral("Использовать строку %1").arg(n));
            box->setEnabled(n == 2);
            row_boxes[static_cast<std::size_t>(n - 2)] = box;
            grid->addWidget(box, n, 0);
        }
        row(n, n);
        if (n >= 2)
            set_row_enabled(n, false);
    }
    grid->addWidget(label(group, QStringLiteral("Тариф выходного дня")), 6, 0, 1, 4);
    CheckBox10 = named(new QCheckBox(QStringLiteral("Суббота"), group), QStringLiteral("CheckBox10"));
    CheckBox11 = named(new QCheckBox(QStringLiteral("Воскресенье"), group), QStringLiteral("CheckBox11"));
    grid->addLayout(side_by_side({CheckBox10, CheckBox11}), 7, 1, 1, 3);
    row(6, 8);
    CheckBox13 = named(new QCheckBox(group), QStringLiteral("CheckBox13"));
    CheckBox13->setAccessibleName(QStringLiteral("Использовать строку 7"));
    CheckBox13->setEnabled(false);
    grid->addWidget(CheckBox13, 9, 0);
    row(7, 9);
    set_row_enabled(6, false);
    set_row_enabled(7, false);
    grid->setRowStretch(10, 1);
    return group;
}

QGroupBox *TForm1::build_holiday_group()
{
    auto *group = new QGroupBox(QStringLiteral("Тарификация праздничного дня"), this);
    auto *grid = new QGridLayout(group);
    suiCheckBox1 = named(new QCheckBox(QStringLiteral("Включить проверку"), group), QStringLiteral("suiCheckBox1"));
    grid->addWidget(suiCheckBox1, 0, 0, 1, 3);
    AH[7] = time_picker(group, QStringLiteral("AH8"), QTime(0, 0, 0));
    AE[7] = time_picker(group, QStringLiteral("AE8"), QTime(23, 59, 59));
    pay[7] = edit(group, QStringLiteral("pay8"), QStringLiteral("0"), 9);
    grid->addWidget(label_for(AH[7], QStringLiteral("Начало")), 1, 0);
    grid->addWidget(label_for(AE[7], QStringLiteral("Конец")), 1, 1);
    grid->addWidget(label_for(pay[7], QStringLiteral("Стоимость часа")), 1, 2);
    grid->addWidget(AH[7], 2, 0);
    grid->addWidget(AE[7], 2, 1);
    grid->addWidget(pay[7], 2, 2);
    set_row_enabled(8, false);
    HDList = named(new QListWidget(group), QStringLiteral("HDList"));
    HDList->setAccessibleName(QStringLiteral("Праздничные дни"));
    platform::keys_as_a_list(HDList);
    // Three columns of dates, filled column by column, in text order; all nine in view.
    HDList->setFlow(QListView::TopToBottom);
    HDList->setWrapping(true);
    HDList->setResizeMode(QListView::Adjust);
    const QFontMetrics metrics(HDList->font());
    const QSize cell(metrics.horizontalAdvance(QStringLiteral("00.00.0000")) + 2 * metrics.averageCharWidth(),
                     metrics.height() + 4);
    HDList->setGridSize(cell);
    // A column wraps one pixel before the view's height.
    const int frame = 2 * HDList->frameWidth();
    HDList->setMinimumSize(3 * cell.width() + frame, 3 * cell.height() + frame + 1);
    HDList->setTextElideMode(Qt::ElideNone);
    HDList->setSortingEnabled(true);
    grid->addWidget(HDList, 3, 0, 1, 3);
    HDDate = named(new QDateEdit(QDate::currentDate(), group), QStringLiteral("HDDate"));
    QLabel *date_label = label_for(HDDate, QStringLiteral("Выберете дату:"));
    HDDate->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    HDDate->setCalendarPopup(true);
    grid->addLayout(side_by_side({date_label, HDDate}), 4, 0, 1, 3);
    suiButton3 = button(group, QStringLiteral("suiButton3"), QStringLiteral("Добавить"));
    suiButton4 = button(group, QStringLiteral("suiButton4"), QStringLiteral("Удалить"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(suiButton3);
    buttons->addWidget(suiButton4);
    grid->addLayout(buttons, 5, 0, 1, 3);
    grid->setRowStretch(3, 1);
    enable_holiday_list(false);
    return group;
}

QGroupBox *TForm1::build_traffic_group()
{
    auto *group = new QGroupBox(QStringLiteral("Плата за принятое/отправленное"), this);
    auto *form = new QFormLayout(group);
    Edit8 = edit(group, QStringLiteral("Edit8"), QStringLiteral("0"), 9);
    form->addRow(label_for(Edit8, QStringLiteral("Стоимость 1 Мб принятого")), Edit8);
    Edit9 = edit(group, QStringLiteral("Edit9"), QStringLiteral("0"), 9);
    form->addRow(label_for(Edit9, QStringLiteral("Стоимость 1 Мб отправленого")), Edit9);

    suiButton1 = button(this, QStringLiteral("suiButton1"), QStringLiteral("Сохранить изменения"));
    suiButton1->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return group;
}

QGroupBox *TForm1::build_balance_group()
{
    auto *group = new QGroupBox(QStringLiteral("Лицевой счет"), this);
    auto *grid = new QGridLayout(group);
    // A balance is shown with all its digits.
    Bank = edit(group, QStringLiteral("Bank"), QStringLiteral("100"), 14);
    grid->addWidget(label_for(Bank, QStringLiteral("Количество денег на счете, у.е."), QStringLiteral("Label30")), 0, 0);
    Bank->setEnabled(false);
    grid->addWidget(Bank, 1, 0);
    creditbox = named(new QCheckBox(QStringLiteral("В кредит"), group), QStringLiteral("creditbox"));
    grid->addWidget(creditbox, 2, 0);
    suiButton2 = button(group, QStringLiteral("suiButton2"), QStringLiteral("Изменить"));
    grid->addWidget(suiButton2, 3, 0);

    const int indent = radio_text_indent(group);
    RB1 = named(new QRadioButton(QStringLiteral("Новая карточка"), group), QStringLiteral("RB1"));
    RB1->setChecked(true);
    grid->addWidget(RB1, 0, 1, 1, 2);
    Edit3 = edit(group, QStringLiteral("Edit3"), QStringLiteral("5"), 6);
    Label25 = label_for(Edit3, QStringLiteral("Количество часов или у.е."), QStringLiteral("Label25"));
    Label25->setIndent(indent);
    grid->addWidget(Label25, 1, 1);
    grid->addWidget(Edit3, 1, 2);
    Edit4 = edit(group, QStringLiteral("Edit4"), QStringLiteral("20"), 6);
    Label26 = label_for(Edit4, QStringLiteral("Стоимость часа или у.е."), QStringLiteral("Label26"));
    Label26->setIndent(indent);
    grid->addWidget(Label26, 2, 1);
    grid->addWidget(Edit4, 2, 2);
    RB2 = named(new QRadioButton(QStringLiteral("Пополнение счета"), group), QStringLiteral("RB2"));
    grid->addWidget(RB2, 3, 1);
    // The choice beside these fields is their only caption; a field's name must not be the same
    // as its choice's, or the two are heard as one.
    Edit5 = edit(group, QStringLiteral("Edit5"), QStringLiteral("5"), 6);
    Edit5->setAccessibleName(QStringLiteral("Сумма пополнения"));
    Edit5->setEnabled(false);
    grid->addWidget(Edit5, 3, 2);

    RB3 = named(new QRadioButton(QStringLiteral("Корректировка"), group), QStringLiteral("RB3"));
    grid->addWidget(RB3, 0, 3);
    GroupBox3 = named(new QGroupBox(group), QStringLiteral("GroupBox3"));
    // Untitled: a reader would give it the title of the box around it.
    GroupBox3->setAccessibleName(QStringLiteral("Способ корректировки"));
    GroupBox3->setEnabled(false);
    grid->addWidget(GroupBox3, 1, 3, 3, 1);
    // Each way of correcting on one line with its field, so the box is no taller than the new
    // card's and the top-up's lines beside it.
    auto *correction = new QGridLayout(GroupBox3);
    correction->setContentsMargins(indent / 2, indent / 2, indent / 2, indent / 2);
    RB11 = named(new QRadioButton(QStringLiteral("Точная сумма счета"), GroupBox3), QStringLiteral("RB11"));
    RB11->setChecked(true);
    correction->addWidget(RB11, 0, 0);
    Edit6 = edit(GroupBox3, QStringLiteral("Edit6"), QStringLiteral("0"), 9);
    Edit6->setAccessibleName(QStringLiteral("Новая сумма на счете"));
    Edit6->setEnabled(false);
    correction->addWidget(Edit6, 0, 1);
    RB12 = named(new QRadioButton(QStringLiteral("Остаток времени"), GroupBox3), QStringLiteral("RB12"));
    correction->addWidget(RB12, 1, 0);
    DTP1 = time_picker(GroupBox3, QStringLiteral("DTP1"), QTime(0, 10, 0));
    DTP1->setAccessibleName(QStringLiteral("Оставшееся время"));
    // Narrow: typed or turned with the arrow keys and the wheel.
    DTP1->setButtonSymbols(QAbstractSpinBox::NoButtons);
    DTP1->setEnabled(false);
    correction->addWidget(DTP1, 1, 1, Qt::AlignLeft);
    Edit7 = edit(GroupBox3, QStringLiteral("Edit7"), QStringLiteral("0"), 6);
    QLabel *hour_price = label_for(Edit7, QStringLiteral("Стоимость одного часа"), QStringLiteral("Label32"));
    hour_price->setIndent(indent);
    correction->addWidget(hour_price, 2, 0);
    Edit7->setEnabled(false);
    correction->addWidget(Edit7, 2, 1, Qt::AlignLeft);
    exclusive(this, {RB1, RB2, RB3});
    exclusive(this, {RB11, RB12});
    return group;
}

void TForm1::connect_handlers()
{
    // Edits by keyboard or mouse (typing, pasting, undoing); not the texts the window sets.
    for (QLineEdit *price : pay)
        connect(price, &QLineEdit::textEdited, this, &TForm1::pay1Change);
    connect(Edit8, &QLineEdit::textEdited, this, &TForm1::pay1Change);
    connect(Edit9, &QLineEdit::textEdited, this, &TForm1::pay1Change);
    for (std::size_t i = 0; i < AH.size(); ++i) {
        connect(AH[i], &QDateTimeEdit::dateTimeChanged, this, &TForm1::AH1Change);
        connect(AE[i], &QDateTimeEdit::dateTimeChanged, this, &TForm1::AH1Change);
    }
    connect(row_boxes[0], &QCheckBox::clicked, this, &TForm1::CheckBox6Click);
    connect(row_boxes[1], &QCheckBox::clicked, this, &TForm1::CheckBox7Click);
    connect(row_boxes[2], &QCheckBox::clicked, this, &TForm1::CheckBox8Click);
    connect(row_boxes[3], &QCheckBox::clicked, this, &TForm1::CheckBox9Click);
    connect(CheckBox10, &QCheckBox::clicked, this, &TForm1::CheckBox10Click);
    connect(CheckBox11, &QCheckBox::clicked, this, &TForm1::CheckBox10Click);
    connect(CheckBox13, &QCheckBox::clicked, this, &TForm1::CheckBox13Click);
    connect(creditbox, &QCheckBox::clicked, this, &TForm1::creditboxClick);
    connect(suiCheckBox1, &QCheckBox::clicked, this, &TForm1::suiCheckBox1Click);
    connect(suiButton3, &QPushButton::clicked, this, &TForm1::suiButton3Click);
    connect(suiButton4, &QPushButton::clicked, this, &TForm1::suiButton4Click);
    connect(suiButton1, &QPushButton::clicked, this, &TForm1::suiButton1Click);
    connect(RB1, &QRadioButton::clicked, this, &TForm1::RB1Click);
    connect(RB2, &QRadioButton::clicked, this, &TForm1::RB2Click);
    connect(RB3, &QRadioButton::clicked, this, &TForm1::RB3Click);
    connect(RB11, &QRadioButton::clicked, this, &TForm1::RB11Click);
    connect(RB12, &QRadioButton::clicked, this, &TForm1::RB12Click);
    connect(suiButton2, &QPushButton::clicked, this, &TForm1::suiButton2Click);
}

void TForm1::keyPressEvent(QKeyEvent *event)
{
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) {
        QDialog::keyPressEvent(event);
        return;
    }
    // A button that is not a default leaves Enter to the window.
    if (auto *focused = qobject_cast<QPushButton *>(focusWidget()); focused != nullptr && focused->isEnabled())
        focused->click();
}

void TForm1::enable_holiday_list(bool on)
{
    HDList->setEnabled(on);
    HDDate->setEnabled(on);
    suiButton3->setEnabled(on);
    suiButton4->setEnabled(on);
}

void TForm1::set_row_enabled(int n, bool on)
{
    const auto i = static_cast<std::size_t>(n - 1);
    AH[i]->setEnabled(on);
    AE[i]->setEnabled(on);
    pay[i]->setEnabled(on);
}

} // namespace kolvane
