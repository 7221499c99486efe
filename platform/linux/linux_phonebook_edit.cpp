// Changing the pppd phonebook: the name check, renaming a peer file, and Debian's pppconfig for
// editing and creating entries.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <QEventLoop>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

#include <fcntl.h>
#include <unistd.h>

#include "linux_dialup.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Long enough for a password typed into the desktop's authentication dialog.
constexpr int kAdministratorWaitMs = 300000;

// Translated where they are told: these are made before the interface's catalogue is loaded.
const char *const kNoPppconfig = QT_TRANSLATE_NOOP(
    "LinuxDialup", "Подключения создаёт и правит программа pppconfig. Установите её: sudo apt install pppconfig");
const char *const kNoPkexec = QT_TRANSLATE_NOOP(
    "LinuxDialup", "Для правки подключений нужны права администратора. Установите pkexec: sudo apt install pkexec");
const char *const kNoTerminal = QT_TRANSLATE_NOOP(
    "LinuxDialup", "Не найден эмулятор терминала, в котором могла бы работать программа pppconfig.");

// access checks against the real user and group, so a tool that is present but cannot be run
// counts as absent.
bool executable(const fs::path &file)
{
    return ::access(file.c_str(), X_OK) == 0;
}

} // namespace

// A name is refused when it is empty, holds a slash, starts with a dot or a hyphen, ends with a
// tilde, takes more than 255 UTF-8 bytes or holds a control character; for example "my-isp" passes
// while "-isp" and "isp~" do not.
bool is_sound_entry_name(const QString &name)
{
    if (name.isEmpty() || name.contains(u'/') || name.startsWith(u'.') || name.endsWith(u'~') || name.startsWith(u'-') ||
        name.toUtf8().size() > 255)
        return false;
    return std::none_of(name.begin(), name.end(), [](QChar c) { return c.category() == QChar::Other_Control; });
}

bool LinuxDialup::is_valid_new_entry_name(const QString &name)
{
    if (!is_sound_entry_name(name))
        return false;
    // Duplicates are found by exact comparison with the current phonebook, so "ISP" and "isp"
    // count as different names.
    const auto entries = phonebook_entries();
    return std::find(entries.begin(), entries.end(), name) == entries.end();
}

std::optional<QString> LinuxDialup::rename_entry(const QString &old_name, const QString &new_name)
{
    // The old name is only checked for being non-empty and free of slashes, since it names a file
    // that already exists; nullopt means success and any string is the reason shown to the user.
    if (!is_valid_new_entry_name(new_name) || old_name.isEmpty() || old_name.contains(u'/'))
        return tr("недопустимое имя подключения");
    const fs::path folder = root_ / "etc/ppp/peers";
    const fs::path from = folder / old_name.toStdString();
    const fs::path to = folder / new_name.toStdString();
    // Never over an entry that appeared meanwhile.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return std::nullopt;
    // errno is saved at once because the executable check below makes another system call that may
    // overwrite it.
    const int error = errno;
    if (error == EACCES || error == EPERM || error == EROFS) {
        // A read-only filesystem stays read-only for the administrator too, so EROFS goes straight
        // to its error text; permission errors are retried through pkexec only when it can be run
        // under root_.
        if (error != EROFS && executable(root_ / "usr/bin/pkexec"))
            return rename_as_administrator(from, to);
    }
    return QString::fromLocal8Bit(std::strerror(error));
}

std::optional<QString> LinuxDialup::rename_as_administrator(const fs::path &from, const fs::path &to)
{
    // mv is looked up on the program's own PATH, while pkexec is taken from under root_.
    const QString mv = QStandardPaths::findExecutable(QStringLiteral("mv"));
    if (mv.isEmpty())
        return tr("mv не найден");
    QProcess process;
    process.setProgram(QString::fromStdString((root_ / "usr/bin/pkexec").string()));
    process.setArguments({mv, QStringLiteral("--no-clobber"), QStringLiteral("--no-target-directory"),
                          QStringLiteral("--"), QString::fromStdString(from.string()),
                          QString::fromStdString(to.string())});
    // With no input attached, the child cannot block waiting on standard input.
    process.setStandardInputFile(QProcess::nullDevice());
    // The window keeps working while the desktop asks for the password.
    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&process, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    // The loop ends on whichever comes first: exit, a start failure, or the five-minute limit.
    QTimer::singleShot(kAdministratorWaitMs, &loop, &QEventLoop::quit);
    process.start();
    // If the process has already stopped, no signal is left to end the loop, so the loop is
    // skipped.
    if (process.state() != QProcess::NotRunning)
        loop.exec();
    // Still running here means the timer ended the loop; the child is killed and waited on for up
    // to 5 s so it is not left running.
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(5000);
        return tr("нет ответа на запрос прав администратора");
    }
    // mv --no-clobber succeeds without moving when the name is taken: look at the result itself.
    std::error_code ec;
    // Success is judged from the files themselves: the target exists and the source is gone; when
    // exists cannot look, it reports false, so that counts as a failure.
    if (fs::exists(to, ec) && !fs::exists(from, ec))
        return std::nullopt;
    const QString said = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
    // The error output of mv or pkexec is passed on as it stands; a generic refusal covers an exit
    // that printed nothing.
    return said.isEmpty() ? tr("переименование не разрешено") : said;
}

bool LinuxDialup::run_pppconfig(const QStringList &arguments)
{
    const fs::path pppconfig = root_ / "usr/sbin/pppconfig";
    const fs::path pkexec = root_ / "usr/bin/pkexec";
    if (!executable(pppconfig)) {
        notices_.tell(QCoreApplication::translate("LinuxDialup", kNoPppconfig));
        return false;
    }
    // pkexec inside the terminal, not the terminal under pkexec: that one would lose the display.
    QStringList command;
    // Without pkexec the command runs directly, but only when the program already has effective
    // user id 0.
    if (executable(pkexec))
        command << QString::fromStdString(pkexec.string());
    else if (::geteuid() != 0) {
        notices_.tell(QCoreApplication::translate("LinuxDialup", kNoPkexec));
        return false;
    }
    // The final command line is pkexec when found, then pppconfig, then the caller's arguments.
    command << QString::fromStdString(pppconfig.string()) << arguments;
    if (terminal_ == nullptr || !terminal_->run_in_terminal(command)) {
        notices_.tell(QCoreApplication::translate("LinuxDialup", kNoTerminal));
        return false;
    }
    return true;
}

bool LinuxDialup::edit_entry(const QString &name)
{
    if (name.isEmpty())
        return false;
    // The entry's name is pppconfig's only argument; an empty name is refused before anything is
    // launched.
    return run_pppconfig({name});
}

bool LinuxDialup::create_entry()
{
    // No arguments are passed, so pppconfig starts without a chosen entry.
    return run_pppconfig({});
}

} // namespace platform
