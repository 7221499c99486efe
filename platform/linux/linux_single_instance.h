#pragma once

#include <functional>
#include <map>
#include <memory>

#include <QPointer>
#include <QSocketNotifier>
#include <QString>
#include <QWidget>

#include "platform/linux/linux_startup.h"
#include "platform/single_instance.h"

namespace platform {

// A local socket in the user's runtime folder: the first program listens on it, a later start
// connects, hands over how the desktop announced it, asks the first to come forward and ends.
// Plain sockets under the event loop: the network library stays out of the program's start.
class LinuxSingleInstance : public SingleInstance {
public:
    // `socket_name`: the socket's file name inside the runtime folder.
    explicit LinuxSingleInstance(QString socket_name = QStringLiteral("velmora-xp.socket"));
    ~LinuxSingleInstance() override;
    LinuxSingleInstance(const LinuxSingleInstance &) = delete;
    LinuxSingleInstance &operator=(const LinuxSingleInstance &) = delete;

    bool claim() override;
    void on_activation_request(std::function<void()> handler) override { handler_ = std::move(handler); }

    // This start's announcement, which claim() hands to a program already running.
    void set_startup(StartupId startup) { startup_ = std::move(startup); }
    // The window that comes forward for a later start.
    void set_window(QWidget *window) { window_ = window; }

private:
    // A later start's connection and what it has sent so far.
    struct Peer {
        std::unique_ptr<QSocketNotifier> readable;
        QByteArray pending;
        StartupId startup;
    };

    QString socket_path() const;
    void accept_peers();
    // Reads what `fd` has; false when the connection is done with.
    bool read_peer(int fd, Peer &peer);
    void drop_peer(int fd);
    void come_forward_later(StartupId startup);
    void come_forward(const StartupId &startup);

    QString socket_name_;
    int listener_ = -1;
    // The socket's file, removed when the instance ends.
    QByteArray listening_at_;
    std::unique_ptr<QSocketNotifier> incoming_;
    std::map<int, Peer> peers_;
    std::function<void()> handler_;
    StartupId startup_;
    QPointer<QWidget> window_;
    // Ends with the instance: a request queued before then is dropped.
    QObject context_;
};

} // namespace platform
