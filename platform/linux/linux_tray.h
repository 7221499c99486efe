#pragma once

#include <functional>
#include <memory>

#include <QDBusConnection>
#include <QSystemTrayIcon>

#include "platform/linux/balloon.h"
#include "platform/linux/desktop_notices.h"
#include "platform/placement.h"
#include "platform/tray.h"

namespace platform {

// The tray icon through Qt's system tray support (an XEmbed tray, or the StatusNotifier items of
// KDE and of GNOME's extension, on X11 and Wayland alike). Balloons go to the desktop's
// notification server; without one, a balloon of our own shows them where a window can be placed,
// and elsewhere they are dropped.
class LinuxTray : public Tray {
public:
    explicit LinuxTray(const QDBusConnection &session_bus = QDBusConnection::sessionBus(),
                       bool can_place = can_place_windows());
    bool available() const override;
    bool visible() const override { return icon_.isVisible(); }
    void set_visible(bool on) override { icon_.setVisible(on); }
    void set_image(TrayImage image) override;
    void set_hint(const QString &text) override { icon_.setToolTip(text); }
    void set_menu(QMenu *menu) override { icon_.setContextMenu(menu); }
    void show_balloon(const QString &title, const QString &text, BalloonIcon icon, int timeout_s) override;
    void hide_balloon() override;
    void on_balloon_clicked(std::function<void()> handler) override;
    void on_activated(std::function<void()> handler) override;

    // The balloon on screen and the desktop's notices, for tests and screenshots.
    const Balloon &balloon() const { return own_balloon(); }
    const DesktopNotices &notices() const { return notices_; }

private:
    void show_own_balloon(const DesktopNotices::Notice &notice);
    Balloon &own_balloon() const;

    QSystemTrayIcon icon_;
    mutable std::unique_ptr<Balloon> balloon_;
    std::function<void()> balloon_clicked_;
    DesktopNotices notices_;
    bool can_place_;
};

} // namespace platform
