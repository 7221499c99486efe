#pragma once

#include <QPixmap>

// The small pictures of the main window, drawn rather than shipped as files.
namespace pictures {

QPixmap activity(bool online); // online_picture_ (online) and offline_picture_ (idle)
QPixmap lock(); // lock_picture_: the dial-up lock is on
QPixmap power_off(); // power_off_picture_: auto power-off runs
QPixmap product();               // the about page

} // namespace pictures
