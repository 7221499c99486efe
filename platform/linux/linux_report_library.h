#pragma once

#include <QLibrary>

#include "platform/libraries.h"

namespace platform {

// Report.so from the program's own folder, both entries looked up at load.
class LinuxReportLibrary : public ReportLibrary {
public:
    // `folder`: where Report.so is; empty for the program's folder.
    explicit LinuxReportLibrary(QString folder = {});
    ~LinuxReportLibrary() override;
    bool load() override;
    void unload() override;
    bool loaded() const override { return show_report_form_ != nullptr; }
    void show_report_form(std::intptr_t app_handle, const std::uint8_t *names, const QByteArray &card1,
                          const QByteArray &card2) override;
    QString last_error() const override { return error_; }

private:
    QString folder_;
    QLibrary library_;
    QString error_;
    void (*show_report_form_)(std::intptr_t, const std::uint8_t *, const std::uint8_t *, std::int32_t,
                              const std::uint8_t *, std::int32_t) = nullptr;
    std::int32_t (*last_error_)(char *, std::int32_t) = nullptr;
};

} // namespace platform
