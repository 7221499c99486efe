// The editor window's controls, their design-time state and their events.
#include "DllUnit1.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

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

QDateTimeEdit *time_picker(QWidget *parent, const QString &name, QTime time, int x, int y)
{
    auto *picker = named(new QDateTimeEdit(QDateTime(kPickerDate, time), parent), name);
    picker->setDisplayFormat(QStringLiteral("H:mm:ss"));
    picker->setGeometry(x, y, 78, 22);
    return picker;
}

QLineEdit *edit(QWidget *parent, const QString &name, const QString &text, int x, int y, int width)
{
    auto *box = named(new QLineEdit(text, parent), name);
    box->setGeometry(x, y, width, 22);
    return box;
}

// Not a default: a dialog's buttons would otherwise take Enter in any field, the first of them
// ("Добавить") as the window's default.
QPushButton *button(QWidget *parent, const QString &name, const QString &text, int x, int y, int width, int height)
{
    auto *b = named(new QPushButton(text, parent), name);
    b->setAutoDefault(false);
    b->setGeometry(x, y, width, height);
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

QLabel *label(QWidget *parent, const QString &text, int x, int y, int width, const QString &name = {})
{
    auto *l = new QLabel(text, parent);
    if (!name.isEmpty())
        l->setObjectName(name);
    l->setGeometry(x, y, width, 20);
    return l;
}

} // namespace

TForm1::TForm1(QWidget *owner, int provider, platform::Dialogs &dialogs)
    : QDialog(owner), provider_(provider), dialogs_(dialogs), data_(datastore::make_data_set())
{
    setObjectName(QStringLiteral("TForm1"));
    setModal(true);
    setFixedSize(593, 445);
    // The system menu only: no buttons close it, its title bar does.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    build_time_group();
    build_holiday_group();
    build_traffic_group();
    build_balance_group();
    connect_handlers();
    if (const QScreen *screen = owner != nullptr ? owner->screen() : QWidget::screen())
        move(screen->availableGeometry().center() - rect().center());
}

TForm1::~TForm1() = default;

void TForm1::build_time_group()
{
    auto *group = new QGroupBox(QStringLiteral("Тарификация по времени"), this);
    group->setGeometry(4, 2, 290, 246);
    label(group, QStringLiteral("Начало"), 26, 14, 78);
    label(group, QStringLiteral("Конец"), 106, 14, 78);
    label(group, QStringLiteral("Стоимость часа"), 188, 14, 100);
    auto row = [&](int n, int y) {
        const auto i = static_cast<std::size_t>(n - 1);
        AH[i] = time_picker(group, QStringLiteral("AH%1").arg(n), QTime(0, 0, 0), 26, y);
        AE[i] = time_picker(group, QStringLiteral("AE%1").arg(n), QTime(23, 59, 59), 106, y);
        pay[i] = edit(group, QStringLiteral("pay%1").arg(n), QStringLiteral("1"), 188, y, 92);
    };
    // Each row's box is made before its fields: Tab takes them in the order they are read.
    for (int n = 1; n <= 5; ++n) {
        if (n >= 2) {
            auto *box = named(new QCheckBox(group), QStringLiteral("CheckBox%1").arg(n + 4));
            box->setGeometry(6, 34 + 24 * (n - 1), 20, 22);
            box->setEnabled(n == 2);
            row_boxes[static_cast<std::size_t>(n - 2)] = box;
        }
        row(n, 34 + 24 * (n - 1));
        if (n >= 2)
            set_row_enabled(n, false);
    }
    label(group, QStringLiteral("Тариф выходного дня"), 8, 152, 200);
    CheckBox10 = named(new QCheckBox(QStringLiteral("Суббота"), group), QStringLiteral("CheckBox10"));
    CheckBox10->setGeometry(26, 172, 90, 20);
    CheckBox11 = named(new QCheckBox(QStringLiteral("Воскресенье"), group), QStringLiteral("CheckBox11"));
    CheckBox11->setGeometry(120, 172, 130, 20);
    row(6, 196);
    CheckBox13 = named(new QCheckBox(group), QStringLiteral("CheckBox13"));
    CheckBox13->setGeometry(6, 220, 20, 22);
    CheckBox13->setEnabled(false);
    row(7, 220);
    set_row_enabled(6, false);
    set_row_enabled(7, false);
}

void TForm1::build_holiday_group()
{
    auto *group = new QGroupBox(QStringLiteral("Тарификация праздничного дня"), this);
    group->setGeometry(298, 2, 291, 246);
    suiCheckBox1 = named(new QCheckBox(QStringLiteral("Включить проверку"), group), QStringLiteral("suiCheckBox1"));
    suiCheckBox1->setGeometry(8, 14, 200, 20);
    label(group, QStringLiteral("Начало"), 6, 36, 78);
    label(group, QStringLiteral("Конец"), 86, 36, 78);
    label(group, QStringLiteral("Стоимость часа"), 166, 36, 110);
    AH[7] = time_picker(group, QStringLiteral("AH8"), QTime(0, 0, 0), 6, 56);
    AE[7] = time_picker(group, QStringLiteral("AE8"), QTime(23, 59, 59), 86, 56);
    pay[7] = edit(group, QStringLiteral("pay8"), QStringLiteral("0"), 166, 56, 92);
    set_row_enabled(8, false);
    HDList = named(new QListWidget(group), QStringLiteral("HDList"));
    HDList->setGeometry(6, 84, 279, 84);
    // Three columns of dates, filled column by column, in text order.
    HDList->setFlow(QListView::TopToBottom);
    HDList->setWrapping(true);
    HDList->setResizeMode(QListView::Adjust);
    HDList->setGridSize(QSize(90, 18));
    HDList->setTextElideMode(Qt::ElideNone);
    HDList->setSortingEnabled(true);
    label(group, QStringLiteral("Выберете дату:"), 8, 178, 110);
    HDDate = named(new QDateEdit(QDate::currentDate(), group), QStringLiteral("HDDate"));
    HDDate->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    HDDate->setCalendarPopup(true);
    HDDate->setGeometry(120, 176, 120, 22);
    suiButton3 = button(group, QStringLiteral("suiButton3"), QStringLiteral("Добавить"), 6, 208, 136, 30);
    suiButton4 = button(group, QStringLiteral("suiButton4"), QStringLiteral("Удалить"), 149, 208, 136, 30);
    enable_holiday_list(false);
}

void TForm1::build_traffic_group()
{
    auto *group = new QGroupBox(QStringLiteral("Плата за принятое/отправленное"), this);
    group->setGeometry(4, 250, 290, 66);
    label(group, QStringLiteral("Стоимость 1 Мб принятого"), 8, 16, 200);
    Edit8 = edit(group, QStringLiteral("Edit8"), QStringLiteral("0"), 212, 16, 70);
    label(group, QStringLiteral("Стоимость 1 Мб отправленого"), 8, 40, 200);
    Edit9 = edit(group, QStringLiteral("Edit9"), QStringLiteral("0"), 212, 40, 70);

    suiButton1 = button(this, QStringLiteral("suiButton1"), QStringLiteral("Сохранить изменения"), 298, 262, 291, 36);
}

void TForm1::build_balance_group()
{
    auto *group = new QGroupBox(QStringLiteral("Лицевой счет"), this);
    group->setGeometry(4, 318, 585, 125);
    QLabel *bank_label =
        label(group, QStringLiteral("Количество денег на счете, у.е."), 8, 12, 160, QStringLiteral("Label30"));
    bank_label->setWordWrap(true);
    bank_label->setFixedHeight(34);
    // The column's whole width: a balance is shown with all its digits.
    Bank = edit(group, QStringLiteral("Bank"), QStringLiteral("100"), 8, 47, 162);
    Bank->setEnabled(false);
    creditbox = named(new QCheckBox(QStringLiteral("В кредит"), group), QStringLiteral("creditbox"));
    creditbox->setGeometry(8, 72, 160, 20);
    suiButton2 = button(group, QStringLiteral("suiButton2"), QStringLiteral("Изменить"), 8, 95, 162, 26);

    RB1 = named(new QRadioButton(QStringLiteral("Новая карточка"), group), QStringLiteral("RB1"));
    RB1->setGeometry(178, 14, 190, 20);
    RB1->setChecked(true);
    Label25 = label(group, QStringLiteral("Количество часов или у.е."), 196, 34, 118, QStringLiteral("Label25"));
    Label25->setWordWrap(true);
    Label25->setFixedHeight(30);
    Edit3 = edit(group, QStringLiteral("Edit3"), QStringLiteral("5"), 318, 38, 54);
    Label26 = label(group, QStringLiteral("Стоимость часа или у.е."), 196, 64, 118, QStringLiteral("Label26"));
    Label26->setWordWrap(true);
    Label26->setFixedHeight(30);
    Edit4 = edit(group, QStringLiteral("Edit4"), QStringLiteral("20"), 318, 68, 54);
    RB2 = named(new QRadioButton(QStringLiteral("Пополнение счета"), group), QStringLiteral("RB2"));
    RB2->setGeometry(178, 98, 138, 22);
    Edit5 = edit(group, QStringLiteral("Edit5"), QStringLiteral("5"), 318, 98, 54);
    Edit5->setEnabled(false);

    RB3 = named(new QRadioButton(QStringLiteral("Корректировка"), group), QStringLiteral("RB3"));
    RB3->setGeometry(380, 14, 190, 20);
    GroupBox3 = named(new QGroupBox(group), QStringLiteral("GroupBox3"));
    GroupBox3->setGeometry(378, 32, 203, 90);
    GroupBox3->setEnabled(false);
    RB11 = named(new QRadioButton(QStringLiteral("Точная сумма счета"), GroupBox3), QStringLiteral("RB11"));
    RB11->setGeometry(6, 4, 190, 20);
    RB11->setChecked(true);
    Edit6 = edit(GroupBox3, QStringLiteral("Edit6"), QStringLiteral("0"), 26, 24, 80);
    Edit6->setEnabled(false);
    RB12 = named(new QRadioButton(QStringLiteral("Остаток времени"), GroupBox3), QStringLiteral("RB12"));
    RB12->setGeometry(6, 46, 130, 22);
    DTP1 = time_picker(GroupBox3, QStringLiteral("DTP1"), QTime(0, 10, 0), 144, 46);
    // Narrow: typed or turned with the arrow keys and the wheel.
    DTP1->setButtonSymbols(QAbstractSpinBox::NoButtons);
    DTP1->setFixedWidth(56);
    DTP1->setEnabled(false);
    label(GroupBox3, QStringLiteral("Стоимость одного часа"), 8, 68, 150, QStringLiteral("Label32"));
    Edit7 = edit(GroupBox3, QStringLiteral("Edit7"), QStringLiteral("0"), 158, 68, 42);
    Edit7->setEnabled(false);
    exclusive(this, {RB1, RB2, RB3});
    exclusive(this, {RB11, RB12});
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
