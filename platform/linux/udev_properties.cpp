/*
 * Names network cards and finds filesystem UUIDs through libudev, releasing every handle with
 * unique_ptr deleters. card looks up the net device by interface name and returns the vendor and
 * model udevd recorded. Failing that, it walks up the parent chain, nearest first, collecting each
 * parent's subsystem and modalias. card_modalias then picks one by bus, and names_of_modalias asks
 * a hardware database opened for that lookup alone. A null udev_ makes every lookup return empty.
 * device_properties uses udev only for the root "/".
 */
#include "device_properties.h"

#include <libudev.h>
#include <sys/sysmacros.h>

namespace platform {
namespace {

struct UdevDeviceUnref {
    void operator()(udev_device *d) const { udev_device_unref(d); }
};
using UdevDevice = std::unique_ptr<udev_device, UdevDeviceUnref>;

QString udev_text(const char *value)
{
    return value != nullptr ? QString::fromUtf8(value).trimmed() : QString();
}

CardNames recorded_names(udev_device *device)
{
    return {udev_text(udev_device_get_property_value(device, "ID_VENDOR_FROM_DATABASE")),
            udev_text(udev_device_get_property_value(device, "ID_MODEL_FROM_DATABASE"))};
}

bool names_known(const CardNames &names)
{
    return !names.vendor.isEmpty() || !names.model.isEmpty();
}

} // namespace

std::string card_modalias(const std::vector<DeviceAbove> &above)
{
    // Bus priority comes before nearness: a USB adapter behind a PCI controller yields its usb
    // modalias. Within one bus, the nearest parent wins.
    for (const char *bus : {"usb", "pcmcia", "pci"}) {
        for (const DeviceAbove &d : above) {
            if (d.subsystem == bus && !d.modalias.empty())
                return d.modalias;
        }
    }
    return {};
}

void UdevProperties::UdevUnref::operator()(udev *u) const
{
    udev_unref(u);
}

void UdevProperties::HwdbUnref::operator()(udev_hwdb *h) const
{
    udev_hwdb_unref(h);
}

UdevProperties::UdevProperties() : udev_(udev_new()) {}

std::unique_ptr<udev_hwdb, UdevProperties::HwdbUnref> UdevProperties::open_hardware_database()
{
    // Without a database (no udev package, or it was never compiled) cards go by interface name.
    return std::unique_ptr<udev_hwdb, HwdbUnref>(udev_ ? udev_hwdb_new(udev_.get()) : nullptr);
}

CardNames UdevProperties::names_of_modalias(const std::string &modalias)
{
    CardNames names;
    // An empty modalias returns empty names without opening the database.
    const auto hwdb = modalias.empty() ? nullptr : open_hardware_database();
    if (!hwdb)
        return names;
    udev_list_entry *entry = udev_hwdb_get_properties_list_entry(hwdb.get(), modalias.c_str(), 0);
    for (; entry != nullptr; entry = udev_list_entry_get_next(entry)) {
        const std::string key = udev_list_entry_get_name(entry);
        if (key == "ID_VENDOR_FROM_DATABASE")
            names.vendor = udev_text(udev_list_entry_get_value(entry));
        else if (key == "ID_MODEL_FROM_DATABASE")
            names.model = udev_text(udev_list_entry_get_value(entry));
    }
    return names;
}

CardNames UdevProperties::card(const std::string &name, int)
{
    if (!udev_)
        return {};
    const UdevDevice device(udev_device_new_from_subsystem_sysname(udev_.get(), "net", name.c_str()));
    if (!device)
        return {};
    // Either name alone is enough to skip the database.
    if (const CardNames names = recorded_names(device.get()); names_known(names))
        return names;
    // No udevd recorded the card: the hardware database names it by the modalias of its bus.
    std::vector<DeviceAbove> above;
    for (udev_device *d = udev_device_get_parent(device.get()); d != nullptr; d = udev_device_get_parent(d)) {
        const char *subsystem = udev_device_get_subsystem(d);
        const char *modalias = udev_device_get_sysattr_value(d, "modalias");
        // The sysfs attribute is tried first, then udev's MODALIAS property.
        if (modalias == nullptr)
            modalias = udev_device_get_property_value(d, "MODALIAS");
        // A missing subsystem or modalias is stored as an empty string, which card_modalias passes
        // over.
        above.push_back({subsystem != nullptr ? subsystem : "", modalias != nullptr ? modalias : ""});
    }
    return names_of_modalias(card_modalias(above));
}

std::string UdevProperties::filesystem_uuid(unsigned maj, unsigned min)
{
    if (!udev_)
        return {};
    // 'b' selects a block device. A missing device or missing ID_FS_UUID gives an empty string.
    const UdevDevice device(udev_device_new_from_devnum(udev_.get(), 'b', makedev(maj, min)));
    const char *uuid = device ? udev_device_get_property_value(device.get(), "ID_FS_UUID") : nullptr;
    return uuid != nullptr ? uuid : std::string();
}

std::unique_ptr<DeviceProperties> device_properties(const std::filesystem::path &root)
{
    // Any other sysroot, such as one named by VELMORA_SYSROOT, reads its fixtures instead of the
    // live udev.
    if (root == std::filesystem::path("/"))
        return std::make_unique<UdevProperties>();
    return fixture_properties(root);
}

} // namespace platform
