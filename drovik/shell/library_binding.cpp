// Binding the tariff library around its uses.
#include "drovik/shell/library_binding.h"

#include "drovik/shell/notices.h"

// Only the last release unloads the library, never under a caller that is still inside one of
// its entries.
bool LibraryBinding::loaddll()
{
    if (holds_ > 0 && library_.loaded()) {
        ++holds_;
        return true;
    }
    if (library_.load()) {
        holds_ = 1;
        return true;
    }
    tell_tariff_failure();
    return false;
}

void LibraryBinding::unloaddll()
{
    if (holds_ > 1) {
        --holds_;
        return;
    }
    holds_ = 0;
    library_.unload();
}

void LibraryBinding::tell_tariff_failure()
{
    const QString error = library_.last_error();
    if (error.isEmpty() || failure_told_)
        return;
    failure_told_ = true;
    notices_.inform(tr("Ошибка библиотеки тарифов: %1").arg(error), platform::MessageIcon::Error);
}
