#pragma once

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace program_test {

namespace fs = std::filesystem;

inline const QString kBinDir = QStringLiteral(VELMORA_BIN_DIR);

// One program with its own data and runtime folders, so parallel tests never meet.
// The machine it sees is a made-up one: without a sysroot, one with nothing to dial with.
class Program {
public:
    // `prepare` fills the data folder before the program starts; `in_child` runs in the new
    // process just before the program does (limits, another user).
    explicit Program(const QString &runtime_dir, const QString &sysroot = {},
                     const std::function<void(const QString &)> &prepare = {},
                     const std::function<void()> &in_child = {})
    {
        if (prepare)
            prepare(data.path());
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime_dir);
        env.insert(QStringLiteral("HOME"), runtime_dir);
        env.insert(QStringLiteral("VELMORA_SYSROOT"), sysroot.isEmpty() ? empty_root.path() : sysroot);
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(data.path());
        if (in_child)
            process.setChildProcessModifier(in_child);
        process.start(kBinDir + QStringLiteral("/drovik"), {});
    }
    ~Program()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(5000);
        }
    }
    void signal(int sig) { ::kill(static_cast<pid_t>(process.processId()), sig); }
    // The exit code of a program that ended by itself within the time limit, else -1.
    int exit_code()
    {
        if (!process.waitForFinished(20000) || process.exitStatus() != QProcess::NormalExit)
            return -1;
        return process.exitCode();
    }
    bool ended_cleanly() { return exit_code() == 0; }
    QString errors() { return QString::fromUtf8(process.readAllStandardError()); }
    fs::path folder() const { return data.path().toStdString(); }

    QTemporaryDir data;
    QTemporaryDir empty_root;
    QProcess process;
};

// The program is ready once it listens for later starts.
inline bool wait_until_listening(const QTemporaryDir &runtime)
{
    return QTest::qWaitFor([&] { return QFile::exists(runtime.filePath(QStringLiteral("velmora-xp.socket"))); },
                           15000);
}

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
