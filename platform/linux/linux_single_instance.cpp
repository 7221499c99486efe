#include "linux_single_instance.h"

#include <memory>
#include <utility>

#include <QDir>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>

namespace platform {
namespace {

// One line each; "activate" comes last and acts on what came before it. A program of an
// earlier version sends only that line.
constexpr char kActivate[] = "activate";
constexpr char kStartupId[] = "startup-id ";
constexpr char kActivationToken[] = "activation-token ";
// A line, with its break, is read no further than this, and an id may be no longer than
// kMaxId: each byte of an X11 id becomes part of a window property and of 20-byte messages to
// every client of the display. Far more than any real id; whoever sends more is no later start
// of ours.
constexpr qsizetype kMaxRequest = 4096;
constexpr qsizetype kMaxId = 1024;

QByteArray request(const StartupId &startup)
{
    QByteArray text;
    if (!startup.x11.isEmpty() && startup.x11.size() <= kMaxId)
        text += kStartupId + startup.x11 + '\n';
    if (!startup.wayland.isEmpty() && startup.wayland.size() <= kMaxId)
        text += kActivationToken + startup.wayland + '\n';
    return text + kActivate + '\n';
}

} // namespace

LinuxSingleInstance::LinuxSingleInstance(QString socket_name) : socket_name_(std::move(socket_name))
{
    QObject::connect(&server_, &QLocalServer::newConnection, &server_, [this] {
        while (QLocalSocket *peer = server_.nextPendingConnection()) {
            QObject::connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
            auto startup = std::make_shared<StartupId>();
            QObject::connect(peer, &QLocalSocket::readyRead, peer, [this, peer, startup] {
                while (peer->canReadLine()) {
                    QByteArray line = peer->readLine(kMaxRequest);
                    if (!line.endsWith('\n')) {
                        // No end within reason: no id, but a start that still wants the window.
                        peer->abort();
                        come_forward_later({});
                        return;
                    }
                    line.chop(1);
                    if (line.startsWith(kStartupId))
                        startup->x11 = line.mid(qsizetype(sizeof kStartupId) - 1);
                    else if (line.startsWith(kActivationToken))
                        startup->wayland = line.mid(qsizetype(sizeof kActivationToken) - 1);
                    else if (line == kActivate)
                        come_forward_later(std::exchange(*startup, {}));
                    if (startup->x11.size() > kMaxId || startup->wayland.size() > kMaxId) {
                        peer->abort();
                        come_forward_later({});
                        return;
                    }
                }
                if (peer->bytesAvailable() > kMaxRequest) {
                    peer->abort();
                    come_forward_later({});
                }
            });
        }
    });
}

void LinuxSingleInstance::come_forward_later(StartupId startup)
{
    // Coming forward may open a box with a loop of its own, in which the later start ends and
    // its socket is deleted: it runs after the socket's signal, never inside it.
    QMetaObject::invokeMethod(
        &server_, [this, startup = std::move(startup)] { come_forward(startup); }, Qt::QueuedConnection);
}

void LinuxSingleInstance::come_forward(const StartupId &startup)
{
    if (handler_)
        come_forward_for(startup, window_, handler_);
}

QString LinuxSingleInstance::socket_path() const
{
    // XDG_RUNTIME_DIR, or else a folder Qt makes private to the user (mode 0700, owner checked).
    return QDir(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation)).filePath(socket_name_);
}

bool LinuxSingleInstance::claim()
{
    const QString path = socket_path();
    // Two programs started at the same moment must not both become the first.
    QLockFile lock(path + QStringLiteral(".lock"));
    lock.lock();

    QLocalSocket probe;
    probe.connectToServer(path);
    if (probe.waitForConnected(1000)) {
        probe.write(request(startup_));
        probe.waitForBytesWritten(1000);
        probe.disconnectFromServer();
        return false;
    }
    // Nobody answers: a socket left over from a program that did not end cleanly.
    QLocalServer::removeServer(path);
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    server_.listen(path);
    return true;
}

} // namespace platform
