/*
 * Wraps the tariff library Kolvane.so, loaded from the given folder. load() resolves its four
 * entries, and each call goes through a wrapper that refuses with a message in error_ while
 * nothing is loaded. Otherwise the wrapper records the library's own last error after the call.
 * The destructor unloads the library.
 */
#include "linux_tariff_library.h"

#include "platform/linux/library_loading.h"

namespace platform {

LinuxTariffLibrary::LinuxTariffLibrary(QString folder) : folder_(std::move(folder)) {}

LinuxTariffLibrary::~LinuxTariffLibrary()
{
    unload();
}

bool LinuxTariffLibrary::load()
{
    // Cleared even when already loaded, so a repeated successful load leaves no earlier message
    // behind.
    error_.clear();
    if (loaded())
        return true;
    if (!load_from_folder(library_, folder_, QStringLiteral("Kolvane.so"), error_))
        return false;
    show_tarif_form_ = reinterpret_cast<decltype(show_tarif_form_)>(library_.resolve("show_tarif_form"));
    change_record_ = reinterpret_cast<decltype(change_record_)>(library_.resolve("change_record"));
    last_error_ = reinterpret_cast<decltype(last_error_)>(library_.resolve("kolvane_last_error"));
    money_on_time_ = reinterpret_cast<decltype(money_on_time_)>(library_.resolve("money_on_time"));
    if (show_tarif_form_ == nullptr || change_record_ == nullptr || last_error_ == nullptr || money_on_time_ == nullptr) {
        // Taken before unload(), while library_ still holds the library that missing_entry is
        // given.
        const QString missing = missing_entry(library_);
        unload();
        error_ = missing;
        return false;
    }
    return true;
}

void LinuxTariffLibrary::unload()
{
    // The pointers are cleared before the library goes, so none is left pointing into unloaded
    // code.
    show_tarif_form_ = nullptr;
    change_record_ = nullptr;
    money_on_time_ = nullptr;
    last_error_ = nullptr;
    if (library_.isLoaded())
        library_.unload();
}

bool LinuxTariffLibrary::not_loaded(const char *entry)
{
    if (loaded())
        return false;
    error_ = QStringLiteral("Kolvane.so is not loaded: %1 cannot be called").arg(QLatin1String(entry));
    return true;
}

void LinuxTariffLibrary::take_error()
{
    // Runs after every call that got through, so error_ always reflects the latest call rather
    // than an older one.
    error_ = last_error_text(last_error_);
}

std::int32_t LinuxTariffLibrary::show_tarif_form(std::intptr_t app_handle, std::uint8_t provider)
{
    // Not loaded: 0 comes back with error_ naming this entry.
    if (not_loaded("show_tarif_form"))
        return 0;
    const std::int32_t result = show_tarif_form_(app_handle, provider);
    take_error();
    return result;
}

void LinuxTariffLibrary::change_record(std::uint8_t count, const std::uint8_t *names)
{
    if (not_loaded("change_record"))
        return;
    change_record_(count, names);
    take_error();
}

float LinuxTariffLibrary::money_on_time(std::uint8_t provider, std::uint8_t call, std::uint8_t *row, double start,
                                        double end)
{
    if (not_loaded("money_on_time"))
        return 0;
    const float cost = money_on_time_(provider, call, row, start, end);
    take_error();
    return cost;
}

} // namespace platform
