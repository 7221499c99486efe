#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <QString>

struct udev;
struct udev_hwdb;

namespace platform {

// The names the hardware database gives a card; empty where it knows none.
struct CardNames {
    QString vendor;
    QString model;
};

// A device above a network interface, nearest first: its bus and its modalias (empty if none).
struct DeviceAbove {
    std::string subsystem;
    std::string modalias;
};
// The modalias a card is named by, as udev's own rules choose it: that of the nearest USB device
// above it, else of the nearest PCMCIA one, else of the nearest PCI one (a virtio card's PCI
// function). Never a device further up: a USB adapter the database does not know is not named
// after the USB controller it is plugged into. Empty for a card on none of these buses.
std::string card_modalias(const std::vector<DeviceAbove> &above);

// What the device manager knows of the machine's network cards and disks.
class DeviceProperties {
public:
    virtual ~DeviceProperties() = default;
    // The hardware behind the network interface `name` (kernel index `ifindex`).
    virtual CardNames card(const std::string &name, int ifindex) = 0;
    // The UUID of the file system on the block device `maj`:`min`, empty when unknown.
    virtual std::string filesystem_uuid(unsigned maj, unsigned min) = 0;
};

// libudev: the properties udevd recorded for a device, else a look-up of its modalias in the
// hardware database, which needs no running udevd. One context for the object's life; the
// database is opened for each look-up only, as cards are named once: the pages a look-up reads
// (near a megabyte) do not stay with the program.
class UdevProperties : public DeviceProperties {
public:
    UdevProperties();
    CardNames card(const std::string &name, int ifindex) override;
    std::string filesystem_uuid(unsigned maj, unsigned min) override;
    // The names the hardware database gives a modalias ("pci:v00008086d0000100E...").
    CardNames names_of_modalias(const std::string &modalias);
    bool has_hardware_database() { return open_hardware_database() != nullptr; }

private:
    struct UdevUnref {
        void operator()(udev *u) const;
    };
    struct HwdbUnref {
        void operator()(udev_hwdb *h) const;
    };
    std::unique_ptr<udev_hwdb, HwdbUnref> open_hardware_database();

    std::unique_ptr<udev, UdevUnref> udev_;
};

// A made-up machine (the demo, the screenshots, the tests) describes its devices in files of its
// tree, in the layout udevd gives its own records; nothing of the real machine is asked.
std::unique_ptr<DeviceProperties> fixture_properties(std::filesystem::path root);

// libudev for the root "/", the made-up machine's files under any other root.
std::unique_ptr<DeviceProperties> device_properties(const std::filesystem::path &root);

} // namespace platform
