// The deliverables as built: the program over a data folder of its own, ended by signals, and a
// second start; both libraries load by full path from the program's folder.
#include <fstream>

#include <QDir>

#include <dlfcn.h>

#include "program.h"

using namespace program_test;

class StopSignal : public ::testing::TestWithParam<int> {};

TEST_P(StopSignal, EndsTheProgramWithEveryFileWritten)
{
    QTemporaryDir runtime;
    Program program(runtime.path());
    ASSERT_TRUE(wait_until_listening(runtime)) << program.process.readAllStandardError().toStdString();
    program.signal(GetParam());
    ASSERT_TRUE(program.ended_cleanly()) << program.process.readAllStandardError().toStdString();
    expect_all_files_written(program.folder());
}

INSTANTIATE_TEST_SUITE_P(Signals, StopSignal, ::testing::Values(SIGTERM, SIGINT, SIGHUP));

TEST(Program, ASecondStartLeavesTheFirstRunningAndEndsAtOnce)
{
    QTemporaryDir runtime;
    Program first(runtime.path());
    ASSERT_TRUE(wait_until_listening(runtime));

    Program second(runtime.path());
    ASSERT_TRUE(second.ended_cleanly()) << second.process.readAllStandardError().toStdString();
    EXPECT_FALSE(fs::exists(second.folder() / "Настройки.ini")) << "the second start must not run the window";
    EXPECT_EQ(first.process.state(), QProcess::Running);

    first.signal(SIGTERM);
    EXPECT_TRUE(first.ended_cleanly());
}

TEST(Program, AStopSignalWhileTheFirstRunQuestionIsOpenStillWritesEveryFile)
{
    // A machine with a serial modem, so the first start asks whether to calibrate.
    QTemporaryDir root;
    add_serial_modem(root);

    QTemporaryDir runtime;
    Program program(runtime.path(), root.path());
    ASSERT_TRUE(wait_until_listening(runtime));
    // The question holds the start-up: no window, no data written yet.
    ASSERT_FALSE(program.process.waitForFinished(1500));
    program.signal(SIGTERM);
    ASSERT_TRUE(program.ended_cleanly()) << program.process.readAllStandardError().toStdString();
    expect_all_files_written(program.folder());

    // No answer was taken: the mail settings were reset before the question, the identity is
    // not stored, so the next start asks again.
    std::ifstream settings(program.folder() / "Настройки.ini", std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(settings), {}};
    EXPECT_EQ(bytes.substr(23, 4), std::string("\x03" "110"));
    std::ifstream providers(program.folder() / "Провайдер инфо.dat", std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(providers), {});
    EXPECT_EQ(bytes[9 + 102], '\0') << "machine_id stays empty";
}

TEST(Program, ASeededFolderIsTakenForThisMachine)
{
    QTemporaryDir root;
    add_serial_modem(root);

    QTemporaryDir runtime;
    Program program(runtime.path(), root.path(), [&](const QString &folder) {
        seed(folder, root.path());
        // A mail server that the first-run reset would clear.
        std::fstream providers(folder.toStdString() + "/Провайдер инфо.dat",
                               std::ios::in | std::ios::out | std::ios::binary);
        providers.seekp(9 + 2 * 255 + 102);
        providers.write("\x04mail", 5);
    });
    ASSERT_TRUE(wait_until_listening(runtime));
    QTest::qWait(1000);
    program.signal(SIGTERM);
    ASSERT_TRUE(program.ended_cleanly());
    std::ifstream in(program.folder() / "Провайдер инфо.dat", std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    EXPECT_EQ(bytes.substr(9 + 2 * 255 + 102, 5), std::string("\x04mail")) << "no first-run reset";
    EXPECT_EQ(bytes.substr(9, 9), std::string("\x08\xC4\xEE\xEC\xE0\xF8\xED\xE8\xE9")) << "slot 1 is the entry";
}

TEST(Program, LibrariesLoadByFullPath)
{
    for (const char *name : {"Kolvane.so", "Report.so"}) {
        const std::string path = QString(kBinDir + QLatin1Char('/') + QLatin1String(name)).toStdString();
        void *handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(handle, nullptr) << ::dlerror();
        ::dlclose(handle);
    }
}

TEST(Program, VersionIsPrintedBeforeAnythingElse)
{
    QTemporaryDir data;
    QProcess program;
    auto env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("no-such-platform")); // no application at all
    program.setProcessEnvironment(env);
    program.setWorkingDirectory(data.path());
    program.start(kBinDir + QStringLiteral("/drovik"), {QStringLiteral("--version")});
    ASSERT_TRUE(program.waitForFinished(10000));
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_EQ(program.readAllStandardOutput(), QByteArray("Velmora XP " VELMORA_VERSION "\n"));
    EXPECT_TRUE(QDir(data.path()).isEmpty()) << "no data file touched";
}
