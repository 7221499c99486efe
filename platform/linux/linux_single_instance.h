#pragma once

#include <QLocalServer>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "platform/linux/linux_startup.h"
#include "platform/single_instance.h"

namespace platform {

// A local socket in the user's runtime folder: the first program listens on it, a later start
// connects, hands over how the desktop announced it, asks the first to come forward and ends.
class LinuxSingleInstance : public SingleInstance {
public:
    // `socket_name`: the socket's file name inside the runtime folder.
    explicit LinuxSingleInstance(QString socket_name = QStringLiteral("velmora-xp.socket"));
    bool claim() override;
    void on_activation_request(std::function<void()> handler) override { handler_ = std::move(handler); }

    // This start's announcement, which claim() hands to a program already running.
    void set_startup(StartupId startup) { startup_ = std::move(startup); }
    // The window that comes forward for a later start.
    void set_window(QWidget *window) { window_ = window; }

private:
    QString socket_path() const;
    void come_forward_later(StartupId startup);
    void come_forward(const StartupId &startup);

    QString socket_name_;
    QLocalServer server_;
    std::function<void()> handler_;
    StartupId startup_;
    QPointer<QWidget> window_;
};

} // namespace platform
