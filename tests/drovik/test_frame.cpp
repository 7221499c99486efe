/*
 * Tests the main window as a whole over fake services. The tests cover its pages, captions, timers
 * and status texts at start; page turning from the keyboard; which stored settings take effect at
 * start; and how the five data files are read, written and reported. Failures are made on the real
 * temporary folder, with a directory or symlink in place of a file or the folder removed. They are
 * checked through the fake dialogs' message list, where each entry is one box shown. Tick tests
 * stop Timer1 and call tick by hand against the fake clock. Two tests build their own window over
 * ReenteringDialup.
 */
#include <fstream>
#include <map>

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include "form_fixture.h"
#include "support/file_state.h"

namespace fs = std::filesystem;
using platform::Answer;

TEST_F(FormTest, FrameHasItsPagesCaptionsAndTimers)
{
    MainWindow &f = start();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Velmora XP"));
    // The designed size is where the window starts, unless the type needs more; then it can be
    // resized and maximised.
    f.layout()->activate();
    // expandedTo takes the larger value in each dimension. For example, a minimum of 760x400 gives
    // an expected size of 760x433.
    EXPECT_EQ(f.size(), QSize(749, 433).expandedTo(f.minimumSize()));
    // No maximum is set, which is what lets the window be maximised.
    EXPECT_EQ(f.maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    for (const char *name : {"Label66", "Label67"})
        EXPECT_EQ(f.findChild<QLabel *>(QLatin1String(name))->text(), QStringLiteral("Velmora XP")) << name;
    EXPECT_EQ(fakes.tray.hint, QStringLiteral("Velmora XP"));

    const char *names[] = {"suiTabSheet1", "suiTabSheet2", "suiTabSheet5", "suiTabSheet6", "suiTabSheet3"};
    const char *captions[] = {"Модем", "Сеть", "Почта", "Настройки", "О программе"};
    ASSERT_EQ(child<QTabWidget>(f, "PageControl1")->count(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(child<QTabWidget>(f, "PageControl1")->widget(i)->objectName(), QLatin1String(names[i]));
        EXPECT_EQ(child<QTabWidget>(f, "PageControl1")->tabText(i), QString::fromUtf8(captions[i]));
    }
    EXPECT_EQ(child<QTabWidget>(f, "PageControl1")->currentWidget(), child<QWidget>(f, "suiTabSheet1"));

    // Each named timer with its interval and whether it runs at start. The lookup by name also
    // checks that it finds the same object.
    const struct {
        QTimer *timer;
        const char *name;
        int interval;
        bool active;
    } timers[] = {
        {child<QTimer>(f, "Timer2"), "Timer2", 5000, true},  {child<QTimer>(f, "Timer3"), "Timer3", 1000, true},
        {child<QTimer>(f, "autopower"), "autopower", 300000, false}, {child<QTimer>(f, "mail"), "mail", 300000, false},
        {child<QTimer>(f, "Card1"), "Card1", 3600000, false},  {child<QTimer>(f, "Card2"), "Card2", 3600000, false},
    };
    for (const auto &t : timers) {
        SCOPED_TRACE(t.name);
        EXPECT_EQ(f.findChild<QTimer *>(QLatin1String(t.name)), t.timer);
        EXPECT_EQ(t.timer->interval(), t.interval);
        EXPECT_EQ(t.timer->isActive(), t.active);
    }

    // Only whether Timer1 runs is checked here, since its interval follows the clock, as the tick
    // timing test shows.
    EXPECT_TRUE(child<QTimer>(f, "Timer1")->isActive());

    EXPECT_EQ(f.status_text(0), QStringLiteral("Слежение за сетью включено"));
    EXPECT_EQ(f.status_text(1), QStringLiteral("Слежение за модемом включено"));
    EXPECT_TRUE(child<QPushButton>(f, "Button21")->isHidden());
    EXPECT_TRUE(child<QLabel>(f, "Image13")->isHidden());
    EXPECT_FALSE(child<QLabel>(f, "Image14")->isHidden());
    EXPECT_TRUE(child<QPushButton>(f, "suiButton12")->isHidden());
    EXPECT_TRUE(child<QLabel>(f, "Label46")->isHidden());
    EXPECT_EQ(f.session().session_speed, 1000000);
    EXPECT_EQ(f.session().session_start, 10.0);
    EXPECT_EQ(f.session().session_now, 1.0);
}

// Ctrl+Tab and Ctrl+Shift+Tab turn the pages wherever the focus is in the window: on "Отчеты"
// (where it is after the report window closes) as inside a page, one page a press, round from
// the last to the first.
TEST_F(FormTest, CtrlTabTurnsThePagesFromAnywhereInTheWindow)
{
    MainWindow &f = start();
    f.show();
    QApplication::setActiveWindow(&f);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    auto *pages = child<QTabWidget>(f, "PageControl1");
    // Each case gives a page to start from, a control to focus, a key press and the page it should
    // reach. For example, Ctrl+Tab on page 4, the last of five, wraps round to 0. Shift+Tab is
    // checked both as Backtab and as Tab with Shift, since either key can arrive.
    const struct {
        const char *focus;
        int from;
        const char *keys;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int to;
    } cases[] = {
        {"suiButton8", 0, "Ctrl+Tab", Qt::Key_Tab, Qt::ControlModifier, 1},
        {"suiButton8", 4, "Ctrl+Tab", Qt::Key_Tab, Qt::ControlModifier, 0},
        {"suiButton8", 1, "Ctrl+Shift+Backtab", Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, 0},
        {"suiButton8", 0, "Ctrl+Shift+Tab", Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier, 4},
        {"fsEdit1", 2, "Ctrl+Tab", Qt::Key_Tab, Qt::ControlModifier, 3},
        {"fsEdit1", 2, "Ctrl+Shift+Backtab", Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(::testing::Message() << c.keys << " on " << c.focus << ", page " << c.from);
        pages->setCurrentIndex(c.from);
        auto *focus = child<QWidget>(f, c.focus);
        // The focus is placed inside the window before each press, so the press does not start on
        // the tab bar.
        focus->setFocus(Qt::OtherFocusReason);
        // Asserted, so that a focus that failed to move is not reported as a page that failed to
        // turn.
        ASSERT_TRUE(focus->hasFocus());
        QTest::keyClick(focus, c.key, c.modifiers);
        EXPECT_EQ(pages->currentIndex(), c.to);
    }
}

// Every switch is stored as set. The checks below show each one read back from the file before the
// window started its timers, tray icon and lock box.
TEST_F(FormTest, StoredSettingsAreLoadedBeforeTheLaterStartUpSteps)
{
    auto settings = std::make_unique<datastore::SettingsRecord>();
    settings->modem_watch_off = 1;
    settings->provider_watch_off = 1;
    settings->net_watch_off = 1;
    settings->dialup_lock = 1;
    settings->start_in_tray = 1;
    settings->clock_hint = 1;
    store(*settings);

    MainWindow &f = start();
    EXPECT_EQ(f.status_text(0), QStringLiteral("Слежение за сетью отключено"));
    EXPECT_EQ(f.status_text(1), QStringLiteral("Слежение за модемом отключено"));
    // With network and modem watching off, Timer2 and Timer3 do not run, while Timer1 still ticks
    // for the clock.
    EXPECT_FALSE(child<QTimer>(f, "Timer2")->isActive());
    EXPECT_FALSE(child<QTimer>(f, "Timer3")->isActive());
    EXPECT_TRUE(child<QTimer>(f, "Timer1")->isActive());
    EXPECT_TRUE(child<QCheckBox>(f, "dialup1")->isChecked());
    EXPECT_FALSE(child<QLabel>(f, "Image12")->isHidden());
    EXPECT_TRUE(f.start_hidden());
    EXPECT_TRUE(fakes.tray.is_visible);
    EXPECT_TRUE(f.session().clock_hint_active);
}

TEST_F(FormTest, AStartIntoTheTrayWithoutATrayIsMinimised)
{
    auto settings = std::make_unique<datastore::SettingsRecord>();
    settings->start_in_tray = 1;
    store(*settings);
    // With no tray to hide into, a start into the tray leaves the window shown but minimised.
    fakes.tray.is_available = false;
    MainWindow &f = start();
    f.show_at_start();
    EXPECT_TRUE(f.isVisible());
    EXPECT_TRUE(f.isMinimized());
}

TEST_F(FormTest, StartInTrayIsTestedForOneOnly)
{
    auto settings = std::make_unique<datastore::SettingsRecord>();
    // A value of 2 does not start hidden and shows no tray icon, so only exactly 1 counts as set.
    settings->start_in_tray = 2;
    store(*settings);
    EXPECT_FALSE(start().start_hidden());
    EXPECT_FALSE(fakes.tray.is_visible);
}

TEST_F(FormTest, FirstStartLeavesAllFiveFilesAtExit)
{
    // A fresh start followed by an exit writes all five files at these sizes, and shows no box.
    start().shut_down();
    EXPECT_EQ(fs::file_size(folder() / "Провайдер инфо.dat"), 2532u);
    EXPECT_EQ(fs::file_size(folder() / "Тариф.dat"), 2160u);
    EXPECT_EQ(fs::file_size(folder() / "Настройки.ini"), 60u);
    EXPECT_EQ(fs::file_size(folder() / "Соединения.dat"), 279000u);
    EXPECT_EQ(fs::file_size(folder() / "Ethernet.dat"), 62560u);
    EXPECT_TRUE(fakes.dialogs.messages.empty());
}

TEST_F(FormTest, AnExitSaveThatFailsIsToldOnceAndTheFileOnce)
{
    MainWindow &f = start();
    // Removing the folder makes every write fail. The five failures give one box, naming
    // Настройки.ini, and a later failed save of that file gives no second box.
    fs::remove_all(folder()); // every write now fails
    f.shut_down();
    ASSERT_EQ(fakes.dialogs.messages.size(), 1u) << "the five files fail as one";
    EXPECT_TRUE(fakes.dialogs.messages[0].text.contains(QStringLiteral("Настройки.ini")))
        << fakes.dialogs.messages[0].text.toStdString();
    EXPECT_EQ(fakes.dialogs.messages[0].icon, platform::MessageIcon::Error);
    EXPECT_FALSE(f.files().save_settings());
    EXPECT_EQ(fakes.dialogs.messages.size(), 1u) << "a file is reported once per run";
}

TEST_F(FormTest, TheExitSaveCommitsBeforeItsFirstRenameAndSyncsAfterTheLast)
{
    MainWindow &f = start();
    std::vector<std::string> steps;
    // Only renames, folder syncs and the commit record are kept. The expected order is: a sync,
    // the commit, the five renames, then a closing sync of the same folder.
    datastore::observe_write_steps([&](datastore::WriteStep step, const fs::path &path) {
        if (step == datastore::WriteStep::Renamed)
            steps.push_back("rename");
        else if (step == datastore::WriteStep::FolderSynced)
            steps.push_back("sync " + path.string());
        else if (step == datastore::WriteStep::CommitRecorded)
            steps.push_back("commit");
    });
    EXPECT_TRUE(f.shut_down());
    // Reset, because the observer holds a reference to steps, which ends with this test.
    datastore::observe_write_steps({});
    EXPECT_EQ(steps, (std::vector<std::string>{"sync " + folder().string(), "commit", "rename", "rename", "rename",
                                               "rename", "rename", "sync " + folder().string()}));
}

TEST_F(FormTest, ASaveThatCannotWriteOneFileWritesNoneAndSaysWhich)
{
    MainWindow &f = start();
    const char *const kOthers[] = {"Настройки.ini", "Соединения.dat", "Провайдер инфо.dat", "Тариф.dat"};
    // A first full write, so that the other four files exist and their state can be recorded.
    f.files().write_all_records();
    std::map<std::string, FileState> before;
    for (const char *name : kOthers)
        before[name] = file_state(folder() / name);
    fs::remove_all(folder() / "Ethernet.dat");
    // Ethernet.dat is now a non-empty directory, so its write fails. The other four files must
    // match their earlier state byte for byte.
    fs::create_directories(folder() / "Ethernet.dat" / "inside");
    f.files().write_all_records();
    ASSERT_EQ(fakes.dialogs.messages.size(), 1u);
    EXPECT_TRUE(fakes.dialogs.messages[0].text.contains(QStringLiteral("Ethernet.dat")));
    for (const char *name : kOthers)
        EXPECT_EQ(file_state(folder() / name), before[name]) << name;
}

TEST_F(FormTest, AFileThatCannotBeReadIsToldOnceAndNeverWritten)
{
    // A directory in place of the provider file makes the load fail with "not a regular file". The
    // modem device is listed so that a first-run question would be possible; the count of one
    // shows none is asked.
    fs::create_directories(folder() / "Провайдер инфо.dat" / "inside");
    fakes.modems.devices = {{QStringLiteral("16550A serial port"), QStringLiteral("ttyS0")}};
    MainWindow &f = start();
    ASSERT_EQ(fakes.dialogs.messages.size(), 1u) << "told, and no first-run question over an identity unseen";
    EXPECT_EQ(fakes.dialogs.messages[0].icon, platform::MessageIcon::Error);
    EXPECT_TRUE(fakes.dialogs.messages[0].text.contains(QStringLiteral("Провайдер инфо.dat")));
    EXPECT_TRUE(fakes.dialogs.messages[0].text.contains(QStringLiteral("not a regular file")));

    f.files().load();
    // As with save_record in FormTest::store, a returned value means the save did not happen.
    EXPECT_TRUE(f.files().save_call_and_prov().has_value()) << "no call is logged against an unread balance";
    EXPECT_EQ(fakes.dialogs.messages.size(), 1u);
    EXPECT_FALSE(f.shut_down()) << "the exit says that not everything was saved";
    // The directory in the provider file's place is left untouched at exit.
    EXPECT_TRUE(fs::is_directory(folder() / "Провайдер инфо.dat" / "inside"));
    EXPECT_EQ(fs::file_size(folder() / "Тариф.dat"), 2160u) << "the other four are saved as usual";
    EXPECT_EQ(fs::file_size(folder() / "Ethernet.dat"), 62560u);
    EXPECT_EQ(fakes.dialogs.messages.size(), 1u);
}

TEST_F(FormTest, TwoDataNamesOfOneFileAreToldAndNeitherIsWritten)
{
    // The call log is written at its full size of 279000 bytes, and Тариф.dat is made a symlink to
    // it, so two data names reach one file.
    const std::string log(279000, 'c');
    std::ofstream(folder() / "Соединения.dat", std::ios::binary) << log;
    fs::create_symlink("Соединения.dat", folder() / "Тариф.dat");
    MainWindow &f = start();
    ASSERT_EQ(fakes.dialogs.messages.size(), 1u);
    const QString told = fakes.dialogs.messages[0].text;
    EXPECT_TRUE(told.contains(QStringLiteral("Тариф.dat")) && told.contains(QStringLiteral("Соединения.dat")))
        << told.toStdString();
    EXPECT_EQ(fakes.dialogs.messages[0].icon, platform::MessageIcon::Error);
    EXPECT_FALSE(f.shut_down()) << "the exit says that not everything was saved";
    // The call log's bytes are unchanged, so the tariff was not written through the link.
    EXPECT_EQ(file_state(folder() / "Соединения.dat").bytes, log) << "the tariff written over the call log";
    EXPECT_TRUE(fs::is_symlink(folder() / "Тариф.dat"));
    EXPECT_EQ(fs::file_size(folder() / "Провайдер инфо.dat"), 2532u) << "the other three are saved";
    EXPECT_EQ(fakes.dialogs.messages.size(), 1u);
}

TEST_F(FormTest, TheStartRemovesLeftoverTemporariesOfItsFilesOnly)
{
    // Two files are left with the tariff file's name in them. Only the first is removed, so the
    // start does not delete every such file.
    std::ofstream(folder() / ".Тариф.dat.AbC123") << "half a write";
    std::ofstream(folder() / ".Тариф.dat.notes") << "someone else's";
    start();
    EXPECT_FALSE(fs::exists(folder() / ".Тариф.dat.AbC123"));
    EXPECT_TRUE(fs::exists(folder() / ".Тариф.dat.notes"));
}

TEST_F(FormTest, AStopWhileAFailureBoxIsOpenStillSavesAtExit)
{
    MainWindow &f = start();
    fs::create_directories(folder() / "Настройки.ini" / "blocked");
    // Runs while the box is open: it ends the program, removes the cause of the failure, and
    // returns None as if the box closed without a choice.
    fakes.dialogs.on_message = [&](const platform::ShownMessage &) {
        f.end_unattended(); // what a stop signal does while the box is open
        fs::remove_all(folder() / "Настройки.ini"); // and the cause went away meanwhile
        return Answer::None;
    };
    EXPECT_FALSE(f.files().save_settings());
    EXPECT_TRUE(f.ending());
    EXPECT_TRUE(fakes.dialogs.stopped);
    // The exit save now succeeds. All five files are at full size, and no second box appears.
    EXPECT_TRUE(f.shut_down());
    EXPECT_EQ(fakes.dialogs.messages.size(), 1u) << "no new box once the program is ending";
    EXPECT_EQ(fs::file_size(folder() / "Настройки.ini"), 60u);
    EXPECT_EQ(fs::file_size(folder() / "Соединения.dat"), 279000u);
    EXPECT_EQ(fs::file_size(folder() / "Ethernet.dat"), 62560u);
    EXPECT_EQ(fs::file_size(folder() / "Тариф.dat"), 2160u);
    EXPECT_EQ(fs::file_size(folder() / "Провайдер инфо.dat"), 2532u);
}

TEST_F(FormTest, ClosingTheWindowEndsTheProgramWithoutClosingIt)
{
    MainWindow &f = start();
    f.show();
    QCloseEvent close;
    QApplication::sendEvent(&f, &close);
    // The close is refused, so the window stays visible, but the program is marked as ending.
    EXPECT_FALSE(close.isAccepted());
    EXPECT_TRUE(f.ending());
    EXPECT_TRUE(f.isVisible());
}

TEST_F(FormTest, ExitButtonEndsTheProgram)
{
    MainWindow &f = start();
    child<QPushButton>(f, "exitbut")->click();
    EXPECT_TRUE(f.ending());
}

TEST_F(FormTest, TheTickComesJustAfterEachWallClockSecondBegins)
{
    // The clock stands at 9:05:07.400, so the interval must be 600 to 699 ms to land within the
    // first 100 ms of 9:05:08.
    fakes.clock.time = datastore::compose({2026, 12, 8}, {9, 5, 7, 400});
    MainWindow &f = start();
    // Within the first 100 ms of the next second, wherever in this one the clock stands.
    const auto expect_early_in_next_second = [&](int msec) {
        SCOPED_TRACE(msec);
        EXPECT_GE(msec + child<QTimer>(f, "Timer1")->interval(), 1000);
        EXPECT_LT(msec + child<QTimer>(f, "Timer1")->interval(), 1100);
    };
    expect_early_in_next_second(400);
    // Covers the edges of the 100 ms window and the last millisecond. At 999, for example, the
    // interval must be 1 to 100 ms.
    for (const int msec : {0, 21, 99, 100, 500, 980, 999}) {
        fakes.clock.time = datastore::compose({2026, 12, 8}, {9, 5, 8, msec});
        f.monitor().schedule_tick();
        expect_early_in_next_second(msec);
    }
}

TEST_F(FormTest, TickShowsTheClockAndBringsTheTrayIconForAHiddenWindow)
{
    MainWindow &f = start();
    // Timer1 is stopped so that only the calls here run ticks.
    child<QTimer>(f, "Timer1")->stop();
    fakes.clock.time = datastore::compose({2026, 12, 8}, {9, 5, 7, 40});
    f.monitor().tick();
    // The hour is shown without a leading zero, as in 9:05:07.
    EXPECT_EQ(f.status_text(2), QStringLiteral("Текущая дата и время: 08.12.2026 9:05:07"));
    EXPECT_TRUE(fakes.tray.is_visible) << "the window is not showing";

    // The tray is reset by hand. Once the window is shown, a tick leaves the icon hidden.
    fakes.tray.is_visible = false;
    f.show();
    f.monitor().tick();
    EXPECT_FALSE(fakes.tray.is_visible);
}

// A dial-up layer that runs another tick while the first one asks it for connections, as a
// message box or a wait inside a tick lets timers fire.
class ReenteringDialup : public platform::FakeDialup {
public:
    // The nested tick runs only once form is set, and only on the first call, so it cannot nest
    // further.
    MainWindow *form = nullptr;
    int calls = 0;
    std::vector<platform::ActiveConnection> active_connections() override
    {
        ++calls;
        if (calls == 1 && form != nullptr)
            form->monitor().tick();
        return {};
    }
};

TEST_F(FormTest, ATickThatStartsDuringAnotherDoesNothing)
{
    ReenteringDialup dialup;
    // Only dial-up is replaced, so the other services are still the fakes.
    MainWindow f(fakes.services({.dialup = &dialup}), folder());
    child<QTimer>(f, "Timer1")->stop();
    dialup.form = &f;
    f.monitor().tick();
    // The inner tick returns at once, so connections are asked for only by the outer one.
    EXPECT_EQ(dialup.calls, 1) << "the inner tick must not count connections";
    f.monitor().tick();
    EXPECT_EQ(dialup.calls, 2) << "the guard is released when the tick ends";
}

TEST_F(FormTest, ModemWatchingOffCountsNoConnection)
{
    auto settings = std::make_unique<datastore::SettingsRecord>();
    settings->modem_watch_off = 1;
    store(*settings);
    ReenteringDialup dialup;
    MainWindow f(fakes.services({.dialup = &dialup}), folder());
    f.monitor().tick();
    // With modem watching off, a tick never asks for connections.
    EXPECT_EQ(dialup.calls, 0);
}

TEST_F(FormTest, ALaterStartBringsAHiddenWindowBack)
{
    auto settings = std::make_unique<datastore::SettingsRecord>();
    settings->start_in_tray = 1;
    store(*settings);
    MainWindow &f = start();
    ASSERT_TRUE(fakes.tray.is_visible);
    ASSERT_FALSE(f.isVisible());
    // activation is the callback the window gives the single-instance service; calling it stands
    // in for a second start.
    ASSERT_TRUE(fakes.single_instance.activation);
    fakes.single_instance.activation();
    EXPECT_TRUE(f.isVisible());
    EXPECT_FALSE(fakes.tray.is_visible);
}

TEST_F(FormTest, ShowingTheWindowChoosesTheFirstProvider)
{
    MainWindow &f = start();
    // The provider is 0 before the window is shown and becomes 1 when it is shown.
    EXPECT_EQ(f.session().current_provider, 0);
    f.show();
    EXPECT_EQ(f.session().current_provider, 1);
}
