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

#include "drovik/Unit1.h"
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
    auto *label = named(new QLabel(parent), name);
    label->setPixmap(pixmap);
    label->setAccessibleName(state);
    return label;
}

QTimer *timer(QObject *parent, const char *name, int interval_ms)
{
    auto *t = named(new QTimer(parent), name);
    t->setInterval(interval_ms);
    return t;
}

} // namespace

void TForm1::build_frame()
{
    setObjectName(QStringLiteral("TForm1"));
    // The designed size is where the window starts; its layouts set the least size at which
    // nothing is cut, for the type and scale of the desktop.
    resize(749, 433);
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (screen != nullptr && platform::can_place_windows())
        move(screen->availableGeometry().center() - rect().center());

    Timer1 = timer(this, "Timer1", 1000);
    Timer1->setTimerType(Qt::PreciseTimer);
    Timer1->setSingleShot(true);
    Timer2 = timer(this, "Timer2", 5000);
    Timer3 = timer(this, "Timer3", 1000);
    Timer3->setTimerType(Qt::PreciseTimer);
    Card1 = timer(this, "Card1", 3600000);
    Card2 = timer(this, "Card2", 3600000);
    autopower = timer(this, "autopower", 300000);
    mail = timer(this, "mail", 300000);

    PageControl1 = named(new PageTabs(this), "PageControl1");
    modem_page_ = new ModemPage(*data_, svc_, notices_, session_, PageControl1);
    network_page_ = new NetworkPage(*data_, svc_, notices_, *Timer3, {Card1, Card2}, PageControl1);
    mail_page_ = new MailPage(*data_, svc_, notices_, session_, *mail, PageControl1);
    settings_page_ = new SettingsPage(*data_, svc_, notices_, *autopower, PageControl1);
    const std::tuple<QWidget *, const char *, QString> pages[] = {
        {modem_page_, "suiTabSheet1", QStringLiteral("Модем")},
        {network_page_, "suiTabSheet2", QStringLiteral("Сеть")},
        {mail_page_, "suiTabSheet5", QStringLiteral("Почта")},
        {settings_page_, "suiTabSheet6", QStringLiteral("Настройки")},
        {new AboutPage(PageControl1), "suiTabSheet3", QStringLiteral("О программе")}};
    for (const auto &[page, name, caption] : pages)
        PageControl1->addTab(named(page, name), caption);
    turn_pages_from_anywhere();
    build_status_bar();

    auto *top = new QHBoxLayout;
    top->setContentsMargins(4, 4, 4, 0);
    top->addWidget(PageControl1, 1);
    top->addWidget(build_right_column());
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(2);
    outer->addLayout(top, 1);
    outer->addWidget(StatusBar1);

    monitor_ = new SessionMonitor({svc_, *data_, files_, library_, notices_, session_, *modem_page_, *mail_page_,
                                   *network_page_, *this, *Timer1},
                                  this);
    connect(Timer1, &QTimer::timeout, monitor_, [this] {
        // Armed again first, so that ticks keep coming while this one waits in a box.
        monitor_->schedule_tick();
        monitor_->Timer1Timer();
    });
    connect(Timer2, &QTimer::timeout, monitor_, &SessionMonitor::check_prov);
    connect_monitor();
    connect(autopower, &QTimer::timeout, this, &TForm1::autopowerTimer);
    connect_settings_page();
    connect(network_page_, &NetworkPage::watch_state_shown, this,
            [this](const QString &text) { set_status_text(0, text); });
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] {
        if (PageControl1->currentWidget() == modem_page_)
            modem_page_->TabSheet1Show();
        else if (PageControl1->currentWidget() == network_page_)
            network_page_->TabSheet2Show();
        else if (PageControl1->currentWidget() == mail_page_)
            mail_page_->TabSheet5Show();
    });
    connect(modem_page_, &ModemPage::phonebook_changed, this, &TForm1::FormShow);
    connect(modem_page_, &ModemPage::tariff_window_asked, monitor_, &SessionMonitor::suiButton22Click);
    connect(modem_page_, &ModemPage::browser_options_asked, this, &TForm1::fsBitBtn17Click);
    connect(mail_page_, &MailPage::listing_shown, this, [this] { PageControl1->setCurrentWidget(mail_page_); });
    // The hang-up button starts as it is given back after a hang-up.
    monitor_->restore_hang_up_button();
}

void TForm1::turn_pages_from_anywhere()
{
    // The tab widget itself takes Ctrl+Tab only while the focus is inside it: on a button of the
    // right-hand column (where the focus comes back after the report window closes) the keys
    // would do nothing.
    const auto turn = [this](int step) {
        if (!PageControl1->isEnabled())
            return;
        const int count = PageControl1->count();
        for (int i = 1; i < count; ++i) {
            const int page = (PageControl1->currentIndex() + step * i + count) % count;
            if (PageControl1->isTabEnabled(page) && PageControl1->isTabVisible(page)) {
                PageControl1->setCurrentIndex(page);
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
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, [turn, step = step] { turn(step); });
    }
}

void TForm1::build_status_bar()
{
    StatusBar1 = named(new QStatusBar(this), "StatusBar1");
    StatusBar1->setSizeGripEnabled(false);
    // Each watching panel as wide as designed, or as its longer text needs.
    const int widths[] = {205, 225};
    const QString longer[] = {QStringLiteral("Слежение за сетью отключено"),
                              QStringLiteral("Слежение за модемом отключено")};
    for (int i = 0; i < 2; ++i) {
        status_panels[i] = new QLabel(longer[i], StatusBar1);
        status_panels[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        status_panels[i]->setMinimumWidth(std::max(widths[i], status_panels[i]->sizeHint().width()));
        StatusBar1->addWidget(status_panels[i]);
    }
    status_panels[1]->clear();
    // The clock's panel takes the rest of the bar; the clock in it keeps one size.
    auto *clock_panel = new QFrame(StatusBar1);
    clock_panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    auto *clock_row = new QHBoxLayout(clock_panel);
    clock_row->setContentsMargins(0, 0, 0, 0);
    status_panels[2] = new ClockLabel(QStringLiteral("Текущая дата и время: 00.00.0000 00:00:00"), clock_panel);
    clock_row->addWidget(status_panels[2]);
    clock_row->addStretch(1);
    StatusBar1->addWidget(clock_panel, 1);
    for (int i = 0; i < 3; ++i)
        status_panels[i]->setObjectName(QStringLiteral("StatusBar1Panel%1").arg(i));
}

QWidget *TForm1::build_right_column()
{
    auto *column = named(new QWidget(this), "RightColumn");
    // As wide as its widest button, and no narrower than designed.
    column->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 22, 0, 4);

    suiButton7 = named(new QPushButton(QStringLiteral("Калькулятор"), column), "suiButton7");
    suiButton8 = named(new QPushButton(QStringLiteral("Отчеты"), column), "suiButton8");
    layout->addWidget(suiButton7);
    connect(suiButton7, &QPushButton::clicked, this, &TForm1::fsBitBtn6Click);
    connect(suiButton8, &QPushButton::clicked, this, &TForm1::fsBitBtn7Click);
    layout->addWidget(suiButton8);

    auto *power_row = new QHBoxLayout;
    Image6 = picture(pictures::power_off(), QStringLiteral("Идет отсчет до автовыключения"), "Image6", column);
    Label46 = named(new QLabel(QStringLiteral("Включен режим автовыключения компьютера."), column), "Label46");
    Label46->setWordWrap(true);
    power_row->addWidget(Image6);
    power_row->addWidget(Label46, 1);
    layout->addLayout(power_row);
    Image6->hide();
    Label46->hide();

    auto *lock_row = new QHBoxLayout;
    Image12 = picture(pictures::lock(), QStringLiteral("Блокировка Dial-up включена"), "Image12", column);
    dialup1 = named(new QCheckBox(QStringLiteral("Запрет Dual-up"), column), "dialup1");
    lock_row->addWidget(dialup1, 1);
    connect(dialup1, &QCheckBox::clicked, this, &TForm1::dialup123Click);
    lock_row->addWidget(Image12);
    layout->addLayout(lock_row);
    Image12->hide();

    suiButton12 = named(new QPushButton(QStringLiteral("Свернуть в Tray"), column), "suiButton12");
    layout->addWidget(suiButton12);
    suiButton12->hide();

    auto *activity_row = new QHBoxLayout;
    activity_row->addWidget(named(new QLabel(QStringLiteral("Активность"), column), "Label47"));
    Image13 = picture(pictures::activity(true), QStringLiteral("Есть активное подключение"), "Image13", column);
    Image14 = picture(pictures::activity(false), QStringLiteral("Нет активного подключения"), "Image14", column);
    activity_row->addWidget(Image13);
    activity_row->addWidget(Image14);
    activity_row->addStretch(1);
    layout->addLayout(activity_row);
    Image13->hide();

    Button21 = named(new QPushButton(column), "Button21"); // captioned by restore_hang_up_button
    layout->addWidget(Button21);
    connect(Button21, &QPushButton::clicked, this, &TForm1::Button21Click);
    Button21->hide();

    layout->addStretch(1);
    exitbut = named(new QPushButton(QStringLiteral("Выход"), column), "exitbut");
    exitbut->setMinimumWidth(150);
    layout->addWidget(exitbut);
    connect(exitbut, &QPushButton::clicked, this, &TForm1::exitbutClick);
    return column;
}

void TForm1::connect_settings_page()
{
    const SettingsPage *page = settings_page_;
    connect(page, &SettingsPage::settings_to_save, this, [this] { files_.Save_ini(); });
    connect(page, &SettingsPage::net_watch_switched, network_page_, &NetworkPage::show_net_watch_state);
    connect(page, &SettingsPage::modem_watch_switched, this, &TForm1::show_modem_watch_state);
    connect(page, &SettingsPage::provider_watch_switched, this,
            [this] { set_running(Timer2, settings().provider_watch_off == 0); });
    connect(page, &SettingsPage::clock_hint_switched, this, [this](bool on) { session_.clock_hint_active = on; });
    connect(page, &SettingsPage::power_off_switched, this, &TForm1::show_power_off);
    connect(page, &SettingsPage::provider_calibration_asked, monitor_, &SessionMonitor::suiButton1Click);
    connect(page, &SettingsPage::card_calibration_asked, network_page_, &NetworkPage::suiButton2Click);
    connect(page, &SettingsPage::unlock_granted, this, &TForm1::lift_lock);
}

void TForm1::connect_monitor()
{
    connect(monitor_, &SessionMonitor::session_started, this, [this] { show_session_state(true); });
    connect(monitor_, &SessionMonitor::session_ended, this, [this] { show_session_state(false); });
    connect(monitor_, &SessionMonitor::hang_up_pending, this, &TForm1::show_hang_up_pending);
    connect(monitor_, &SessionMonitor::clock_shown, this, [this](const QString &text) { set_status_text(2, text); });
    connect(monitor_, &SessionMonitor::tariff_window_closed, this, &TForm1::FormShow);
}
