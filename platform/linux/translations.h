#pragma once

#include <QString>
#include <QStringList>
#include <QTranslator>

class QProcessEnvironment;

namespace platform {

enum class Language { Russian, English };

// The locale the C library takes its messages from: LC_ALL, else LC_MESSAGES, else LANG.
QString messages_locale(const QProcessEnvironment &environment);

// The interface's language. Russian, the program's own, where the user's interface languages
// (`ui_languages`, as QLocale gives them: LANGUAGE first) put Russian first, and under the C or
// POSIX locale, where the C library itself ignores LANGUAGE; English for every other language,
// since none has a translation of its own.
Language interface_language(const QString &messages_locale, const QStringList &ui_languages);

// Where the program's own catalogues may be, beside the program (a build) or in its share folder
// (installed: <prefix>/lib/velmora-xp/drovik finds <prefix>/share/velmora-xp/translations).
QStringList translation_folders(const QString &program_folder);

// The interface's texts in `language`, as long as this object lives: in Russian, Qt's own texts
// (standard buttons, file dialogs, context menus; Debian's qt6-translations-l10n holds them) and
// the program's as written; in English, the program's own English catalogue from the first of
// `folders` that has it, and Qt's texts as Qt writes them. English without a catalogue with
// something in it is Russian.
class Translations {
public:
    explicit Translations(Language language, const QStringList &folders = {});
    ~Translations();
    Translations(const Translations &) = delete;
    Translations &operator=(const Translations &) = delete;

    // The language the texts are in.
    Language language() const { return language_; }
    bool loaded() const { return loaded_; }

private:
    Language language_;
    QTranslator translator_;
    bool loaded_ = false;
};

} // namespace platform
