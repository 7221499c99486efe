// The "Настройки" page: the program's options, the system switches, the auto power-off and the
// lock's password.
#include "drovik/shell/settings_page.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include "datastore/scramble.h"
#include "drovik/shell/notices.h"
#include "drovik/shell/widgets.h"

namespace {

const QString kExplorerKey = QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer");
const QString kMemoryKey = QStringLiteral("SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Memory Management");
const QString kAlwaysUnloadDll = QStringLiteral("AlwaysUnloadDLL");
const QString kDisablePagingExecutive = QStringLiteral("DisablePagingExecutive");
const QString kLargeSystemCache = QStringLiteral("LargeSystemCache");

constexpr int kPowerDelaysMs[] = {300000, 600000, 1200000, 1800000, 3600000};

constexpr char kLockKey[] = "583";
// The stored password holds 50 bytes: a longer one could never be typed back in full.
constexpr int kPasswordLength = 49;

QCheckBox *option(QWidget *group, QLayout *layout, const char *name, const QString &caption)
{
    auto *box = named(new QCheckBox(caption, group), name);
    layout->addWidget(box);
    return box;
}

QLineEdit *password_line(QWidget *parent, const char *name)
{
    auto *line = named(new QLineEdit(parent), name);
    line->setEchoMode(QLineEdit::Password);
    line->setMaxLength(kPasswordLength);
    return line;
}

std::string scrambled(const QLineEdit *line)
{
    return datastore::scramble(datastore::to_cp1251(line->text()), kLockKey, datastore::ScrambleDirection::Forward);
}

std::uint8_t flag(const QCheckBox *box)
{
    return box->isChecked() ? 1 : 0;
}

} // namespace

SettingsPage::SettingsPage(datastore::DataSet &data, const platform::Services &services, Notices &notices,
                           QTimer &autopower, QWidget *parent)
    : QWidget(parent), data_(data), svc_(services), notices_(notices), autopower_(autopower)
{
    use_small_type(this);
    // Made in reading order, which Tab follows: the options, the power-off and the lock beside
    // them, then the system switches and the calibrations below.
    QGroupBox *options = build_options();
    QGroupBox *power_off = build_power_off();
    QGroupBox *lock = build_lock();
    QGroupBox *switches = build_switches();

    suiButton1 = named(new QPushButton(QStringLiteral("Калибровка провайдров"), this), "suiButton1");
    suiButton2 = named(new QPushButton(QStringLiteral("Калибровка сетевых карт"), this), "suiButton2");
    auto *calibrations = new QHBoxLayout;
    calibrations->setSpacing(6);
    calibrations->addWidget(suiButton1);
    calibrations->addWidget(suiButton2);
    calibrations->addStretch(1);

    // The options on the left, the power-off and the lock with its instructions on the right,
    // the system switches and the calibrations below.
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(6, 4, 6, 4);
    grid->setVerticalSpacing(4);
    grid->addWidget(options, 0, 0, 3, 1);
    grid->addWidget(power_off, 0, 1);
    grid->addWidget(lock, 1, 1);
    grid->addWidget(Label63, 2, 1, Qt::AlignTop);
    grid->addWidget(switches, 3, 0, 1, 2);
    grid->addLayout(calibrations, 4, 0, 1, 2);
    grid->setRowStretch(2, 1);
    grid->setColumnStretch(0, 1);

    const std::pair<QCheckBox *, void (SettingsPage::*)()> boxes[] = {
        {suiCheckBox4, &SettingsPage::suiCheckBox4Click},   {suiCheckBox5, &SettingsPage::suiCheckBox5Click},
        {suiCheckBox6, &SettingsPage::suiCheckBox6Click},   {suiCheckBox7, &SettingsPage::suiCheckBox7Click},
        {suiCheckBox8, &SettingsPage::suiCheckBox8Click},   {suiCheckBox9, &SettingsPage::suiCheckBox9Click},
        {suiCheckBox10, &SettingsPage::suiCheckBox10Click}, {suiCheckBox11, &SettingsPage::suiCheckBox11Click},
        {Reestr1, &SettingsPage::Reestr1Click},             {suiCheckBox1, &SettingsPage::suiCheckBox1Click},
        {suiCheckBox2, &SettingsPage::suiCheckBox2Click}};
    for (const auto &[box, handler] : boxes)
        connect(box, &QCheckBox::clicked, this, handler);
    connect(suiButton10, &QPushButton::clicked, this, &SettingsPage::suiButton10Click);
    connect(suiButton1, &QPushButton::clicked, this, &SettingsPage::provider_calibration_asked);
    connect(suiButton2, &QPushButton::clicked, this, &SettingsPage::card_calibration_asked);
    connect(suiButton18, &QPushButton::clicked, this, &SettingsPage::fsBitBtn15Click);
    connect(suiButton19, &QPushButton::clicked, this, &SettingsPage::fsBitBtn16Click);
}

QGroupBox *SettingsPage::build_options()
{
    auto *group = named(new QGroupBox(QStringLiteral("Настройки программы"), this), "GroupBox7");
    auto *options = new QVBoxLayout(group);
    options->setSpacing(2);
    suiCheckBox4 =
        option(group, options, "suiCheckBox4", QStringLiteral("Сворачивать при нажатии на кнопку \"крестик\""));
    suiCheckBox5 = option(group, options, "suiCheckBox5", QStringLiteral("Запускать свернутым в tray"));
    suiCheckBox6 = option(group, options, "suiCheckBox6", QStringLiteral("Отключить слежение за сетью"));
    suiCheckBox7 = option(group, options, "suiCheckBox7", QStringLiteral("Отключить слежение за модемом"));
    suiCheckBox8 = option(group, options, "suiCheckBox8", QStringLiteral("Отключить слежение за провайдерами"));
    suiCheckBox9 = option(group, options, "suiCheckBox9", QStringLiteral("Отключить расчет \"на лету\""));
    suiCheckBox10 = option(group, options, "suiCheckBox10", QStringLiteral("Показывать Hint у часов"));
    suiCheckBox11 = option(group, options, "suiCheckBox11", QStringLiteral("Защита от \"левого\" звонка"));
    options->addStretch(1);
    return group;
}

QGroupBox *SettingsPage::build_switches()
{
    auto *group = named(new QGroupBox(QStringLiteral("Настройки Windows XP"), this), "GroupBox8");
    auto *switches = new QVBoxLayout(group);
    switches->setSpacing(2);
    Reestr1 =
        option(group, switches, "Reestr1", QStringLiteral("Освобождать память от неиспользуемых DLL. Совет: включить"));
    suiCheckBox1 =
        option(group, switches, "suiCheckBox1", QStringLiteral("Оставлять ядро системы в памяти. Совет: включить"));
    suiCheckBox2 = option(group, switches, "suiCheckBox2", QStringLiteral("Большой системный кэш. Совет: включить"));
    return group;
}

QGroupBox *SettingsPage::build_power_off()
{
    PDJXPRadioGroup1 = named(new QGroupBox(QStringLiteral("Автовыключение компьютера"), this), "PDJXPRadioGroup1");
    auto *power = new QGridLayout(PDJXPRadioGroup1);
    power_delays = named(new QButtonGroup(PDJXPRadioGroup1), "power_delays");
    const QString items[] = {QStringLiteral("5 минут"), QStringLiteral("10 минут"), QStringLiteral("20 минут "),
                             QStringLiteral("30 минут"), QStringLiteral("1 час")};
    for (int i = 0; i < 5; ++i) {
        auto *item = new QRadioButton(items[i], PDJXPRadioGroup1);
        power_delays->addButton(item, i);
        power->addWidget(item, i % 3, i / 3);
    }
    power_delays->button(0)->setChecked(true);
    suiButton10 = named(new QPushButton(QStringLiteral("Старт!"), PDJXPRadioGroup1), "suiButton10");
    power->addWidget(suiButton10, 2, 1);
    PDJXPRadioGroup1->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    return PDJXPRadioGroup1;
}

QGroupBox *SettingsPage::build_lock()
{
    auto *group = named(new QGroupBox(QStringLiteral("Блокировка Dial-up"), this), "GroupBox9");
    auto *grid = new QGridLayout(group);
    pass = password_line(group, "pass");
    grid->addWidget(named(label_for(pass, QStringLiteral("Пароль для разблокирования"), group), "Label60"), 0, 0, 1, 2);
    suiButton18 = named(new QPushButton(QStringLiteral("Разблокировать"), group), "suiButton18");
    fsEdit5 = password_line(group, "fsEdit5");
    // The second line has no label of its own; the instructions beside the group call it so.
    fsEdit5->setAccessibleName(QStringLiteral("Новый пароль"));
    suiButton19 = named(new QPushButton(QStringLiteral("Установить"), group), "suiButton19");
    grid->addWidget(pass, 1, 0);
    grid->addWidget(suiButton18, 1, 1);
    grid->addWidget(fsEdit5, 2, 0);
    grid->addWidget(suiButton19, 2, 1);

    Label63 = named(new QLabel(QStringLiteral("Для смены пароля:\n1) Введите старый код в верхнюю строку,\n"
                                              "2) Введите новый код во вторую строку,\n"
                                              "3) Нажмите кнопку \"Установить\""),
                               this),
                    "Label63");
    return group;
}

void SettingsPage::restore_option_boxes()
{
    // Setting a box from the stored value must not run its click handler: the handlers are
    // connected to `clicked`, which setChecked does not emit.
    const datastore::SettingsRecord &s = settings();
    suiCheckBox4->setChecked(datastore::is_set(s.close_to_tray));
    suiCheckBox5->setChecked(datastore::is_set(s.start_in_tray));
    suiCheckBox6->setChecked(datastore::is_set(s.net_watch_off));
    suiCheckBox7->setChecked(datastore::is_set(s.modem_watch_off));
    suiCheckBox8->setChecked(datastore::is_set(s.provider_watch_off));
    suiCheckBox11->setChecked(datastore::is_set(s.foreign_call_guard));
    suiCheckBox10->setChecked(datastore::is_set(s.clock_hint));
    suiCheckBox9->setChecked(!datastore::is_set(s.live_calc));
}

void SettingsPage::suiCheckBox4Click()
{
    settings().close_to_tray = flag(suiCheckBox4);
    emit settings_to_save();
}

void SettingsPage::suiCheckBox5Click()
{
    settings().start_in_tray = flag(suiCheckBox5);
    emit settings_to_save();
}

void SettingsPage::suiCheckBox6Click()
{
    settings().net_watch_off = flag(suiCheckBox6);
    emit net_watch_switched();
}

void SettingsPage::suiCheckBox7Click()
{
    settings().modem_watch_off = flag(suiCheckBox7);
    emit modem_watch_switched();
}

void SettingsPage::suiCheckBox8Click()
{
    settings().provider_watch_off = flag(suiCheckBox8);
    emit provider_watch_switched();
}

void SettingsPage::suiCheckBox9Click()
{
    settings().live_calc = suiCheckBox9->isChecked() ? 0 : 1;
    suiCheckBox10->setChecked(settings().live_calc != 0);
}

void SettingsPage::suiCheckBox10Click()
{
    // Balloons need the live calculation; while it is off the box cannot be ticked.
    if (suiCheckBox9->isChecked()) {
        suiCheckBox10->setChecked(false);
        return;
    }
    settings().clock_hint = flag(suiCheckBox10);
    emit clock_hint_switched(suiCheckBox10->isChecked());
}

void SettingsPage::suiCheckBox11Click()
{
    settings().foreign_call_guard = flag(suiCheckBox11);
}

void SettingsPage::read_registry_switches()
{
    auto is_one = [this](const QString &key, const QString &value) { return svc_.registry.read(key, value) == 1u; };
    Reestr1->setChecked(is_one(kExplorerKey, kAlwaysUnloadDll));
    // Inverted: ticked while the kernel may be paged out.
    suiCheckBox1->setChecked(!is_one(kMemoryKey, kDisablePagingExecutive));
    suiCheckBox2->setChecked(is_one(kMemoryKey, kLargeSystemCache));
}

// A switch that could not be stored goes back to what is stored, so the box never shows a setting
// that is not there.
void SettingsPage::write_switch(QCheckBox *box, const QString &key, const QString &value, std::uint32_t data)
{
    if (svc_.registry.write(key, value, data))
        return;
    const QSignalBlocker quiet(box);
    box->setChecked(!box->isChecked());
    notices_.inform(QStringLiteral("Не удалось сохранить параметр ") + value, platform::MessageIcon::Error);
}

void SettingsPage::Reestr1Click()
{
    write_switch(Reestr1, kExplorerKey, kAlwaysUnloadDll, flag(Reestr1));
}

void SettingsPage::suiCheckBox1Click()
{
    write_switch(suiCheckBox1, kMemoryKey, kDisablePagingExecutive, suiCheckBox1->isChecked() ? 0 : 1);
}

void SettingsPage::suiCheckBox2Click()
{
    write_switch(suiCheckBox2, kMemoryKey, kLargeSystemCache, flag(suiCheckBox2));
}

void SettingsPage::suiButton10Click()
{
    if (autopower_.isActive()) {
        suiButton10->setText(QStringLiteral("Старт!"));
        autopower_.stop();
    } else {
        suiButton10->setText(QStringLiteral("Стоп"));
        const int item = power_delays->checkedId();
        if (item >= 0 && item < 5)
            autopower_.setInterval(kPowerDelaysMs[item]);
        autopower_.start();
    }
    emit power_off_switched(autopower_.isActive());
}

void SettingsPage::power_off_stopped()
{
    autopower_.stop();
    suiButton10->setText(QStringLiteral("Старт!"));
    emit power_off_switched(false);
}

void SettingsPage::set_locked(bool locked)
{
    suiButton10->setEnabled(!locked);
}

void SettingsPage::fsBitBtn15Click()
{
    if (scrambled(pass) != datastore::lock_password(data_.providers).bytes()) {
        svc_.dialogs.message(QStringLiteral("Пароль не верный!"), platform::MessageIcon::Error,
                             platform::MessageButtons::Yes);
        return;
    }
    pass->clear();
    emit unlock_granted();
}

void SettingsPage::fsBitBtn16Click()
{
    if (pass->text().isEmpty()) {
        svc_.dialogs.message(QStringLiteral("Введите пароль для разблокировки!"), platform::MessageIcon::Confirmation,
                             platform::MessageButtons::Yes);
    }
    if (scrambled(pass) != datastore::lock_password(data_.providers).bytes()) {
        svc_.dialogs.message(QStringLiteral("Неправильно введен пароль для разблокировки!"),
                             platform::MessageIcon::Error, platform::MessageButtons::Yes);
        return;
    }
    datastore::lock_password(data_.providers).assign_bytes(scrambled(fsEdit5));
    svc_.dialogs.message(QStringLiteral("Пароль для разблокировки установлен"), platform::MessageIcon::Confirmation,
                         platform::MessageButtons::Yes);
}
