// Drovik: the program's entry. The data folder is the current directory.
#include <csignal>
#include <cstdio>
#include <cstring>

#include <QApplication>
#include <QLocale>
#include <QProcessEnvironment>
#include <QSessionManager>

#include "drovik/main_window.h"
#include "platform/linux/linux_services.h"
#include "platform/linux/linux_startup.h"
#include "platform/linux/stop_signals.h"
#include "platform/linux/translations.h"

int main(int argc, char *argv[])
{
    // The one switch: answered before the application, the single-instance check or the files.
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("Velmora XP %s\n", VELMORA_VERSION);
        return 0;
    }
    // A file-size limit must fail a write with an error the program can report, not kill it
    // halfway through with a temporary file left behind.
    ::signal(SIGXFSZ, SIG_IGN);
    const platform::StartupId startup = platform::StartupId::from_environment();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("velmora-xp"));
    // The desktop entry's name: docks group the window with its menu entry and take its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("velmora-xp"));
    // The window may hide to the tray; only an explicit end stops the program.
    QApplication::setQuitOnLastWindowClosed(false);
    // The user's language where the program has it: its own texts, and Qt's dialogs and menus
    // (the file dialog of saved reports, a field's menu) with them.
    const platform::Translations texts(
        platform::interface_language(platform::messages_locale(QProcessEnvironment::systemEnvironment()),
                                     QLocale::system().uiLanguages()),
        platform::translation_folders(QCoreApplication::applicationDirPath()));

    platform::LinuxServices linux_services;

    // Installed before anything can ask a question, so that a stop signal is never fatal. The
    // window's start-up may already wait in a box (the first-run question): close it, and end
    // the program as soon as the window exists.
    MainWindow *window = nullptr;
    bool stop_requested = false;
    platform::on_stop_signals(&app, [&] {
        stop_requested = true;
        linux_services.dialogs.stop_asking();
        if (window != nullptr)
            window->end_unattended();
    });

    // A later start hands its announcement to the running program, which comes forward with it
    // and ends that start's busy cursor.
    linux_services.single_instance.set_startup(startup);
    if (!linux_services.single_instance.claim())
        return 0;

    MainWindow form(linux_services.services());
    window = &form;
    linux_services.single_instance.set_window(&form);
    if (stop_requested)
        form.end_unattended();
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &form, [&form](QSessionManager &) {
        form.end_unattended();
    });

    // Qt ends this start's busy cursor when it shows the first window; without one, it ends now.
    if (form.ending() || form.start_hidden())
        platform::complete_startup(startup);
    if (!form.ending()) {
        form.show_at_start();
        QApplication::exec();
    }
    // Non-zero when data could not be saved, for whoever started the program.
    return form.shut_down() ? 0 : 1;
}
