// Report: the report library's export. It reads its three files itself when the window opens
// and writes none of them; what keeps the window from opening is left for report_last_error.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <exception>
#include <string_view>

#include <QApplication>
#include <QProcess>

#include "datastore/cp1251.h"
#include "platform/linux/linux_clock.h"
#include "platform/linux/linux_dialogs.h"
#include "report/report_window.h"

#define REPORT_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

QByteArray g_last_error;

QString text_of(const std::uint8_t *bytes, std::int32_t length)
{
    if (bytes == nullptr || length <= 0)
        return {};
    const auto n = static_cast<std::size_t>(std::min<std::int32_t>(length, 255));
    return datastore::from_cp1251(std::string_view(reinterpret_cast<const char *>(bytes), n));
}

// Nine slots of a length byte and 50 characters.
std::array<QString, 9> names_of(const std::uint8_t *block)
{
    std::array<QString, 9> names;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::uint8_t *slot = block + i * 51;
        names[i] = datastore::from_cp1251(
            std::string_view(reinterpret_cast<const char *>(slot + 1), std::min<std::size_t>(slot[0], 50)));
    }
    return names;
}

bool open_with_desktop(const QString &path)
{
    // One argument, no shell: any name opens as it is.
    return QProcess::startDetached(QStringLiteral("xdg-open"), {path});
}

} // namespace

REPORT_EXPORT void show_report_form(std::intptr_t app_window, const std::uint8_t *provider_names,
                                    const std::uint8_t *card1_text, std::int32_t card1_len,
                                    const std::uint8_t *card2_text, std::int32_t card2_len) noexcept
{
    g_last_error.clear();
    if (provider_names == nullptr) {
        g_last_error = "show_report_form: no provider names";
        return;
    }
    if (qobject_cast<QApplication *>(QCoreApplication::instance()) == nullptr) {
        g_last_error = "the report window needs the host's Qt application";
        return;
    }
    try {
        report::ReportInputs inputs{names_of(provider_names), text_of(card1_text, card1_len),
                                    text_of(card2_text, card2_len)};
        platform::LinuxDialogs dialogs;
        platform::LinuxClock clock;
        // Deleted before returning: the host unloads the library right after.
        report::ReportWindow window(reinterpret_cast<QWidget *>(app_window), std::move(inputs), dialogs, clock,
                                    open_with_desktop);
        window.read_files();
        window.show_start_state();
        window.exec();
    } catch (const std::exception &e) {
        g_last_error = e.what();
    }
}

REPORT_EXPORT std::int32_t report_last_error(char *text, std::int32_t size) noexcept
{
    if (text != nullptr && size > 0) {
        const auto n = std::min<qsizetype>(g_last_error.size(), size - 1);
        std::memcpy(text, g_last_error.constData(), static_cast<std::size_t>(n));
        text[n] = '\0';
    }
    return static_cast<std::int32_t>(g_last_error.size());
}
