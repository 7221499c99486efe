#include "qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>

namespace platform {

QtTranslations::QtTranslations()
{
    // The interface is Russian whatever the system's locale, so the catalogue is named, not
    // chosen by QLocale.
    loaded_ = translator_.load(QStringLiteral("qtbase_ru"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
              QCoreApplication::installTranslator(&translator_);
}

QtTranslations::~QtTranslations()
{
    if (loaded_)
        QCoreApplication::removeTranslator(&translator_);
}

} // namespace platform
