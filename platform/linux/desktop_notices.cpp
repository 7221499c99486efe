#include "desktop_notices.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace platform {
namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
// What the desktop knows the program by: its installed icon and desktop entry.
const QString kProgramName = QStringLiteral("velmora-xp");

QDBusMessage notify_call(const DesktopNotices::Notice &notice, uint replaces)
{
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
    QString body = notice.text;
    body.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // A click anywhere on the notice is its default action; the label is for servers that show it.
    const QStringList actions{QStringLiteral("default"),
                              QCoreApplication::translate("platform::DesktopNotices", "Скрыть подсказку")};
    const QVariantMap hints{{QStringLiteral("desktop-entry"), kProgramName},
                            {QStringLiteral("urgency"), QVariant::fromValue<uchar>(notice.error ? 2 : 1)}};
    call << QStringLiteral("Velmora XP") << replaces << kProgramName << notice.title << body << actions << hints
         << notice.timeout_s * 1000;
    return call;
}

} // namespace

DesktopNotices::DesktopNotices(const QDBusConnection &bus, int answer_ms)
    : bus_(bus), answer_ms_(answer_ms), watcher_(kService, bus_, QDBusServiceWatcher::WatchForRegistration),
      server_(bus_.isConnected())
{
    connect(&watcher_, &QDBusServiceWatcher::serviceRegistered, this, [this] { server_ = true; });
    bus_.connect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                 SLOT(action_invoked(uint, QString)));
    bus_.connect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"), this,
                 SLOT(notification_closed(uint, uint)));
}

void DesktopNotices::show(const Notice &notice)
{
    if (!server_) {
        if (on_refused)
            on_refused(notice);
        return;
    }
    hide_when_answered_ = false;
    if (waiting_)
        next_ = notice;
    else
        send(notice);
}

void DesktopNotices::hide()
{
    if (waiting_) {
        next_.reset();
        hide_when_answered_ = true;
    } else if (shown_ != 0) {
        close(std::exchange(shown_, 0));
    }
}

void DesktopNotices::send(const Notice &notice)
{
    waiting_ = true;
    auto *call = new QDBusPendingCallWatcher(bus_.asyncCall(notify_call(notice, shown_), answer_ms_), this);
    connect(call, &QDBusPendingCallWatcher::finished, this,
            [this, notice](QDBusPendingCallWatcher *answered_call) { answered(answered_call, notice); });
}

void DesktopNotices::answered(QDBusPendingCallWatcher *call, const Notice &notice)
{
    call->deleteLater();
    waiting_ = false;
    const QDBusPendingReply<uint> reply = *call;
    if (reply.isError()) {
        // No server, or one that failed: until one registers, notices go straight back.
        server_ = false;
        shown_ = 0;
        const Notice latest = next_.value_or(notice);
        next_.reset();
        if (!std::exchange(hide_when_answered_, false) && on_refused)
            on_refused(latest);
        return;
    }
    shown_ = reply.value();
    if (std::exchange(hide_when_answered_, false))
        hide();
    else if (next_)
        send(*std::exchange(next_, std::nullopt));
}

void DesktopNotices::close(uint id)
{
    QDBusMessage call =
        QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("CloseNotification"));
    call << id;
    // Closing a notice the server no longer has is answered with an error, and that is all.
    bus_.asyncCall(call, answer_ms_);
}

void DesktopNotices::action_invoked(uint id, const QString &action)
{
    if (id != 0 && id == shown_ && action == QLatin1String("default") && on_clicked)
        on_clicked();
}

void DesktopNotices::notification_closed(uint id, uint reason)
{
    if (id == 0 || id != shown_)
        return;
    shown_ = 0;
    // dunst closes a notice on a left click and sends the default action only on a middle one:
    // a notice the user dismissed was answered as a click would answer it, or the next forecast
    // would bring it straight back.
    constexpr uint kDismissedByUser = 2;
    if (reason == kDismissedByUser && on_clicked)
        on_clicked();
}

} // namespace platform
