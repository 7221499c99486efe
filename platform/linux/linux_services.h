#pragma once

#include "platform/linux/linux_clock.h"
#include "platform/linux/linux_dialogs.h"
#include "platform/linux/joined_dialup.h"
#include "platform/linux/linux_launcher.h"
#include "platform/linux/linux_modems.h"
#include "platform/linux/linux_netifaces.h"
#include "platform/linux/linux_power.h"
#include "platform/linux/linux_registry.h"
#include "platform/linux/linux_report_library.h"
#include "platform/linux/linux_single_instance.h"
#include "platform/linux/linux_taskbar.h"
#include "platform/linux/linux_tariff_library.h"
#include "platform/linux/linux_tray.h"
#include "platform/linux/linux_volume.h"
#include "platform/linux/mail_module.h"
#include "platform/linux/mm_modems.h"
#include "platform/linux/sysroot.h"

namespace platform {

// The system bus of the machine the services read. A made-up machine (the demo, the screenshots,
// the tests) sees a bus only when one is named for it, never the real machine's services.
inline QDBusConnection system_bus_of(const std::filesystem::path &root)
{
    if (root != std::filesystem::path("/") && qEnvironmentVariableIsEmpty("DBUS_SYSTEM_BUS_ADDRESS"))
        return QDBusConnection(QStringLiteral("no bus"));
    return QDBusConnection::systemBus();
}

// The services of the running program. Create it after the QApplication.
struct LinuxServices {
    LinuxDialogs dialogs;
    LinuxClock clock;
    LinuxTray tray;
    LinuxTaskbar taskbar;
    LinuxSingleInstance single_instance;
    LinuxRegistry registry;
    LinuxPower power;
    LinuxLauncher launcher;
    LinuxModems serial_modems{default_sysroot()};
    ModemManagerModems modem_manager{system_bus_of(default_sysroot())};
    JoinedModems modems{modem_manager, serial_modems};
    LinuxDialup pppd{default_sysroot(), &launcher};
    NetworkManagerDialup network_manager{system_bus_of(default_sysroot()), default_sysroot(), &launcher};
    JoinedDialup dialup{pppd, network_manager};
    LinuxNetInterfaces netifaces{default_sysroot()};
    OnDemandPop3Client pop3{default_sysroot()};
    LinuxTariffLibrary tariff_library;
    LinuxReportLibrary report_library;
    LinuxVolume volume{default_sysroot()};

    Services services()
    {
        return {dialogs, clock, tray, taskbar, single_instance, registry, power, launcher, modems,
                dialup, netifaces, pop3, tariff_library, report_library, volume};
    }
};

} // namespace platform
