// The real program over data files in trouble: killed while saving, files it cannot read, links,
// a folder it cannot write, a full disk. It must tell, lose nothing it did not have to, and say
// in its exit status when it could not save.
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <sched.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "program.h"
#include "support/kills.h"

using namespace program_test;

namespace {

constexpr uid_t kNobody = 65534;

std::string bytes_of(const fs::path &file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The temporary files a write makes beside a data file: ".NAME.XXXXXX".
std::vector<std::string> temporaries(const fs::path &folder)
{
    std::vector<std::string> found;
    for (const auto &e : fs::directory_iterator(folder)) {
        const std::string name = e.path().filename().string();
        if (name.size() > 7 && name[0] == '.' && name[name.size() - 7] == '.')
            found.push_back(name);
    }
    return found;
}

mode_t mode_of(const fs::path &file)
{
    struct stat st {};
    ::stat(file.c_str(), &st);
    return st.st_mode & 0777;
}

ino_t inode_of(const fs::path &file)
{
    struct stat st {};
    ::stat(file.c_str(), &st);
    return st.st_ino;
}

// A folder the user nobody owns, as a runtime folder must be.
void give_to_nobody(const QTemporaryDir &dir)
{
    ASSERT_EQ(::chown(dir.path().toLocal8Bit().constData(), kNobody, kNobody), 0);
}

void run_as_nobody()
{
    if (!become_nobody())
        ::_exit(120);
}

// Starts the program, lets it reach its window (or its first box), and stops it as the desktop
// would. Returns its exit code.
int run_and_stop(Program &program, const QTemporaryDir &runtime)
{
    EXPECT_TRUE(wait_until_listening(runtime)) << program.errors().toStdString();
    QTest::qWait(300);
    EXPECT_TRUE(program.signal(SIGTERM)) << "the program is not running";
    return program.exit_code();
}

// This thread kept on the processor it runs on, for as long as the object lives.
struct OnOneProcessor {
    OnOneProcessor()
    {
        const int cpu = ::sched_getcpu();
        CPU_ZERO(&one);
        if (cpu >= 0 && ::sched_getaffinity(0, sizeof before, &before) == 0) {
            CPU_SET(cpu, &one);
            ok = ::sched_setaffinity(0, sizeof one, &one) == 0;
        }
    }
    ~OnOneProcessor()
    {
        if (ok)
            ::sched_setaffinity(0, sizeof before, &before);
    }
    OnOneProcessor(const OnOneProcessor &) = delete;
    OnOneProcessor &operator=(const OnOneProcessor &) = delete;

    cpu_set_t one{}, before{};
    bool ok = false;
};

// This thread ahead of every ordinary one on its processor, for as long as the object lives, where
// the system allows it (root); what it starts is ordinary again.
struct AheadOfOrdinaryThreads {
    AheadOfOrdinaryThreads()
    {
        const sched_param first{1};
        ok = ::sched_setscheduler(0, SCHED_FIFO | SCHED_RESET_ON_FORK, &first) == 0;
    }
    ~AheadOfOrdinaryThreads()
    {
        const sched_param ordinary{0};
        if (ok)
            ::sched_setscheduler(0, SCHED_OTHER, &ordinary);
    }
    AheadOfOrdinaryThreads(const AheadOfOrdinaryThreads &) = delete;
    AheadOfOrdinaryThreads &operator=(const AheadOfOrdinaryThreads &) = delete;

    bool ok = false;
};

} // namespace

TEST(DataFaults, AKillDuringTheExitSaveLeavesEveryFileWholeAndTheNextStartCleansUp)
{
    QTemporaryDir root, data;
    seed(data.path(), root.path());
    const fs::path folder = data.path().toStdString();
    const char *const kFiles[] = {"Настройки.ini", "Соединения.dat", "Провайдер инфо.dat", "Тариф.dat", "Ethernet.dat"};
    std::mt19937 random(1);
    std::uniform_int_distribution<int> delay_us(0, 2000);
    // An exit save of a run that changed nothing writes back what it read, once the first run
    // has written the files its own way: after any kill each file holds those bytes, whole.
    {
        QTemporaryDir runtime;
        QProcess process;
        process.setProcessEnvironment(program_environment(runtime.path(), root.path()));
        process.setWorkingDirectory(data.path());
        process.start(kBinDir + QStringLiteral("/drovik"), {});
        ASSERT_TRUE(wait_until_listening(runtime));
        ASSERT_TRUE(signal_process(static_cast<pid_t>(process.processId()), SIGTERM));
        ASSERT_TRUE(process.waitForFinished(10000));
    }
    const auto saved = data_file_bytes(folder);
    ASSERT_EQ(saved.size(), 5u);
    // The program and this test share one processor, the test ahead of it: the moment its
    // temporary appears, the test's wake-up takes the processor from it, so a kill at once lands
    // in the save even where a whole save takes microseconds (tmpfs). A kill after a sleep lets
    // the save go on to the writing, syncing or renaming, or past its end. The test goes ahead as
    // a real-time thread where it may; else the program goes behind at the lowest priority once
    // it is up, which on a machine busy with a build at an ordinary priority can starve its save
    // for longer than any wait here (lowered earlier, it may not start at all).
    const OnOneProcessor pinned;
    ASSERT_TRUE(pinned.ok);
    const AheadOfOrdinaryThreads ahead;
    const auto beside_the_test = [one = pinned.one] { ::sched_setaffinity(0, sizeof one, &one); };
    constexpr int kRounds = 30;
    int interrupted = 0, left_behind = 0;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        QTemporaryDir runtime;
        QProcess process;
        process.setProcessEnvironment(program_environment(runtime.path(), root.path()));
        process.setWorkingDirectory(data.path());
        process.setChildProcessModifier(beside_the_test);
        process.start(kBinDir + QStringLiteral("/drovik"), {});
        ASSERT_TRUE(wait_until_listening(runtime));
        const auto pid = static_cast<pid_t>(process.processId());
        // Its main thread, which saves.
        if (!ahead.ok) {
            ASSERT_EQ(::setpriority(PRIO_PROCESS, static_cast<id_t>(pid), 19), 0);
        }
        // Each round kills the save at another file: just as its temporary appears, or a moment
        // later, while it is written, synced or renamed.
        const std::string file = kFiles[round % 5];
        const ino_t before = inode_of(folder / file);
        FolderWatch watch(folder, IN_CREATE);
        ASSERT_TRUE(signal_process(pid, SIGTERM));
        const std::string prefix = "." + file + ".";
        const auto is_its_temporary = [&](const std::string &name) {
            return name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0;
        };
        const bool saving = watch.wait_for(is_its_temporary, 30000);
        if (round % 2 == 1) // every file both ways: 5 files, 30 rounds
            ::usleep(static_cast<useconds_t>(delay_us(random)));
        signal_process(pid, SIGKILL); // it may have ended already
        ASSERT_TRUE(process.waitForFinished(10000));
        EXPECT_TRUE(saving) << "no temporary of " << file << " appeared";
        // A kill that lands once the file is renamed into place (in the rest of the save, or in
        // the teardown after it) cut nothing of this file's write.
        const auto left = temporaries(folder);
        const bool cut = std::any_of(left.begin(), left.end(), is_its_temporary) || inode_of(folder / file) == before;
        if (saving && cut)
            ++interrupted;
        const auto now = data_file_bytes(folder);
        for (const char *name : kFiles) {
            EXPECT_TRUE(now.count(name) != 0 && now.at(name) == saved.at(name)) << name << " is not whole";
            EXPECT_EQ(mode_of(folder / name), 0600u) << name;
        }
        left_behind += static_cast<int>(left.size());
    }
    std::cout << "rounds that interrupted a save: " << interrupted << " of " << kRounds
              << "; temporary files left behind: " << left_behind << "\n";
    EXPECT_GE(interrupted, kRounds / 3) << "too few kills landed during a save to tell anything";

    // One of its own for certain, and a file that only looks like one.
    std::ofstream(folder / ".Тариф.dat.AbC123") << "half";
    std::ofstream(folder / ".Тариф.dat.keep") << "not ours";
    QTemporaryDir runtime;
    Program next(runtime.path(), root.path(), [&](const QString &f) {
        fs::remove_all(f.toStdString());
        fs::copy(folder, f.toStdString());
    });
    ASSERT_EQ(run_and_stop(next, runtime), 0) << next.errors().toStdString();
    EXPECT_TRUE(temporaries(next.folder()).empty());
    EXPECT_TRUE(fs::exists(next.folder() / ".Тариф.dat.keep"));
    expect_all_files_written(next.folder());
}

namespace {

void limit_files_below_the_call_log()
{
    const rlimit limit{100000, 100000};
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

} // namespace

// Each fault is told, what could not be written is left as it was, the rest is saved where it
// may be, and the exit status says that not everything was.
TEST(DataFaults, EachFaultIsToldKeptAndTheExitStatusSaysSo)
{
    const std::string secret(2532, 's');
    const struct {
        const char *what;
        bool as_nobody;
        bool serial_modem; // a machine that would ask the first-run question over empty providers
        std::function<void(const fs::path &folder, const fs::path &elsewhere)> prepare;
        void (*in_child)();
        // "{data}" and "{elsewhere}" stand for the two folders.
        std::vector<QString> told, not_told;
        std::function<void(const fs::path &folder, const fs::path &elsewhere)> check;
    } cases[] = {
        {"a file the user cannot read", true, false,
         [&](const fs::path &folder, const fs::path &) {
             std::ofstream(folder / "Провайдер инфо.dat", std::ios::binary) << secret;
             ::chmod((folder / "Провайдер инфо.dat").c_str(), 0600);
             ASSERT_EQ(::chown(folder.c_str(), kNobody, kNobody), 0);
         },
         nullptr,
         {QStringLiteral("Провайдер инфо.dat: Permission denied")},
         {},
         [&](const fs::path &folder, const fs::path &) {
             EXPECT_EQ(bytes_of(folder / "Провайдер инфо.dat"), secret);
             EXPECT_EQ(fs::file_size(folder / "Тариф.dat"), 2160u) << "the other four are saved";
             EXPECT_EQ(fs::file_size(folder / "Ethernet.dat"), 62560u);
         }},
        {"a folder the user cannot write", true, false,
         [](const fs::path &folder, const fs::path &) { ::chmod(folder.c_str(), 0755); },
         nullptr,
         {QStringLiteral("Нельзя записывать в папку данных {data}: Permission denied")},
         {},
         [](const fs::path &folder, const fs::path &) { EXPECT_TRUE(fs::is_empty(folder)); }},
        {"a folder in place of a file", false, false,
         [](const fs::path &folder, const fs::path &) { fs::create_directories(folder / "Ethernet.dat" / "inside"); },
         nullptr,
         {QStringLiteral("Ethernet.dat: not a regular file")},
         {},
         [](const fs::path &folder, const fs::path &) {
             EXPECT_TRUE(fs::is_directory(folder / "Ethernet.dat" / "inside"));
             EXPECT_EQ(fs::file_size(folder / "Соединения.dat"), 279000u);
         }},
        {"a link into a missing folder", false, true,
         [](const fs::path &folder, const fs::path &elsewhere) {
             fs::create_symlink(elsewhere / "unmounted" / "providers", folder / "Провайдер инфо.dat");
         },
         nullptr,
         {QStringLiteral("Не удалось прочитать файл Провайдер инфо.dat: "), QStringLiteral("{elsewhere}/unmounted")},
         // No first run over data out of reach, and no write tried.
         {QStringLiteral("Запустить калибровку?"), QStringLiteral("Не удалось сохранить")},
         [](const fs::path &folder, const fs::path &elsewhere) {
             EXPECT_FALSE(fs::exists(elsewhere / "unmounted"));
             EXPECT_TRUE(fs::is_symlink(folder / "Провайдер инфо.dat"));
             EXPECT_EQ(fs::file_size(folder / "Тариф.dat"), 2160u) << "the other four are saved";
         }},
        {"a full disk", false, false, {}, limit_files_below_the_call_log,
         {QStringLiteral("Соединения.dat: File too large")},
         {},
         [](const fs::path &folder, const fs::path &) {
             EXPECT_FALSE(fs::exists(folder / "Соединения.dat"));
             EXPECT_TRUE(temporaries(folder).empty());
             EXPECT_FALSE(fs::exists(folder / "Ethernet.dat")) << "the five files are saved as one, or not at all";
         }},
    };
    const NobodysProgram nobodys;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.as_nobody && nobodys.folder().isEmpty())
            continue;
        QTemporaryDir runtime, root, elsewhere;
        if (c.as_nobody)
            give_to_nobody(runtime);
        if (c.serial_modem)
            add_serial_modem(root);
        const fs::path other = elsewhere.path().toStdString();
        Program program(
            runtime.path(), c.serial_modem ? root.path() : QString(),
            [&](const QString &f) {
                if (c.prepare)
                    c.prepare(f.toStdString(), other);
            },
            c.as_nobody ? std::function<void()>(run_as_nobody) : std::function<void()>(c.in_child),
            c.as_nobody ? nobodys.folder() : kBinDir);
        EXPECT_EQ(run_and_stop(program, runtime), 1) << "not everything could be saved";
        const QString errors = program.errors();
        const auto in_place = [&](QString text) {
            return text.replace(QStringLiteral("{data}"), program.data.path())
                .replace(QStringLiteral("{elsewhere}"), elsewhere.path());
        };
        for (const QString &text : c.told)
            EXPECT_TRUE(errors.contains(in_place(text))) << in_place(text).toStdString() << "\n" << errors.toStdString();
        for (const QString &text : c.not_told)
            EXPECT_FALSE(errors.contains(text)) << text.toStdString();
        c.check(program.folder(), other);
    }
    if (nobodys.folder().isEmpty())
        GTEST_SKIP() << "the cases of the user nobody: " << nobodys.why_not();
}

TEST(DataFaults, LinkedFilesAreWrittenWhereTheyPoint)
{
    QTemporaryDir runtime, elsewhere;
    const fs::path other = elsewhere.path().toStdString();
    std::ofstream(other / "settings", std::ios::binary) << std::string(60, '\0');
    ::chmod((other / "settings").c_str(), 0644);
    const ino_t before = inode_of(other / "settings");
    // What a kill during a write through the link long ago left beside its target, and a look-alike.
    std::ofstream(other / ".settings.AbC123") << "half";
    fs::last_write_time(other / ".settings.AbC123", fs::file_time_type::clock::now() - std::chrono::hours(1));
    std::ofstream(other / ".settings.keep") << "not ours";
    Program program(runtime.path(), {}, [&](const QString &f) {
        fs::create_symlink(other / "settings", f.toStdString() + "/Настройки.ini");
        fs::create_symlink(other / "tariff", f.toStdString() + "/Тариф.dat"); // not there yet
    });
    ASSERT_EQ(run_and_stop(program, runtime), 0) << program.errors().toStdString();
    EXPECT_TRUE(fs::is_symlink(program.folder() / "Настройки.ini"));
    EXPECT_TRUE(fs::is_symlink(program.folder() / "Тариф.dat"));
    EXPECT_NE(inode_of(other / "settings"), before) << "the target was replaced";
    EXPECT_EQ(mode_of(other / "settings"), 0644u);
    EXPECT_EQ(fs::file_size(other / "tariff"), 2160u);
    EXPECT_EQ(mode_of(other / "tariff"), 0600u);
    EXPECT_TRUE(temporaries(other).empty()) << "the start removed the leftover beside the target";
    EXPECT_TRUE(fs::exists(other / ".settings.keep"));
}

// The other tests run the program in the C locale; a user's machine gives the system's reason
// in the user's language, and the program passes it on as it comes.
TEST(DataFaults, TheSystemsReasonIsToldInTheUsersLanguage)
{
    const char *kLocale = "ru_RU.UTF-8";
    const locale_t russian = ::newlocale(LC_ALL_MASK, kLocale, nullptr);
    if (russian == nullptr)
        GTEST_SKIP() << "the locale " << kLocale << " is not installed (Debian: package locales, "
                     << "\"ru_RU.UTF-8 UTF-8\" in /etc/locale.gen, then locale-gen)";
    const QString reason = QString::fromUtf8(::strerror_l(EFBIG, russian));
    ::freelocale(russian);
    ASSERT_NE(reason, QStringLiteral("File too large")) << "glibc's Russian messages are missing (Debian: locales)";

    QTemporaryDir runtime;
    Program program(runtime.path(), {}, {}, limit_files_below_the_call_log, kBinDir,
                    {{QStringLiteral("LC_ALL"), QString::fromLatin1(kLocale)}});
    EXPECT_EQ(run_and_stop(program, runtime), 1);
    const QString errors = program.errors();
    EXPECT_TRUE(errors.contains(QStringLiteral("Соединения.dat: ") + reason)) << errors.toStdString();
}
