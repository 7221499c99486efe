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

// Registry key and value names for the three system switches; read_registry_switches reads them
// and write_switch writes them, so a box and its stored value always go through the same pair.
const QString kExplorerKey = QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer");
// One key holds two values: DisablePagingExecutive and LargeSystemCache are both read and written
// under it.
const QString kMemoryKey = QStringLiteral("SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Memory Management");
const QString kAlwaysUnloadDll = QStringLiteral("AlwaysUnloadDLL");
const QString kDisablePagingExecutive = QStringLiteral("DisablePagingExecutive");
const QString kLargeSystemCache = QStringLiteral("LargeSystemCache");

// Delays in milliseconds, indexed by the radio button id given in build_power_off: id 0 is 300000
// ms, five minutes, and id 4 is 3600000 ms, one hour, in the same order as the captions.
constexpr int kPowerDelaysMs[] = {300000, 600000, 1200000, 1800000, 3600000};

// Scramble key for the lock password only; scrambled() passes it both when the password is checked
// and when it is stored, so the two byte strings can be compared.
constexpr char kLockKey[] = "583";
// The stored password holds 50 bytes: a longer one could never be typed back in full.
constexpr int kPasswordLength = 49;

// Makes a named check box owned by the group, adds it to the given layout and hands back the
// pointer for the caller to keep in its member.
QCheckBox *option(QWidget *group, QLayout *layout, const char *name, const QString &caption)
{
    auto *box = named(new QCheckBox(caption, group), name);
    layout->addWidget(box);
    return box;
}

// The line masks what is typed and stops at kPasswordLength characters, so the text never grows
// past what the stored field can hold.
QLineEdit *password_line(QWidget *parent, const char *name)
{
    auto *line = named(new QLineEdit(parent), name);
    line->setEchoMode(QLineEdit::Password);
    line->setMaxLength(kPasswordLength);
    return line;
}

// Converts the text to CP1251 bytes before scrambling, which matches the byte form the stored
// password is kept in.
std::string scrambled(const QLineEdit *line)
{
    return datastore::scramble(datastore::to_cp1251(line->text()), kLockKey, datastore::ScrambleDirection::Forward);
}

// Settings fields are stored as a byte, 1 for ticked and 0 for not.
std::uint8_t flag(const QCheckBox *box)
{
    return box->isChecked() ? 1 : 0;
}

} // namespace

// The power-off timer is held by reference: this page only starts, stops and times it, and
// whatever handles its timeout lives outside the page.
SettingsPage::SettingsPage(datastore::DataSet &data, const platform::Services &services, Notices &notices,
                           QTimer &autopower, QWidget *parent)
    : QWidget(parent), data_(data), svc_(services), notices_(notices), power_off_countdown_(autopower)
{
    use_small_type(this);
    // Made in reading order, which Tab follows: the options, the power-off and the lock beside
    // them, then the system switches and the calibrations below.
    QGroupBox *options = build_options();
    // Each build step fills the member pointers that the grid and the connections below use, so
    // they must all run before either.
    QGroupBox *power_off = build_power_off();
    QGroupBox *lock = build_lock();
    QGroupBox *switches = build_switches();

    // These buttons do no work here; their clicks are passed straight on as signals.
    provider_calibration_button_ = named(new QPushButton(tr("Калибровка провайдров"), this), "suiButton1");
    card_calibration_button_ = named(new QPushButton(tr("Калибровка сетевых карт"), this), "suiButton2");
    auto *calibrations = new QHBoxLayout;
    calibrations->setSpacing(6);
    calibrations->addWidget(provider_calibration_button_);
    calibrations->addWidget(card_calibration_button_);
    calibrations->addStretch(1);

    // The options on the left, the power-off and the lock with its instructions on the right,
    // the system switches and the calibrations below.
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(6, 4, 6, 4);
    grid->setVerticalSpacing(4);
    // The options group spans rows 0 to 2, so it stands beside the power-off, the lock and the
    // instructions.
    grid->addWidget(options, 0, 0, 3, 1);
    grid->addWidget(power_off, 0, 1);
    grid->addWidget(lock, 1, 1);
    // The instructions label is made by build_lock with the page as parent and only placed here,
    // outside the lock group.
    grid->addWidget(password_help_label_, 2, 1, Qt::AlignTop);
    grid->addWidget(switches, 3, 0, 1, 2);
    grid->addLayout(calibrations, 4, 0, 1, 2);
    // Spare height goes to the instructions row, which keeps the power-off and lock groups packed
    // at the top.
    grid->setRowStretch(2, 1);
    grid->setColumnStretch(0, 1);

    // One handler per box; every entry must already have been built above, or connect would get a
    // null sender.
    const std::pair<QCheckBox *, void (SettingsPage::*)()> boxes[] = {
        {close_to_tray_check_, &SettingsPage::on_close_to_tray_clicked},
        {start_in_tray_check_, &SettingsPage::on_start_in_tray_clicked},
        {net_watch_off_check_, &SettingsPage::on_net_watch_off_clicked},
        {modem_watch_off_check_, &SettingsPage::on_modem_watch_off_clicked},
        {provider_watch_off_check_, &SettingsPage::on_provider_watch_off_clicked},
        {live_calc_off_check_, &SettingsPage::on_live_calc_off_clicked},
        {clock_hint_check_, &SettingsPage::on_clock_hint_clicked},
        {foreign_call_guard_check_, &SettingsPage::on_foreign_call_guard_clicked},
        {unload_dlls_check_, &SettingsPage::on_unload_dlls_clicked},
        {kernel_paging_check_, &SettingsPage::on_kernel_paging_clicked},
        {large_cache_check_, &SettingsPage::on_large_cache_clicked}};
    for (const auto &[box, handler] : boxes)
        connect(box, &QCheckBox::clicked, this, handler);
    // The remaining buttons are wired one by one because their signals and handlers differ in
    // kind.
    connect(power_off_button_, &QPushButton::clicked, this, &SettingsPage::on_power_off_clicked);
    connect(provider_calibration_button_, &QPushButton::clicked, this, &SettingsPage::provider_calibration_asked);
    connect(card_calibration_button_, &QPushButton::clicked, this, &SettingsPage::card_calibration_asked);
    connect(unlock_button_, &QPushButton::clicked, this, &SettingsPage::on_unlock_clicked);
    connect(set_password_button_, &QPushButton::clicked, this, &SettingsPage::on_set_password_clicked);
}

QGroupBox *SettingsPage::build_options()
{
    auto *group = named(new QGroupBox(tr("Настройки программы"), this), "GroupBox7");
    auto *options = new QVBoxLayout(group);
    options->setSpacing(2);
    close_to_tray_check_ =
        option(group, options, "suiCheckBox4", tr("Сворачивать при нажатии на кнопку \"крестик\""));
    start_in_tray_check_ = option(group, options, "suiCheckBox5", tr("Запускать свернутым в tray"));
    net_watch_off_check_ = option(group, options, "suiCheckBox6", tr("Отключить слежение за сетью"));
    modem_watch_off_check_ = option(group, options, "suiCheckBox7", tr("Отключить слежение за модемом"));
    provider_watch_off_check_ =
        option(group, options, "suiCheckBox8", tr("Отключить слежение за провайдерами"));
    live_calc_off_check_ = option(group, options, "suiCheckBox9", tr("Отключить расчет \"на лету\""));
    clock_hint_check_ = option(group, options, "suiCheckBox10", tr("Показывать Hint у часов"));
    foreign_call_guard_check_ = option(group, options, "suiCheckBox11", tr("Защита от \"левого\" звонка"));
    options->addStretch(1);
    return group;
}

QGroupBox *SettingsPage::build_switches()
{
    auto *group = named(new QGroupBox(tr("Настройки Windows XP"), this), "GroupBox8");
    auto *switches = new QVBoxLayout(group);
    switches->setSpacing(2);
    unload_dlls_check_ =
        option(group, switches, "Reestr1", tr("Освобождать память от неиспользуемых DLL. Совет: включить"));
    kernel_paging_check_ =
        option(group, switches, "suiCheckBox1", tr("Оставлять ядро системы в памяти. Совет: включить"));
    large_cache_check_ =
        option(group, switches, "suiCheckBox2", tr("Большой системный кэш. Совет: включить"));
    return group;
}

QGroupBox *SettingsPage::build_power_off()
{
    power_off_group_ = named(new QGroupBox(tr("Автовыключение компьютера"), this), "PDJXPRadioGroup1");
    auto *power = new QGridLayout(power_off_group_);
    power_delays_ = named(new QButtonGroup(power_off_group_), "power_delays");
    const QString items[] = {tr("5 минут"), tr("10 минут"), tr("20 минут "),
                             tr("30 минут"), tr("1 час")};
    // Placed as i % 3 rows by i / 3 columns: items 0 to 2 fill column 0, items 3 and 4 fill rows 0
    // and 1 of column 1, and the start button takes the free row 2 there.
    for (int i = 0; i < 5; ++i) {
        auto *item = new QRadioButton(items[i], power_off_group_);
        power_delays_->addButton(item, i);
        power->addWidget(item, i % 3, i / 3);
    }
    // One item is always checked from the start, so checkedId normally returns a valid index.
    power_delays_->button(0)->setChecked(true);
    power_off_button_ = named(new QPushButton(tr("Старт!"), power_off_group_), "suiButton10");
    power->addWidget(power_off_button_, 2, 1);
    // Maximum horizontally keeps the group no wider than its contents, leaving the extra width to
    // the options column.
    power_off_group_->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    return power_off_group_;
}

QGroupBox *SettingsPage::build_lock()
{
    auto *group = named(new QGroupBox(tr("Блокировка Dial-up"), this), "GroupBox9");
    auto *grid = new QGridLayout(group);
    password_edit_ = password_line(group, "pass");
    grid->addWidget(named(label_for(password_edit_, tr("Пароль для разблокирования"), group), "Label60"), 0,
                    0, 1, 2);
    unlock_button_ = named(new QPushButton(tr("Разблокировать"), group), "suiButton18");
    new_password_edit_ = password_line(group, "fsEdit5");
    // The second line has no label of its own; the instructions beside the group call it so.
    new_password_edit_->setAccessibleName(tr("Новый пароль"));
    set_password_button_ = named(new QPushButton(tr("Установить"), group), "suiButton19");
    grid->addWidget(password_edit_, 1, 0);
    grid->addWidget(unlock_button_, 1, 1);
    grid->addWidget(new_password_edit_, 2, 0);
    grid->addWidget(set_password_button_, 2, 1);

    password_help_label_ =
        named(new QLabel(tr("Для смены пароля:\n1) Введите старый код в верхнюю строку,\n"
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
    close_to_tray_check_->setChecked(datastore::is_set(s.close_to_tray));
    start_in_tray_check_->setChecked(datastore::is_set(s.start_in_tray));
    net_watch_off_check_->setChecked(datastore::is_set(s.net_watch_off));
    modem_watch_off_check_->setChecked(datastore::is_set(s.modem_watch_off));
    provider_watch_off_check_->setChecked(datastore::is_set(s.provider_watch_off));
    foreign_call_guard_check_->setChecked(datastore::is_set(s.foreign_call_guard));
    clock_hint_check_->setChecked(datastore::is_set(s.clock_hint));
    // The box means the opposite of the stored field: ticked while live_calc is 0.
    live_calc_off_check_->setChecked(!datastore::is_set(s.live_calc));
}

void SettingsPage::on_close_to_tray_clicked()
{
    // Only these two options ask for an immediate save; the watch switches below report through
    // their own signals instead.
    settings().close_to_tray = flag(close_to_tray_check_);
    emit settings_to_save();
}

void SettingsPage::on_start_in_tray_clicked()
{
    settings().start_in_tray = flag(start_in_tray_check_);
    emit settings_to_save();
}

void SettingsPage::on_net_watch_off_clicked()
{
    settings().net_watch_off = flag(net_watch_off_check_);
    emit net_watch_switched();
}

void SettingsPage::on_modem_watch_off_clicked()
{
    settings().modem_watch_off = flag(modem_watch_off_check_);
    emit modem_watch_switched();
}

void SettingsPage::on_provider_watch_off_clicked()
{
    settings().provider_watch_off = flag(provider_watch_off_check_);
    emit provider_watch_switched();
}

void SettingsPage::on_live_calc_off_clicked()
{
    // Stored inverted, then the clock hint box follows it; setChecked emits no clicked, so
    // on_clock_hint_clicked and its signal do not run from here.
    settings().live_calc = live_calc_off_check_->isChecked() ? 0 : 1;
    clock_hint_check_->setChecked(settings().live_calc != 0);
}

void SettingsPage::on_clock_hint_clicked()
{
    // Balloons need the live calculation; while it is off the box cannot be ticked.
    if (live_calc_off_check_->isChecked()) {
        // The click has already ticked the box, so it is unticked again and nothing is stored or
        // sent.
        clock_hint_check_->setChecked(false);
        return;
    }
    settings().clock_hint = flag(clock_hint_check_);
    emit clock_hint_switched(clock_hint_check_->isChecked());
}

void SettingsPage::on_foreign_call_guard_clicked()
{
    // Only the record changes; no signal goes out.
    settings().foreign_call_guard = flag(foreign_call_guard_check_);
}

void SettingsPage::read_registry_switches()
{
    // Any value other than 1 reads as off.
    auto is_one = [this](const QString &key, const QString &value) { return svc_.registry.read(key, value) == 1u; };
    unload_dlls_check_->setChecked(is_one(kExplorerKey, kAlwaysUnloadDll));
    // Inverted: ticked while the kernel may be paged out.
    kernel_paging_check_->setChecked(!is_one(kMemoryKey, kDisablePagingExecutive));
    large_cache_check_->setChecked(is_one(kMemoryKey, kLargeSystemCache));
}

// A switch that could not be stored goes back to what is stored, so the box never shows a setting
// that is not there.
void SettingsPage::write_switch(QCheckBox *box, const QString &key, const QString &value, std::uint32_t data)
{
    if (svc_.registry.write(key, value, data))
        return;
    // The click already flipped the box, so flipping it again restores the state shown before the
    // click; the blocker keeps that change from sending further signals.
    const QSignalBlocker quiet(box);
    box->setChecked(!box->isChecked());
    notices_.inform(tr("Не удалось сохранить параметр %1").arg(value), platform::MessageIcon::Error);
}

void SettingsPage::on_unload_dlls_clicked()
{
    write_switch(unload_dlls_check_, kExplorerKey, kAlwaysUnloadDll, flag(unload_dlls_check_));
}

void SettingsPage::on_kernel_paging_clicked()
{
    // Inverted like the read: a ticked box writes 0 to DisablePagingExecutive, letting the kernel
    // be paged.
    write_switch(kernel_paging_check_, kMemoryKey, kDisablePagingExecutive, kernel_paging_check_->isChecked() ? 0 : 1);
}

void SettingsPage::on_large_cache_clicked()
{
    write_switch(large_cache_check_, kMemoryKey, kLargeSystemCache, flag(large_cache_check_));
}

void SettingsPage::on_power_off_clicked()
{
    // One button both starts and stops; its caption always names the action the next press will
    // take.
    if (power_off_countdown_.isActive()) {
        power_off_button_->setText(tr("Старт!"));
        power_off_countdown_.stop();
    } else {
        power_off_button_->setText(tr("Стоп"));
        const int item = power_delays_->checkedId();
        // The index check keeps the table read in range; without a checked item the timer keeps
        // its previous interval.
        if (item >= 0 && item < 5)
            power_off_countdown_.setInterval(kPowerDelaysMs[item]);
        power_off_countdown_.start();
    }
    // Sent after the start or stop, so it carries the timer's actual state.
    emit power_off_switched(power_off_countdown_.isActive());
}

// Resets the timer, the caption and the listeners whatever the current state, so it can be called
// while the countdown is already stopped.
void SettingsPage::power_off_stopped()
{
    power_off_countdown_.stop();
    power_off_button_->setText(tr("Старт!"));
    emit power_off_switched(false);
}

void SettingsPage::set_locked(bool locked)
{
    // Only the power-off button follows the lock; the other controls stay usable.
    power_off_button_->setEnabled(!locked);
}

void SettingsPage::on_unlock_clicked()
{
    // The typed text is scrambled and compared with the stored bytes, so the plain password is
    // never read back.
    if (scrambled(password_edit_) != datastore::lock_password(data_.providers).bytes()) {
        svc_.dialogs.message(tr("Пароль не верный!"), platform::MessageIcon::Error,
                             platform::MessageButtons::Yes);
        return;
    }
    // Cleared only on success; a wrong entry stays in the line for another try.
    password_edit_->clear();
    emit unlock_granted();
}

void SettingsPage::on_set_password_clicked()
{
    if (password_edit_->text().isEmpty()) {
        svc_.dialogs.message(tr("Введите пароль для разблокировки!"), platform::MessageIcon::Confirmation,
                             platform::MessageButtons::Yes);
    }
    // Changing the password needs the current one in the upper line, checked the same way as
    // on_unlock_clicked.
    if (scrambled(password_edit_) != datastore::lock_password(data_.providers).bytes()) {
        svc_.dialogs.message(tr("Неправильно введен пароль для разблокировки!"),
                             platform::MessageIcon::Error, platform::MessageButtons::Yes);
        return;
    }
    // The new password is stored scrambled with the same key, so the next unlock compares like
    // with like.
    datastore::lock_password(data_.providers).assign_bytes(scrambled(new_password_edit_));
    svc_.dialogs.message(tr("Пароль для разблокировки установлен"), platform::MessageIcon::Confirmation,
                         platform::MessageButtons::Yes);
}
