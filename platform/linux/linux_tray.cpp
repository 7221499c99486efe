#include "linux_tray.h"

#include <QPainter>
#include <QPixmap>

namespace platform {
namespace {

// A plain disc: grey while idle, green while a session is watched.
QIcon disc(const QColor &color)
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(color);
    painter.setPen(QPen(Qt::black, 2));
    painter.drawEllipse(3, 3, 26, 26);
    return QIcon(pixmap);
}

} // namespace

LinuxTray::LinuxTray(const QDBusConnection &session_bus, bool can_place)
    : notices_(session_bus), can_place_(can_place)
{
    set_image(TrayImage::Idle);
    notices_.on_refused = [this](const DesktopNotices::Notice &notice) { show_own_balloon(notice); };
}

bool LinuxTray::available() const
{
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void LinuxTray::set_image(TrayImage image)
{
    icon_.setIcon(disc(image == TrayImage::Online ? QColor(40, 170, 60) : QColor(150, 150, 150)));
}

void LinuxTray::show_balloon(const QString &title, const QString &text, BalloonIcon icon, int timeout_s)
{
    // A server that started since our balloon was shown takes the new notice: ours gives way.
    if (notices_.server() && balloon_)
        balloon_->hide();
    notices_.show({title, text, icon == BalloonIcon::Error, timeout_s});
}

void LinuxTray::show_own_balloon(const DesktopNotices::Notice &notice)
{
    if (!can_place_)
        return;
    const QRect at = available() && icon_.isVisible() ? icon_.geometry() : QRect();
    own_balloon().show_at(at, notice.title, notice.text, notice.error, notice.timeout_s);
}

Balloon &LinuxTray::own_balloon() const
{
    // Made when first needed: a desktop with a notification server never needs it.
    if (!balloon_) {
        balloon_ = std::make_unique<Balloon>();
        balloon_->on_clicked = balloon_clicked_;
    }
    return *balloon_;
}

void LinuxTray::hide_balloon()
{
    if (balloon_)
        balloon_->hide();
    notices_.hide();
}

void LinuxTray::on_balloon_clicked(std::function<void()> handler)
{
    balloon_clicked_ = handler;
    if (balloon_)
        balloon_->on_clicked = handler;
    notices_.on_clicked = std::move(handler);
}

void LinuxTray::on_activated(std::function<void()> handler)
{
    // A StatusNotifier item's Activate comes as Trigger, and so does an XEmbed icon's first click;
    // the DoubleClick that may follow on XEmbed is that same click, already answered.
    QObject::connect(&icon_, &QSystemTrayIcon::activated, &icon_,
                     [handler = std::move(handler)](QSystemTrayIcon::ActivationReason reason) {
                         if (reason == QSystemTrayIcon::Trigger)
                             handler();
                     });
}

} // namespace platform
