// The frame of the main window: pages, right-hand column, status bar and timers. Each page's own
// controls are laid out by the subsystem that owns the page.
#include <algorithm>
#include <tuple>
#include <utility>

#include <QCheckBox>
#include <QGuiApplication>
#include <QScreen>
#include <QShortcut>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "drovik/main_window.h"
#include "drovik/monitor/session_monitor.h"
#include "drovik/adapters/network_page.h"
#include "drovik/mail/mail_page.h"
#include "drovik/monitor/modem_page.h"
#include "drovik/shell/about_page.h"
#include "drovik/shell/clock_label.h"
#include "drovik/shell/page_tabs.h"
#include "drovik/shell/pictures.h"
#include "drovik/shell/product.h"
#include "drovik/shell/settings_page.h"
#include "drovik/shell/timers.h"
#include "drovik/shell/widgets.h"
#include "platform/placement.h"

namespace {

// A picture that shows a state; `state` is what a screen reader says for it.
QLabel *picture(const QPixmap &pixmap, const QString &state, const char *name, QWidget *parent)
{
    // The picture has no text of its own, so the accessible name is the only thing a screen reader
    // can announce for it.
    auto *label = named(new QLabel(parent), name);
    label->setPixmap(pixmap);
    label->setAccessibleName(state);
    return label;
}

// The timer is created with its interval but not started; each caller decides when it runs.
QTimer *timer(QObject *parent, const char *name, int interval_ms)
{
    auto *t = named(new QTimer(parent), name);
    t->setInterval(interval_ms);
    return t;
}

} // namespace

// Order matters here: the timers exist before the pages that take references to them, the pages
// before the monitor whose Parts hold references to them, and the monitor before
// connect_settings_page, which connects a page signal to a monitor_ slot.
void MainWindow::build_frame()
{
    setObjectName(QStringLiteral("TForm1"));
    // The designed size is where the window starts; its layouts set the least size at which
    // nothing is cut, for the type and scale of the desktop.
    resize(749, 433);
    // There may be no primary screen, and centring happens only where the platform lets the
    // program place its own windows.
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (screen != nullptr && platform::can_place_windows())
        move(screen->availableGeometry().center() - rect().center());

    // The tick is single-shot and re-armed by schedule_tick for the time left to the next second
    // plus 20 ms. A precise timer is needed for that offset, since a coarse one may fire several
    // milliseconds off. The 1000 ms interval only applies until the first schedule_tick call.
    tick_ = timer(this, "Timer1", 1000);
    tick_->setTimerType(Qt::PreciseTimer);
    tick_->setSingleShot(true);
    phonebook_check_ = timer(this, "Timer2", 5000);
    card_refresh_ = timer(this, "Timer3", 1000);
    card_refresh_->setTimerType(Qt::PreciseTimer);
    // 3600000 ms is one hour; both card timers share it.
    card1_reading_save_ = timer(this, "Card1", 3600000);
    card2_reading_save_ = timer(this, "Card2", 3600000);
    power_off_countdown_ = timer(this, "autopower", 300000);
    session_mail_check_ = timer(this, "mail", 300000);

    pages_ = named(new PageTabs(this), "PageControl1");
    modem_page_ = new ModemPage(*data_, svc_, notices_, session_, pages_);
    network_page_ =
        new NetworkPage(*data_, svc_, notices_, *card_refresh_, {card1_reading_save_, card2_reading_save_}, pages_);
    mail_page_ = new MailPage(*data_, svc_, notices_, session_, *session_mail_check_, pages_);
    settings_page_ = new SettingsPage(*data_, svc_, notices_, *power_off_countdown_, pages_);
    // Array order is tab order: the Modem page is index 0 and the About page is last.
    const std::tuple<QWidget *, const char *, QString> pages[] = {
        {modem_page_, "suiTabSheet1", tr("Модем")},
        {network_page_, "suiTabSheet2", tr("Сеть")},
        {mail_page_, "suiTabSheet5", tr("Почта")},
        {settings_page_, "suiTabSheet6", tr("Настройки")},
        {new AboutPage(pages_), "suiTabSheet3", tr("О программе")}};
    for (const auto &[page, name, caption] : pages)
        pages_->addTab(named(page, name), caption);
    turn_pages_from_anywhere();
    // The status bar must exist before the outer layout adds status_bar_.
    build_status_bar();

    // The pages take all spare width (stretch 1), and the right-hand column keeps its fixed width.
    auto *top = new QHBoxLayout;
    top->setContentsMargins(4, 4, 4, 0);
    top->addWidget(pages_, 1);
    top->addWidget(build_right_column());
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(2);
    outer->addLayout(top, 1);
    outer->addWidget(status_bar_);

    monitor_ = new SessionMonitor(
        {svc_, *data_, files_, library_, notices_, session_, *modem_page_, *mail_page_, *network_page_, *this, *tick_},
        this);
    // With monitor_ as the context object, the connection ends if the monitor is destroyed.
    connect(tick_, &QTimer::timeout, monitor_, [this] {
        // Armed again first, so that ticks keep coming while this one waits in a box.
        monitor_->schedule_tick();
        monitor_->tick();
    });
    // The 5 s phonebook check runs only while set_running turns it on, as the
    // provider_watch_switched handler does.
    connect(phonebook_check_, &QTimer::timeout, monitor_, &SessionMonitor::check_phonebook);
    connect_monitor();
    connect(power_off_countdown_, &QTimer::timeout, this, &MainWindow::count_down_power_off);
    connect_settings_page();
    connect(network_page_, &NetworkPage::watch_state_shown, this,
            [this](const QString &text) { set_status_text(0, text); });
    // Only the Modem, Network and Mail pages are told when they are shown; the Settings and About
    // pages get no call.
    connect(pages_, &QTabWidget::currentChanged, this, [this] {
        if (pages_->currentWidget() == modem_page_)
            modem_page_->on_page_shown();
        else if (pages_->currentWidget() == network_page_)
            network_page_->on_page_shown();
        else if (pages_->currentWidget() == mail_page_)
            mail_page_->on_page_shown();
    });
    // A changed phonebook and a closed tariff window (see connect_monitor) both rerun
    // on_first_shown.
    connect(modem_page_, &ModemPage::phonebook_changed, this, &MainWindow::on_first_shown);
    connect(modem_page_, &ModemPage::tariff_window_asked, monitor_, &SessionMonitor::open_tariff_window);
    connect(modem_page_, &ModemPage::browser_options_asked, this, &MainWindow::open_network_settings);
    connect(mail_page_, &MailPage::listing_shown, this, [this] { pages_->setCurrentWidget(mail_page_); });
    // The hang-up button starts as it is given back after a hang-up.
    monitor_->restore_hang_up_button();
}

void MainWindow::turn_pages_from_anywhere()
{
    // The tab widget itself takes Ctrl+Tab only while the focus is inside it: on a button of the
    // right-hand column (where the focus comes back after the report window closes) the keys
    // would do nothing.
    const auto turn = [this](int step) {
        // While the tab widget is disabled, the keys do nothing.
        if (!pages_->isEnabled())
            return;
        const int count = pages_->count();
        for (int i = 1; i < count; ++i) {
            // Adding count keeps the sum non-negative, since step * i never goes below -(count -
            // 1). For example, with 5 pages and page 0 current, step -1 gives (0 - 1 + 5) % 5 = 4;
            // with page 4 current, step 1 gives (4 + 1 + 5) % 5 = 0.
            const int page = (pages_->currentIndex() + step * i + count) % count;
            // Disabled or hidden tabs are skipped. Because i stops before count, the current page
            // is never picked again, and if no other page qualifies, nothing changes.
            if (pages_->isTabEnabled(page) && pages_->isTabVisible(page)) {
                pages_->setCurrentIndex(page);
                return;
            }
        }
    };
    // Shift+Tab arrives as Backtab from some keyboards and as Tab with Shift from others.
    const std::pair<QKeySequence, int> keys[] = {{QKeySequence(Qt::CTRL | Qt::Key_Tab), 1},
                                                 {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), -1},
                                                 {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab), -1}};
    for (const auto &[sequence, step] : keys) {
        auto *shortcut = new QShortcut(sequence, this);
        // WindowShortcut makes the keys work wherever the focus is inside this window.
        shortcut->setContext(Qt::WindowShortcut);
        // The init-capture copies step, because C++17 does not let a lambda capture a structured
        // binding.
        connect(shortcut, &QShortcut::activated, this, [turn, step = step] { turn(step); });
    }
}

// The status bar has three panels: network watch state, modem watch state, and the clock, which
// takes the rest of the bar.
void MainWindow::build_status_bar()
{
    status_bar_ = named(new QStatusBar(this), "StatusBar1");
    status_bar_->setSizeGripEnabled(false);
    // Each watching panel as wide as designed, or as its longer text needs.
    const int widths[] = {205, 225};
    const QString longer[] = {tr("Слежение за сетью отключено"),
                              tr("Слежение за модемом отключено")};
    for (int i = 0; i < 2; ++i) {
        status_panels_[i] = new QLabel(longer[i], status_bar_);
        status_panels_[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        // Each panel is measured while it shows the longer of its messages. If that text needs 240
        // px, panel 1 gets 240 px instead of its designed 225 px, so the message is never cut.
        status_panels_[i]->setMinimumWidth(std::max(widths[i], status_panels_[i]->sizeHint().width()));
        status_bar_->addWidget(status_panels_[i]);
    }
    // Panel 1 was filled only to measure its width and starts empty; panel 0 keeps its text until
    // the network page reports its watch state.
    status_panels_[1]->clear();
    // The clock's panel takes the rest of the bar; the clock in it keeps one size.
    auto *clock_panel = new QFrame(status_bar_);
    clock_panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    auto *clock_row = new QHBoxLayout(clock_panel);
    clock_row->setContentsMargins(0, 0, 0, 0);
    // The pattern must have the same shape as the text the monitor sends through clock_shown, with
    // every digit written as 0. Otherwise the fixed size chosen from it would cut the clock.
    status_panels_[2] = new ClockLabel(tr("Текущая дата и время: 00.00.0000 00:00:00"), clock_panel);
    clock_row->addWidget(status_panels_[2]);
    clock_row->addStretch(1);
    status_bar_->addWidget(clock_panel, 1);
    // Index 2 names the ClockLabel itself, not the frame around it.
    for (int i = 0; i < 3; ++i)
        status_panels_[i]->setObjectName(QStringLiteral("StatusBar1Panel%1").arg(i));
}

QWidget *MainWindow::build_right_column()
{
    auto *column = named(new QWidget(this), "RightColumn");
    // As wide as its widest button, and no narrower than designed.
    column->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 22, 0, 4);

    calculator_button_ = named(new QPushButton(tr("Калькулятор"), column), "suiButton7");
    reports_button_ = named(new QPushButton(tr("Отчеты"), column), "suiButton8");
    layout->addWidget(calculator_button_);
    connect(calculator_button_, &QPushButton::clicked, this, &MainWindow::start_calculator);
    connect(reports_button_, &QPushButton::clicked, this, &MainWindow::open_reports);
    layout->addWidget(reports_button_);

    auto *power_row = new QHBoxLayout;
    power_off_picture_ =
        picture(pictures::power_off(), tr("Идет отсчет до автовыключения"), "Image6", column);
    power_off_countdown_label_ =
        named(new QLabel(tr("Включен режим автовыключения компьютера."), column), "Label46");
    power_off_countdown_label_->setWordWrap(true);
    power_row->addWidget(power_off_picture_);
    power_row->addWidget(power_off_countdown_label_, 1);
    layout->addLayout(power_row);
    // The power-off row stays hidden until a countdown is shown.
    power_off_picture_->hide();
    power_off_countdown_label_->hide();

    auto *lock_row = new QHBoxLayout;
    lock_picture_ = picture(pictures::lock(), tr("Блокировка Dial-up включена"), "Image12", column);
    dialup_lock_check_ = named(new QCheckBox(tr("Запрет Dual-up"), column), "dialup1");
    lock_row->addWidget(dialup_lock_check_, 1);
    // QCheckBox::clicked fires only on user clicks, not on setChecked, so lift_lock and
    // on_dialup_lock_clicked can set the box without calling this handler again.
    connect(dialup_lock_check_, &QCheckBox::clicked, this, &MainWindow::on_dialup_lock_clicked);
    lock_row->addWidget(lock_picture_);
    layout->addLayout(lock_row);
    lock_picture_->hide();

    hide_locked_button_ = named(new QPushButton(tr("Свернуть в Tray"), column), "suiButton12");
    layout->addWidget(hide_locked_button_);
    hide_locked_button_->hide();

    auto *activity_row = new QHBoxLayout;
    activity_row->addWidget(named(new QLabel(tr("Активность"), column), "Label47"));
    online_picture_ = picture(pictures::activity(true), tr("Есть активное подключение"), "Image13", column);
    offline_picture_ =
        picture(pictures::activity(false), tr("Нет активного подключения"), "Image14", column);
    activity_row->addWidget(online_picture_);
    activity_row->addWidget(offline_picture_);
    activity_row->addStretch(1);
    layout->addLayout(activity_row);
    // At start only the offline picture shows.
    online_picture_->hide();

    hang_up_button_ = named(new QPushButton(column), "Button21"); // captioned by restore_hang_up_button
    layout->addWidget(hang_up_button_);
    connect(hang_up_button_, &QPushButton::clicked, this, &MainWindow::on_hang_up_clicked);
    // The hang-up button stays hidden until a session is shown.
    hang_up_button_->hide();

    // The stretch pushes the exit button to the bottom of the column.
    layout->addStretch(1);
    exit_button_ = named(new QPushButton(tr("Выход"), column), "exitbut");
    exit_button_->setMinimumWidth(150);
    layout->addWidget(exit_button_);
    connect(exit_button_, &QPushButton::clicked, this, &MainWindow::on_exit_clicked);
    return column;
}

void MainWindow::connect_settings_page()
{
    const SettingsPage *page = settings_page_;
    // The result is not checked here; DataFiles::write_together already tells the user once about
    // a failed write.
    connect(page, &SettingsPage::settings_to_save, this, [this] { files_.save_settings(); });
    connect(page, &SettingsPage::net_watch_switched, network_page_, &NetworkPage::show_net_watch_state);
    connect(page, &SettingsPage::modem_watch_switched, this, &MainWindow::show_modem_watch_state);
    connect(page, &SettingsPage::provider_watch_switched, this,
            [this] { set_running(phonebook_check_, settings().provider_watch_off == 0); });
    connect(page, &SettingsPage::clock_hint_switched, this, [this](bool on) { session_.clock_hint_active = on; });
    connect(page, &SettingsPage::power_off_switched, this, &MainWindow::show_power_off);
    connect(page, &SettingsPage::provider_calibration_asked, monitor_, &SessionMonitor::run_provider_calibration);
    connect(page, &SettingsPage::card_calibration_asked, network_page_, &NetworkPage::offer_card_calibration);
    connect(page, &SettingsPage::unlock_granted, this, &MainWindow::lift_lock);
}

void MainWindow::connect_monitor()
{
    connect(monitor_, &SessionMonitor::session_started, this, [this] { show_session_state(true); });
    connect(monitor_, &SessionMonitor::session_ended, this, [this] { show_session_state(false); });
    connect(monitor_, &SessionMonitor::hang_up_pending, this, &MainWindow::show_hang_up_pending);
    // Panel 2 is the fixed-size ClockLabel, so the once-a-second update repaints only the clock
    // and does not lay out the window again.
    connect(monitor_, &SessionMonitor::clock_shown, this, [this](const QString &text) { set_status_text(2, text); });
    connect(monitor_, &SessionMonitor::tariff_window_closed, this, &MainWindow::on_first_shown);
}
