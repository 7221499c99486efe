#pragma once

#include <QDBusConnection>

#include "platform/modems.h"

namespace platform {

// The modems ModemManager drives (USB sticks, built-in WWAN cards), by maker and model with their
// primary port. Asked once at start-up; without ModemManager the list is empty.
class ModemManagerModems : public Modems {
public:
    explicit ModemManagerModems(QDBusConnection bus) : bus_(std::move(bus)) {}
    std::vector<ModemDevice> list() override;

private:
    QDBusConnection bus_;
};

// Two lists one after the other.
class JoinedModems : public Modems {
public:
    JoinedModems(Modems &first, Modems &second) : first_(first), second_(second) {}
    std::vector<ModemDevice> list() override
    {
        auto devices = first_.list();
        for (ModemDevice &d : second_.list())
            devices.push_back(std::move(d));
        return devices;
    }

private:
    Modems &first_;
    Modems &second_;
};

} // namespace platform
