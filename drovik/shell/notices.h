#pragma once

#include <utility>
#include <vector>

#include <QString>

#include "platform/dialogs.h"

// Boxes that only inform wait while records change: a box runs the event loop, and a timer
// handler could otherwise meet a half-done change. They are shown once the change is complete.
class Notices {
public:
    explicit Notices(platform::Dialogs &dialogs) : dialogs_(dialogs) {}

    void inform(const QString &text, platform::MessageIcon icon);
    void hold() { ++held_; }
    void release();

private:
    platform::Dialogs &dialogs_;
    int held_ = 0;
    std::vector<std::pair<QString, platform::MessageIcon>> waiting_;
};
