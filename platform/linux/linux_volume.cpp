/*
 * Turns the file system UUID of a folder's device into volume serial text. identity() stats the
 * folder and asks devices_ for the UUID of its device number. Failing that, it reads DEVNAME from
 * the device's uevent under root_ and looks for a by-uuid link to it. A failed stat, or no UUID
 * found, ends as "C:\".
 */
#include "linux_volume.h"

#include <cctype>
#include <sstream>
#include <utility>

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include "sysroot.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

std::string uuid_from_links(const fs::path &root, const std::string &devname)
{
    // Passing the error code keeps a missing folder from throwing, and a link that cannot be read
    // is skipped.
    std::error_code ec;
    for (const auto &link : fs::directory_iterator(root / "dev/disk/by-uuid", ec)) {
        const fs::path target = fs::read_symlink(link.path(), ec);
        if (!ec && target.filename() == devname)
            return link.path().filename().string();
    }
    return {};
}

} // namespace

QString volume_serial_text(const std::string &uuid)
{
    std::string hex;
    for (const char c : uuid) {
        if (std::isxdigit(static_cast<unsigned char>(c)))
            hex.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
    }
    // Example: "1a2b3c4d-5e6f" keeps the hex "1A2B3C4D5E6F" and gives "1A2B-3C4D"; only the first
    // eight digits count.
    if (hex.size() < 8)
        return QStringLiteral("C:\\");
    return QString::fromStdString(hex.substr(0, 4) + "-" + hex.substr(4, 4));
}

LinuxVolume::LinuxVolume(fs::path root) : root_(std::move(root)), devices_(device_properties(root_)) {}

QString LinuxVolume::identity(const fs::path &folder)
{
    struct stat st {};
    // An empty folder stands for the current directory.
    if (::stat(folder.empty() ? "." : folder.c_str(), &st) != 0)
        return QStringLiteral("C:\\");
    const unsigned maj = major(st.st_dev);
    const unsigned min = minor(st.st_dev);
    std::string uuid = devices_->filesystem_uuid(maj, min);
    if (uuid.empty()) {
        const auto uevent = read_text(root_ / "sys/dev/block" / (std::to_string(maj) + ":" + std::to_string(min)) / "uevent");
        std::istringstream lines(uevent.value_or(""));
        for (std::string line; std::getline(lines, line);) {
            // A prefix test; should several lines match, the last one decides.
            if (line.rfind("DEVNAME=", 0) == 0)
                uuid = uuid_from_links(root_, line.substr(8));
        }
    }
    return volume_serial_text(uuid);
}

} // namespace platform
