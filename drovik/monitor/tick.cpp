// The monitor tick: the clock in the status bar, the card save schedule and the dial-up session.
#include <QTimer>
#include <QWidget>

#include "datastore/formats.h"
#include "drovik/adapters/network_page.h"
#include "drovik/monitor/modem_page.h"
#include "drovik/monitor/running_session.h"
#include "drovik/monitor/session_monitor.h"
#include "drovik/shell/notices.h"

namespace {

// Marks a tick as running for its whole length, however it is left.
class TickScope {
public:
    explicit TickScope(bool &flag) : flag_(flag) { flag_ = true; }
    ~TickScope() { flag_ = false; }
    TickScope(const TickScope &) = delete;
    TickScope &operator=(const TickScope &) = delete;

private:
    bool &flag_;
};

// The tick runs once a second, just after the wall clock's second begins: the balloons and the
// five-minute warning wait for the first 100 ms of a second, the daily card save and the status
// bar clock for the second itself, and the mail check for each whole second of a session.
// Faster ticks would see nothing new and keep an idle program awake.
constexpr int kTickOffsetMs = 20;

} // namespace

SessionMonitor::SessionMonitor(Parts parts, QObject *parent)
    : QObject(parent), svc_(parts.services), data_(parts.data), files_(parts.files), library_(parts.library),
      notices_(parts.notices), session_(parts.session), modem_page_(parts.modem), mail_page_(parts.mail),
      network_page_(parts.network), window_(parts.window), tick_(parts.tick), hang_up_patience_(new QTimer(this))
{
    // A line that stays up after a hang-up may be dropped again.
    hang_up_patience_->setObjectName(QStringLiteral("hang_up_patience"));
    hang_up_patience_->setInterval(30000);
    hang_up_patience_->setSingleShot(true);
    connect(hang_up_patience_, &QTimer::timeout, this, &SessionMonitor::restore_hang_up_button);
}

void SessionMonitor::tick()
{
    // A tick that starts while an earlier one waits in a message box, a wait or a mail check
    // does nothing: a session must end, and a warning be shown, only once.
    if (in_tick_)
        return;
    const TickScope scope(in_tick_);
    // The tick settles the session first and tells last: a power-off or the exit that runs while
    // one of its boxes is open then finds the session as the tick left it.
    notices_.hold();
    tick_steps();
    notices_.release();
}

void SessionMonitor::tick_steps()
{
    const std::uint64_t ended_before = sessions_ended_;
    if (!svc_.tray.visible() && !window_.isVisible())
        svc_.tray.set_visible(true);

    emit clock_shown(
        tr("Текущая дата и время: %1").arg(datastore::Formats::russian().date_time_text(svc_.clock.now())));

    if (settings().net_watch_off == 0) {
        network_page_.adapter_save_schedule();
        // A card's question was open: a power-off may have ended the session meanwhile.
        if (sessions_ended_ != ended_before)
            return;
    }

    if (count_connections() == 1) {
        // Online from the first tick: the mail check two seconds into the session runs on it,
        // since the next tick is a second later.
        if (!session_.online) {
            session_start_steps();
            session_.online = true;
        }
        update_session();
    } else if (session_.online) {
        session_end_steps();
    }
}

void SessionMonitor::schedule_tick()
{
    const int msec = datastore::decode_time(svc_.clock.now()).msec;
    tick_.start(1000 - msec + kTickOffsetMs);
}

int SessionMonitor::count_connections()
{
    if (settings().modem_watch_off == 1)
        return 0;
    return static_cast<int>(svc_.dialup.active_connections().size());
}
