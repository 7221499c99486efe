#include "linux_startup.h"

#include <cstdlib>
#include <cstring>

#include <QGuiApplication>
#include <QWidget>

#include "x11_atom.h"

namespace platform {
namespace {

QByteArray environment_value(const char *name)
{
    const QByteArray value = qgetenv(name);
    return value.contains('\n') || value.contains('\r') ? QByteArray() : value;
}

xcb_connection_t *x11_connection()
{
    auto *x11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 != nullptr ? x11->connection() : nullptr;
}


} // namespace

StartupId StartupId::from_environment()
{
    return {environment_value("DESKTOP_STARTUP_ID"), environment_value("XDG_ACTIVATION_TOKEN")};
}

void complete_startup(const StartupId &id)
{
    qunsetenv("XDG_ACTIVATION_TOKEN");
    if (xcb_connection_t *c = x11_connection(); c != nullptr && !id.x11.isEmpty())
        x11::send_startup_message(c, x11::remove_message(id.x11));
}

void come_forward_for(const StartupId &id, QWidget *window, const std::function<void()> &come_forward)
{
    xcb_connection_t *c = x11_connection();
    // Before the window is mapped or activated: the window manager reads the start's time from
    // the id when it maps the window, or activates a mapped one when the id changes.
    if (c != nullptr && window != nullptr && !id.x11.isEmpty())
        x11::set_startup_id(c, static_cast<std::uint32_t>(window->winId()), id.x11);
    // Qt's Wayland activation presents the token it finds here, once.
    if (!id.wayland.isEmpty())
        qputenv("XDG_ACTIVATION_TOKEN", id.wayland);
    come_forward();
    if (c != nullptr && !id.x11.isEmpty())
        x11::send_startup_message(c, x11::remove_message(id.x11));
}

namespace x11 {

QByteArray remove_message(const QByteArray &id)
{
    // Values with a space, a quote or a backslash are quoted, the last two escaped.
    if (!id.contains(' ') && !id.contains('"') && !id.contains('\\'))
        return "remove: ID=" + id;
    QByteArray quoted = id;
    quoted.replace('\\', "\\\\").replace('"', "\\\"");
    return "remove: ID=\"" + quoted + '"';
}

void send_startup_message(xcb_connection_t *c, const QByteArray &message)
{
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const xcb_atom_t begin = x11_atom(c, "_NET_STARTUP_INFO_BEGIN");
    const xcb_atom_t more = x11_atom(c, "_NET_STARTUP_INFO");
    // A window of its own names the sender, so that listeners never join the pieces of two
    // messages sent at once.
    const xcb_window_t sender = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, sender, root, -100, -100, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, 0, nullptr);

    const QByteArray bytes = message + '\0';
    for (qsizetype sent = 0; sent < bytes.size(); sent += 20) {
        xcb_client_message_event_t piece{};
        piece.response_type = XCB_CLIENT_MESSAGE;
        piece.format = 8;
        piece.window = sender;
        piece.type = sent == 0 ? begin : more;
        std::memcpy(piece.data.data8, bytes.constData() + sent, static_cast<std::size_t>(std::min<qsizetype>(20, bytes.size() - sent)));
        xcb_send_event(c, 0, root, XCB_EVENT_MASK_PROPERTY_CHANGE, reinterpret_cast<const char *>(&piece));
    }
    xcb_destroy_window(c, sender);
    xcb_flush(c);
}

void set_startup_id(xcb_connection_t *c, std::uint32_t window, const QByteArray &id)
{
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, x11_atom(c, "_NET_STARTUP_ID"), x11_atom(c, "UTF8_STRING"), 8,
                        static_cast<std::uint32_t>(id.size()), id.constData());
    xcb_flush(c);
}

} // namespace x11

} // namespace platform
