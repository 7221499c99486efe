#pragma once

#include <cstdint>
#include <functional>

#include <QByteArray>

class QWidget;
struct xcb_connection_t;

namespace platform {

// How the desktop announced a start (the busy cursor of a menu entry with StartupNotify): the
// X11 startup notification id and the Wayland activation token.
struct StartupId {
    QByteArray x11;     // DESKTOP_STARTUP_ID
    QByteArray wayland; // XDG_ACTIVATION_TOKEN

    // Read before the application exists: Qt's X11 connection takes its variable out of the
    // environment. A value with a line break is no id and is left out.
    static StartupId from_environment();
    bool empty() const { return x11.isEmpty() && wayland.isEmpty(); }
};

// A start that shows no window of its own (into the tray): its busy cursor ends now, and its
// token is not left for a later activation, which a desktop would refuse as stale.
void complete_startup(const StartupId &id);

// Another start's id, handed over to this program, around `come_forward` (which shows and
// activates `window`): the desktop activates the window for that start, with its time (focus
// stealing prevention lets it), and that start's busy cursor ends.
void come_forward_for(const StartupId &id, QWidget *window, const std::function<void()> &come_forward);

namespace x11 {

// The startup notification message that ends the start `id`.
QByteArray remove_message(const QByteArray &id);
// Broadcasts a startup notification message on the root window, in pieces of 20 bytes.
void send_startup_message(xcb_connection_t *c, const QByteArray &message);
// Tells the window manager which start the window `window` belongs to.
void set_startup_id(xcb_connection_t *c, std::uint32_t window, const QByteArray &id);

} // namespace x11

} // namespace platform
