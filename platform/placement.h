#pragma once

#include <QGuiApplication>

namespace platform {

// Whether the program may put its own windows at a place on the screen. A Wayland compositor
// places every window itself: a client's position is ignored, and a window of ours "beside the
// tray" would land anywhere.
inline bool can_place_windows()
{
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

} // namespace platform
