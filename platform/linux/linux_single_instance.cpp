#include "linux_single_instance.h"

#include <cerrno>
#include <cstring>
#include <utility>

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QStandardPaths>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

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
// How long a later start waits for the first to take its request.
constexpr int kHandOverMs = 1000;

QByteArray request(const StartupId &startup)
{
    QByteArray text;
    if (!startup.x11.isEmpty() && startup.x11.size() <= kMaxId)
        text += kStartupId + startup.x11 + '\n';
    if (!startup.wayland.isEmpty() && startup.wayland.size() <= kMaxId)
        text += kActivationToken + startup.wayland + '\n';
    return text + kActivate + '\n';
}

// The socket's address; false when the path does not fit one.
bool address_of(const QString &path, sockaddr_un &address)
{
    const QByteArray bytes = QFile::encodeName(path);
    address = {};
    address.sun_family = AF_UNIX;
    if (bytes.size() >= static_cast<qsizetype>(sizeof address.sun_path))
        return false;
    std::memcpy(address.sun_path, bytes.constData(), static_cast<std::size_t>(bytes.size()));
    return true;
}

// Sends the whole of `text`, waiting for the first program no longer than kHandOverMs.
void send_all(int fd, const QByteArray &text)
{
    qsizetype sent = 0;
    while (sent < text.size()) {
        const ssize_t n = ::send(fd, text.constData() + sent, static_cast<std::size_t>(text.size() - sent),
                                 MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            sent += n;
        } else if (n < 0 && errno == EAGAIN) {
            pollfd writable{fd, POLLOUT, 0};
            if (::poll(&writable, 1, kHandOverMs) <= 0)
                return;
        } else if (n < 0 && errno != EINTR) {
            return;
        }
    }
}

} // namespace

LinuxSingleInstance::LinuxSingleInstance(QString socket_name) : socket_name_(std::move(socket_name)) {}

LinuxSingleInstance::~LinuxSingleInstance()
{
    for (auto &[fd, peer] : peers_) {
        peer.readable.reset();
        ::close(fd);
    }
    incoming_.reset();
    if (listener_ >= 0) {
        ::close(listener_);
        ::unlink(listening_at_.constData());
    }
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

    sockaddr_un address{};
    const bool addressable = address_of(path, address);
    const int probe = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // A first program too busy to take the connection is waited for no longer than the rest.
    const timeval patience{kHandOverMs / 1000, 0};
    if (probe >= 0)
        ::setsockopt(probe, SOL_SOCKET, SO_SNDTIMEO, &patience, sizeof patience);
    if (addressable && probe >= 0 &&
        ::connect(probe, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0) {
        send_all(probe, request(startup_));
        ::close(probe);
        return false;
    }
    if (probe >= 0)
        ::close(probe);
    // Nobody answers: a socket left over from a program that did not end cleanly.
    const QByteArray file = QFile::encodeName(path);
    ::unlink(file.constData());
    listener_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (listener_ < 0)
        return true;
    // Only this user may ask the program to come forward.
    const mode_t mask = ::umask(0077);
    const bool bound = addressable && ::bind(listener_, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    ::umask(mask);
    if (!bound || ::listen(listener_, 16) != 0) {
        ::close(listener_);
        listener_ = -1;
        return true;
    }
    listening_at_ = file;
    incoming_ = std::make_unique<QSocketNotifier>(listener_, QSocketNotifier::Read);
    QObject::connect(incoming_.get(), &QSocketNotifier::activated, &context_, [this] { accept_peers(); });
    return true;
}

void LinuxSingleInstance::accept_peers()
{
    for (;;) {
        const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0)
            return;
        Peer &peer = peers_[fd];
        peer.readable = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
        QObject::connect(peer.readable.get(), &QSocketNotifier::activated, &context_, [this, fd] {
            const auto found = peers_.find(fd);
            if (found != peers_.end() && !read_peer(fd, found->second))
                drop_peer(fd);
        });
    }
}

bool LinuxSingleInstance::read_peer(int fd, Peer &peer)
{
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n == 0)
            return false;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno == EAGAIN;
        }
        peer.pending.append(buffer, n);
        for (qsizetype end; (end = peer.pending.indexOf('\n')) >= 0;) {
            if (end >= kMaxRequest) {
                // No end within reason: no id, but a start that still wants the window.
                come_forward_later({});
                return false;
            }
            const QByteArray line = peer.pending.left(end);
            peer.pending.remove(0, end + 1);
            if (line.startsWith(kStartupId))
                peer.startup.x11 = line.mid(qsizetype(sizeof kStartupId) - 1);
            else if (line.startsWith(kActivationToken))
                peer.startup.wayland = line.mid(qsizetype(sizeof kActivationToken) - 1);
            else if (line == kActivate)
                come_forward_later(std::exchange(peer.startup, {}));
            if (peer.startup.x11.size() > kMaxId || peer.startup.wayland.size() > kMaxId) {
                come_forward_later({});
                return false;
            }
        }
        if (peer.pending.size() > kMaxRequest) {
            come_forward_later({});
            return false;
        }
    }
}

void LinuxSingleInstance::drop_peer(int fd)
{
    // Its notifier may be the one whose signal is running.
    const auto found = peers_.find(fd);
    found->second.readable->setEnabled(false);
    found->second.readable.release()->deleteLater();
    peers_.erase(found);
    ::close(fd);
}

void LinuxSingleInstance::come_forward_later(StartupId startup)
{
    // Coming forward may open a box with a loop of its own, in which the later start ends and
    // its connection is dropped: it runs after the socket's signal, never inside it.
    QMetaObject::invokeMethod(
        &context_, [this, startup = std::move(startup)] { come_forward(startup); }, Qt::QueuedConnection);
}

void LinuxSingleInstance::come_forward(const StartupId &startup)
{
    if (handler_)
        come_forward_for(startup, window_, handler_);
}

} // namespace platform
