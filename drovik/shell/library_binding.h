#pragma once

#include <QCoreApplication>

#include "platform/libraries.h"

class Notices;

// The tariff library, bound around each use. Uses nest: the running session holds the library
// while a slot rebuild, the hang-up pricing or the tariff window uses it too. A failure is told
// once until the next session begins, never on every tick.
class LibraryBinding {
    Q_DECLARE_TR_FUNCTIONS(LibraryBinding)

public:
    LibraryBinding(platform::TariffLibrary &library, Notices &notices) : library_(library), notices_(notices) {}

    bool loaddll();
    void unloaddll();
    void tell_tariff_failure();
    void forget_told_tariff_failure() { failure_told_ = false; }

private:
    platform::TariffLibrary &library_;
    Notices &notices_;
    int holds_ = 0;
    bool failure_told_ = false;
};
