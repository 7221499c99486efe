// The made-up machine's device records: files under its root in udevd's own record layout
// ("E:KEY=value" lines in run/udev/data/n<ifindex> and b<major>:<minor>). Only ever read under a
// root other than "/": the real machine is asked through libudev.
#include "device_properties.h"

#include "sysroot.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

class FixtureProperties : public DeviceProperties {
public:
    explicit FixtureProperties(fs::path root) : records_(std::move(root) / "run/udev/data") {}

    CardNames card(const std::string &, int ifindex) override
    {
        const std::string record = read_text(records_ / ("n" + std::to_string(ifindex))).value_or("");
        return {QString::fromStdString(value(record, "ID_VENDOR_FROM_DATABASE")).trimmed(),
                QString::fromStdString(value(record, "ID_MODEL_FROM_DATABASE")).trimmed()};
    }

    std::string filesystem_uuid(unsigned maj, unsigned min) override
    {
        const std::string name = "b" + std::to_string(maj) + ":" + std::to_string(min);
        return value(read_text(records_ / name).value_or(""), "ID_FS_UUID");
    }

private:
    // The value of an "E:KEY=value" line, empty when the record has none.
    static std::string value(const std::string &record, const std::string &key)
    {
        const std::string marker = "E:" + key + "=";
        for (std::size_t at = 0; (at = record.find(marker, at)) != std::string::npos; at += marker.size()) {
            if (at == 0 || record[at - 1] == '\n') {
                const std::size_t start = at + marker.size();
                return record.substr(start, record.find('\n', start) - start);
            }
        }
        return {};
    }

    fs::path records_;
};

} // namespace

std::unique_ptr<DeviceProperties> fixture_properties(fs::path root)
{
    return std::make_unique<FixtureProperties>(std::move(root));
}

} // namespace platform
