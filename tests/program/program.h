#pragma once

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include "support/child.h"
#include "support/file_state.h"

namespace program_test {

namespace fs = std::filesystem;

inline const QString kBinDir = QStringLiteral(VELMORA_BIN_DIR);

// kill() with 0 or a negative pid signals a whole process group: this test's runner and
// whatever started it. Only a real child is ever signalled.
inline bool signal_process(pid_t pid, int sig)
{
    return pid > 0 && ::kill(pid, sig) == 0;
}

// What the program under test runs with: no screen, its own runtime folder and made-up machine,
// and the system's reasons (strerror) in the words the tests expect, whatever the machine's
// language (C.UTF-8 rather than C, on which Qt warns and switches to UTF-8 itself).
inline QProcessEnvironment program_environment(const QString &runtime_dir, const QString &sysroot)
{
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime_dir);
    env.insert(QStringLiteral("VELMORA_SYSROOT"), sysroot);
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    // Each box the program opens is told on standard error ("velmora.dialogs: box open: TEXT").
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("velmora.dialogs.info=true"));
    return env;
}

// One program with its own data and runtime folders, so parallel tests never meet.
// The machine it sees is a made-up one: without a sysroot, one with nothing to dial with.
class Program {
public:
    // `prepare` fills the data folder before the program starts; `in_child` runs in the new
    // process just before the program does (limits, another user).
    // `bin_dir`: where the program and its libraries are (a copy another user can reach).
    // `more_env`: variables to set beyond program_environment's.
    explicit Program(const QString &runtime_dir, const QString &sysroot = {},
                     const std::function<void(const QString &)> &prepare = {},
                     const std::function<void()> &in_child = {}, const QString &bin_dir = kBinDir,
                     const std::map<QString, QString> &more_env = {})
    {
        if (prepare)
            prepare(data.path());
        auto env = program_environment(runtime_dir, sysroot.isEmpty() ? empty_root.path() : sysroot);
        env.insert(QStringLiteral("HOME"), runtime_dir);
        for (const auto &[name, value] : more_env)
            env.insert(name, value);
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(data.path());
        if (in_child)
            process.setChildProcessModifier(in_child);
        process.start(bin_dir + QStringLiteral("/drovik"), {});
    }
    ~Program()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(5000);
        }
    }
    // False when there is no program to signal: it never started or has ended (its pid is 0).
    bool signal(int sig) { return signal_process(static_cast<pid_t>(process.processId()), sig); }
    // The exit code of a program that ended by itself within the time limit, else -1.
    int exit_code()
    {
        if (!process.waitForFinished(20000) || process.exitStatus() != QProcess::NormalExit)
            return -1;
        return process.exitCode();
    }
    bool ended_cleanly() { return exit_code() == 0; }
    // All it wrote to standard error so far.
    QString errors()
    {
        errors_ += QString::fromUtf8(process.readAllStandardError());
        return errors_;
    }
    // Whether the box with `text` opened within `ms` (see program_environment).
    bool wait_for_box(const QString &text, int ms = 15000)
    {
        return QTest::qWaitFor([&] { return errors().contains(QStringLiteral("box open: ") + text); }, ms);
    }
    fs::path folder() const { return data.path().toStdString(); }

    QTemporaryDir data;
    QTemporaryDir empty_root;
    QProcess process;

private:
    QString errors_;
};

// Whether the user nobody can reach `path` and use it as `mode` asks (X_OK, R_OK): every folder
// above it must let nobody through. Asked in a child that becomes nobody, as root passes all.
inline bool nobody_can(const QString &path, int mode)
{
    const QByteArray native = QFile::encodeName(path);
    return in_child_as_nobody([&] { return ::access(native.constData(), mode) == 0; });
}

// The program and its libraries where the user nobody can run them: the build folder when nobody
// reaches it, else a copy made for this test (a build tree under a private home folder is the
// usual reason). A test that runs the program as nobody skips with why_not() when folder() is
// empty, rather than start nothing and then signal nothing.
class NobodysProgram {
public:
    explicit NobodysProgram(const QString &bin_dir = kBinDir)
    {
        if (::geteuid() != 0) {
            why_not_ = "needs root to run the program as the user nobody";
            return;
        }
        if (!nobody_can(QDir::tempPath(), X_OK)) {
            why_not_ = "the user nobody cannot reach " + QDir::tempPath().toStdString() +
                       ", where the test makes its data folders; set TMPDIR to a folder it can reach";
            return;
        }
        if (runnable(bin_dir)) {
            folder_ = bin_dir;
            return;
        }
        copy_ = std::make_unique<QTemporaryDir>();
        const fs::path to = copy_->path().toStdString();
        constexpr fs::perms kOpen = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                    fs::perms::others_read | fs::perms::others_exec;
        std::error_code ec;
        fs::permissions(to, kOpen, ec);
        for (const char *file : {"drovik", "Kolvane.so", "Report.so"}) {
            fs::copy_file(fs::path(bin_dir.toStdString()) / file, to / file, ec);
            fs::permissions(to / file, kOpen, ec);
        }
        if (runnable(copy_->path()))
            folder_ = copy_->path();
        else
            why_not_ = "the user nobody can run the program neither in " + bin_dir.toStdString() +
                       " nor in a copy in " + copy_->path().toStdString();
    }
    const QString &folder() const { return folder_; }
    const std::string &why_not() const { return why_not_; }

private:
    static bool runnable(const QString &dir)
    {
        return nobody_can(dir + QStringLiteral("/drovik"), X_OK) && nobody_can(dir + QStringLiteral("/Kolvane.so"), R_OK) &&
               nobody_can(dir + QStringLiteral("/Report.so"), R_OK);
    }

    QString folder_;
    std::string why_not_;
    std::unique_ptr<QTemporaryDir> copy_;
};

// The program is ready once it listens for later starts.
inline bool wait_until_listening(const QTemporaryDir &runtime)
{
    return QTest::qWaitFor([&] { return QFile::exists(runtime.filePath(QStringLiteral("velmora-xp.socket"))); },
                           15000);
}

// What happens to the names in a folder (inotify) from the watch's making on, so a test waits for
// what the program does to its files rather than sleeping.
class FolderWatch {
public:
    FolderWatch(const fs::path &folder, std::uint32_t events) : fd_(::inotify_init1(IN_CLOEXEC | IN_NONBLOCK))
    {
        ::inotify_add_watch(fd_, folder.c_str(), events);
    }
    ~FolderWatch() { ::close(fd_); }
    FolderWatch(const FolderWatch &) = delete;
    FolderWatch &operator=(const FolderWatch &) = delete;

    // Whether one of the events happened to a name that `match` takes within `ms`; the events
    // read on the way are spent.
    bool wait_for(const std::function<bool(const std::string &)> &match, int ms)
    {
        QElapsedTimer clock;
        clock.start();
        alignas(inotify_event) char buffer[4096];
        for (pollfd p{fd_, POLLIN, 0}; !clock.hasExpired(ms);) {
            if (::poll(&p, 1, 50) <= 0)
                continue;
            const ssize_t n = ::read(fd_, buffer, sizeof buffer);
            for (ssize_t at = 0; at < n;) {
                const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
                if (event->len > 0 && match(event->name))
                    return true;
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        return false;
    }

private:
    int fd_;
};

// What a first start on a machine that can dial asks.
inline const QString kFirstRunQuestion =
    QStringLiteral("Вы запустили эту копию первый раз на этой машине!\nЗапустить калибровку?");

// A made-up machine that can dial: one serial port with a UART.
inline void add_serial_modem(const QTemporaryDir &root)
{
    const fs::path tty = fs::path(root.path().toStdString()) / "sys/class/tty/ttyS0";
    fs::create_directories(tty);
    std::ofstream(tty / "type") << "4\n";
}

// Data files that this machine's program takes as its own: no first-run question.
inline void seed(const QString &folder, const QString &sysroot, const QString &entry = QStringLiteral("Домашний"),
                 const QStringList &options = {})
{
    QProcess seed;
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VELMORA_SYSROOT"), sysroot);
    seed.setProcessEnvironment(env);
    seed.start(kBinDir + QStringLiteral("/seed-data"), options + QStringList{folder, entry});
    ASSERT_TRUE(seed.waitForFinished(10000));
    ASSERT_EQ(seed.exitCode(), 0) << seed.readAllStandardError().toStdString();
}

inline void expect_all_files_written(const fs::path &folder)
{
    EXPECT_EQ(fs::file_size(folder / "Провайдер инфо.dat"), 2532u);
    EXPECT_EQ(fs::file_size(folder / "Тариф.dat"), 2160u);
    EXPECT_EQ(fs::file_size(folder / "Настройки.ini"), 60u);
    EXPECT_EQ(fs::file_size(folder / "Соединения.dat"), 279000u);
    EXPECT_EQ(fs::file_size(folder / "Ethernet.dat"), 62560u);
}

} // namespace program_test
