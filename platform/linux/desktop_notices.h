#pragma once

#include <functional>
#include <optional>

#include <QDBusConnection>
#include <QDBusServiceWatcher>
#include <QObject>

class QDBusPendingCallWatcher;

namespace platform {

// One notice at a time in the desktop's own notification area (org.freedesktop.Notifications):
// each new one replaces the last, a click on it (or the user dismissing it) is told, and it can be
// taken back. Every call is asynchronous, so that the tick that shows a notice never waits on the
// desktop.
class DesktopNotices : public QObject {
    Q_OBJECT
public:
    struct Notice {
        QString title;
        QString text;
        bool error = false;
        int timeout_s = 0;
    };

    // A server that has not answered within `answer_ms` is taken to be gone.
    explicit DesktopNotices(const QDBusConnection &bus, int answer_ms = 5000);
    void show(const Notice &notice);
    void hide();
    // Whether notices go to a server: one answered, or none has failed since one registered.
    bool server() const { return server_; }
    // Whether a call waits for the server's answer.
    bool waiting() const { return waiting_; }

    // The user clicked our notice or dismissed it: either way it has been answered.
    std::function<void()> on_clicked;
    // A notice no server took (none runs, or it did not answer): the caller may show it itself.
    std::function<void(const Notice &)> on_refused;

private slots:
    void action_invoked(uint id, const QString &action);
    void notification_closed(uint id, uint reason);

private:
    void send(const Notice &notice);
    void answered(QDBusPendingCallWatcher *call, const Notice &notice);
    void close(uint id);

    QDBusConnection bus_;
    int answer_ms_;
    QDBusServiceWatcher watcher_;
    // Taken to be there until a call fails; a server that starts later is noticed by its name.
    bool server_;
    uint shown_ = 0; // the server's id for our notice on screen, 0 when none
    // One call at a time, so that each new notice can name the one it replaces: what comes while
    // a call waits for its answer is sent after it, or the answered notice is taken back.
    bool waiting_ = false;
    std::optional<Notice> next_;
    bool hide_when_answered_ = false;
};

} // namespace platform
