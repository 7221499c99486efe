// The deliverables as built: the program over a data folder of its own, ended by signals, and a
// second start; both libraries load by full path from the program's folder.
#include <csignal>
#include <fstream>
#include <functional>
#include <map>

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

// A machine with a serial modem, so a first start asks whether to calibrate: over an empty folder,
// and over files from another machine. The question holds the start-up and no answer is taken, so
// a stop while it is open writes only what a first start must have, and changes no file it found.
TEST(Program, AStopSignalWhileTheFirstRunQuestionIsOpenTakesNoAnswer)
{
    QTemporaryDir root;
    add_serial_modem(root);
    // Files as this program writes them, with a mail server that the first-run reset clears.
    QTemporaryDir first_runtime;
    Program first(first_runtime.path(), root.path(), [&](const QString &folder) {
        seed(folder, root.path());
        std::fstream providers(folder.toStdString() + "/Провайдер инфо.dat",
                               std::ios::in | std::ios::out | std::ios::binary);
        providers.seekp(9 + 2 * 255 + 102);
        providers.write("\x04mail", 5);
    });
    ASSERT_TRUE(wait_until_listening(first_runtime));
    ASSERT_TRUE(first.signal(SIGTERM));
    ASSERT_TRUE(first.ended_cleanly());

    const auto stored_at = [](const fs::path &file, std::size_t at) {
        std::ifstream in(file, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), {}};
        return at < bytes.size() ? bytes[at] : '?';
    };
    const struct {
        const char *what;
        std::function<void(const fs::path &)> prepare;
        std::function<void(const fs::path &)> after;
    } cases[] = {
        {"an empty folder", {},
         [&](const fs::path &folder) {
             expect_all_files_written(folder);
             // Nothing of the check is stored, so the next start asks again.
             EXPECT_EQ(stored_at(folder / "Настройки.ini", 23), '\0') << "pop3_port stays as it was";
             EXPECT_EQ(stored_at(folder / "Провайдер инфо.dat", 9 + 102), '\0') << "machine_id stays empty";
         }},
        // The same files on another machine: machine_id's first character differs.
        {"another machine's files",
         [&](const fs::path &folder) {
             for (const auto &entry : fs::directory_iterator(first.folder()))
                 fs::copy_file(entry.path(), folder / entry.path().filename());
             std::fstream providers(folder / "Провайдер инфо.dat", std::ios::in | std::ios::out | std::ios::binary);
             providers.seekg(112);
             const char id = static_cast<char>(providers.get());
             providers.seekp(112);
             providers.put(static_cast<char>(id ^ 0x01));
         },
         {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir runtime;
        std::map<std::string, std::string> before;
        Program program(runtime.path(), root.path(), [&](const QString &folder) {
            if (c.prepare)
                c.prepare(folder.toStdString());
            before = folder_bytes(folder.toStdString());
        });
        ASSERT_TRUE(wait_until_listening(runtime));
        ASSERT_TRUE(program.wait_for_box(kFirstRunQuestion)) << program.errors().toStdString();
        EXPECT_EQ(program.process.state(), QProcess::Running) << "the question holds the start-up";
        expect_same_files(folder_bytes(program.folder()), before);
        ASSERT_TRUE(program.signal(SIGTERM));
        ASSERT_TRUE(program.ended_cleanly()) << program.errors().toStdString();
        if (c.after)
            c.after(program.folder());
        else
            expect_same_files(folder_bytes(program.folder()), before);
    }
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
    // The first-run question would be open by now; a stop closes it and saves what was read, so
    // only its absence tells that the folder was taken for this machine's.
    EXPECT_FALSE(program.wait_for_box(QString(), 3000)) << program.errors().toStdString();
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

namespace {

volatile std::sig_atomic_t g_winches = 0;

} // namespace

// The harness itself: a test must never signal its own runner, whatever became of the program.
TEST(Harness, AProgramThatEndedOrNeverStartedIsNeverSignalledThroughPidZero)
{
    // SIGWINCH does no harm where it lands; here it tells whether this process group was hit.
    struct sigaction counting {}, previous {};
    counting.sa_handler = [](int) { g_winches = g_winches + 1; };
    ::sigaction(SIGWINCH, &counting, &previous);

    QTemporaryDir runtime, empty;
    Program never(runtime.path(), {}, {}, {}, empty.path()); // no program in that folder
    never.process.waitForFinished(5000);
    EXPECT_FALSE(never.signal(SIGWINCH));
    Program ended(runtime.path(), {}, {}, [] { ::_exit(0); }); // ends before the program runs
    ended.process.waitForFinished(5000);
    EXPECT_FALSE(ended.signal(SIGWINCH));
    EXPECT_FALSE(signal_process(0, SIGWINCH));
    EXPECT_FALSE(QTest::qWaitFor([] { return g_winches != 0; }, 1000));
    ::sigaction(SIGWINCH, &previous, nullptr);
}

TEST(Harness, AProgramTheUserNobodyCannotReachIsCopiedWhereItCan)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to act as the user nobody";
    // A build folder inside a private one, as under a home folder.
    QTemporaryDir home;
    ASSERT_EQ(::chmod(QFile::encodeName(home.path()).constData(), 0700), 0);
    const fs::path build = fs::path(home.path().toStdString()) / "bin";
    fs::create_directory(build);
    for (const char *file : {"drovik", "Kolvane.so", "Report.so"})
        fs::copy_file(fs::path(kBinDir.toStdString()) / file, build / file);
    if (!nobody_can(QDir::tempPath(), X_OK))
        GTEST_SKIP() << "the user nobody cannot reach " << QDir::tempPath().toStdString();
    ASSERT_FALSE(nobody_can(QString::fromStdString(build / "drovik"), X_OK));

    const NobodysProgram bin(QString::fromStdString(build.string()));
    ASSERT_FALSE(bin.folder().isEmpty()) << bin.why_not();
    EXPECT_FALSE(bin.folder().startsWith(home.path()));
    EXPECT_TRUE(nobody_can(bin.folder() + QStringLiteral("/drovik"), X_OK));
    EXPECT_TRUE(nobody_can(bin.folder() + QStringLiteral("/Kolvane.so"), R_OK));
    EXPECT_TRUE(nobody_can(bin.folder() + QStringLiteral("/Report.so"), R_OK));
    if (nobody_can(kBinDir + QStringLiteral("/drovik"), X_OK)) {
        EXPECT_EQ(NobodysProgram().folder(), kBinDir) << "no copy where none is needed";
    }
}
