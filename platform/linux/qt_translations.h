#pragma once

#include <QTranslator>

namespace platform {

// Qt's own texts (standard buttons, file dialogs, context menus) in Russian, as long as this
// object lives. Debian's qt6-translations-l10n holds them; without it they stay English.
class QtTranslations {
public:
    QtTranslations();
    ~QtTranslations();
    QtTranslations(const QtTranslations &) = delete;
    QtTranslations &operator=(const QtTranslations &) = delete;

    bool loaded() const { return loaded_; }

private:
    QTranslator translator_;
    bool loaded_ = false;
};

} // namespace platform
