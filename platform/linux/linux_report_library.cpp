/*
 * Loads Report.so with QLibrary and looks up its two entries; loaded() depends only on the form
 * pointer, so unload clears both pointers before releasing the library. After each call into the
 * library, its error text is fetched into error_, which last_error() returns.
 */
#include "linux_report_library.h"

#include "platform/linux/library_loading.h"

namespace platform {

LinuxReportLibrary::LinuxReportLibrary(QString folder) : folder_(std::move(folder)) {}

LinuxReportLibrary::~LinuxReportLibrary()
{
    unload();
}

bool LinuxReportLibrary::load()
{
    // error_ is cleared first, so a repeated load that succeeds reports no stale error.
    error_.clear();
    if (loaded())
        return true;
    if (!load_from_folder(library_, folder_, QStringLiteral("Report.so"), error_))
        return false;
    show_report_form_ = reinterpret_cast<decltype(show_report_form_)>(library_.resolve("show_report_form"));
    last_error_ = reinterpret_cast<decltype(last_error_)>(library_.resolve("report_last_error"));
    if (show_report_form_ == nullptr || last_error_ == nullptr) {
        // The missing entry's text is read before unload, since it reads from library_.
        const QString missing = missing_entry(library_);
        unload();
        error_ = missing;
        return false;
    }
    return true;
}

void LinuxReportLibrary::unload()
{
    show_report_form_ = nullptr;
    last_error_ = nullptr;
    if (library_.isLoaded())
        library_.unload();
}

void LinuxReportLibrary::show_report_form(std::intptr_t app_handle, const std::uint8_t *names,
                                          const QByteArray &card1, const QByteArray &card2)
{
    if (!loaded()) {
        error_ = QStringLiteral("Report.so is not loaded: show_report_form cannot be called");
        return;
    }
    const auto bytes = [](const QByteArray &text) { return reinterpret_cast<const std::uint8_t *>(text.constData()); };
    // Each card's length is capped at 255 bytes, so a longer card is passed truncated.
    show_report_form_(app_handle, names, bytes(card1), static_cast<std::int32_t>(std::min<qsizetype>(card1.size(), 255)),
                      bytes(card2), static_cast<std::int32_t>(std::min<qsizetype>(card2.size(), 255)));
    // The library's own error text is fetched after every call, so error_ describes only the
    // latest one.
    error_ = last_error_text(last_error_);
}

} // namespace platform
