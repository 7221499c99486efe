/*
 * Picks the interface language from the process environment and Qt's UI language list, finds the
 * folders where the program's catalogues may lie, and keeps one translator installed for as long
 * as a Translations object lives. messages_locale feeds interface_language, and the result goes
 * with translation_folders into the Translations constructor. The constructor may turn English
 * into Russian when no usable catalogue exists. The destructor removes the translator only if
 * installing it succeeded.
 */
#include "translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QProcessEnvironment>

namespace platform {

QString messages_locale(const QProcessEnvironment &environment)
{
    for (const char *name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QString value = environment.value(QString::fromLatin1(name));
        if (!value.isEmpty())
            return value;
    }
    return {};
}

Language interface_language(const QString &messages_locale, const QStringList &ui_languages)
{
    // The encoding and modifier are cut off first: "ru_RU.UTF-8@euro" becomes "ru_RU". An empty
    // locale, where none of the three variables is set, counts as C.
    const QString base = messages_locale.section(u'.', 0, 0).section(u'@', 0, 0);
    if (base.isEmpty() || base == u"C" || base == u"POSIX")
        return Language::Russian;
    if (ui_languages.isEmpty())
        return base.startsWith(u"ru") ? Language::Russian : Language::English;
    // Only the first entry decides: ["de-DE", "ru-RU"] gives English. A name such as "rue" matches
    // none of the three tests.
    const QString first = ui_languages.front();
    return first == u"ru" || first.startsWith(u"ru-") || first.startsWith(u"ru_") ? Language::Russian
                                                                                   : Language::English;
}

QStringList translation_folders(const QString &program_folder)
{
    const QDir dir(program_folder);
    return {dir.filePath(QStringLiteral("translations")),
            QDir::cleanPath(dir.filePath(QStringLiteral("../../share/velmora-xp/translations")))};
}

Translations::Translations(Language language, const QStringList &folders) : language_(language)
{
    if (language_ == Language::English) {
        for (const QString &folder : folders) {
            // Folders are tried in order, so a catalogue beside the program wins over the
            // installed one.
            if (translator_.load(QStringLiteral("velmora_en"), folder))
                break;
        }
        // Without its catalogue (missing, damaged, or with nothing in it yet) the program speaks
        // its own language rather than Russian inside English dialogs.
        if (translator_.isEmpty())
            language_ = Language::Russian;
    }
    // Qt's catalogue is named, not chosen by QLocale: the C locale reads Russian too.
    if (language_ == Language::Russian &&
        !translator_.load(QStringLiteral("qtbase_ru"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return;
    // Reached with velmora_en or qtbase_ru in translator_, never both. If qtbase_ru failed to
    // load, the early return leaves loaded_ false.
    loaded_ = QCoreApplication::installTranslator(&translator_);
}

Translations::~Translations()
{
    if (loaded_)
        QCoreApplication::removeTranslator(&translator_);
}

} // namespace platform
