#pragma once

#include <filesystem>
#include <memory>

#include "device_properties.h"
#include "platform/volume.h"

namespace platform {

// The file system's UUID: the block device's ID_FS_UUID from the device manager (libudev for the
// root "/", the made-up machine's records under any other), else the /dev/disk/by-uuid link that
// points at the device.
class LinuxVolume : public Volume {
public:
    explicit LinuxVolume(std::filesystem::path root);
    QString identity(const std::filesystem::path &folder) override;

private:
    std::filesystem::path root_;
    std::unique_ptr<DeviceProperties> devices_;
};

// "1a2b3c4d-..." as "1A2B-3C4D"; "C:\" when the text holds fewer than eight hex digits.
QString volume_serial_text(const std::string &uuid);

} // namespace platform
