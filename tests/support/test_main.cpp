// Shared main of every test binary: a headless QApplication before any test runs.
#include <cstdio>
#include <cstdlib>

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <QTranslator>

#include <gtest/gtest.h>

namespace {

// QCoreApplication::exit() outside exec() (how the program ends its nested loops) leaves the
// application's quit flag set, and every later event loop then returns at once. exec() clears
// it when it returns, so a test that left it set is followed by one short exec(): the next
// test starts as it would in a process of its own.
class ClearLeftoverQuit : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo &) override
    {
        QEventLoop probe;
        QTimer::singleShot(0, &probe, [&probe] { probe.exit(0); });
        if (probe.exec() == 0)
            return;
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        QCoreApplication::exec();
    }
};

} // namespace

int main(int argc, char **argv)
{
    // Test discovery runs the binary outside CTest's environment, so the defaults are set here.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The tests expect the system's reasons (strerror) in the C locale's words; QApplication
    // takes the locale from the environment. A test that wants another language sets its own.
    qputenv("LC_ALL", "C.UTF-8");
    QTemporaryDir runtime_dir(QDir::tempPath() + QStringLiteral("/velmora-test-runtime-XXXXXX"));
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") && runtime_dir.isValid())
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime_dir.path()));

    QApplication app(argc, argv);
    // VELMORA_TEST_LANGUAGE=en: the windows in English, from the catalogue the build puts beside
    // the binaries, as the program loads it on an English desktop.
    QTranslator english;
    if (qgetenv("VELMORA_TEST_LANGUAGE") == "en") {
        const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/translations");
        if (!english.load(QStringLiteral("velmora_en"), folder) || !QCoreApplication::installTranslator(&english)) {
            std::fprintf(stderr, "no English catalogue in %s\n", qPrintable(folder));
            return 1;
        }
    }
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new ClearLeftoverQuit);
    return RUN_ALL_TESTS();
}
