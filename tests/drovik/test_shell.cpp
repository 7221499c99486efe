// Tray, window behaviour, options, system tools and the new-machine check on the real window.
#include <algorithm>
#include <fstream>
#include <map>

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

#include "datastore/scramble.h"
#include "form_fixture.h"
#include "support/file_state.h"
#include "support/tab_chain.h"

namespace fs = std::filesystem;
using platform::Answer;

namespace {

// Builds a zeroed settings record with one change applied. A plain function pointer accepts only
// captureless lambdas, which is what every caller passes.
std::unique_ptr<datastore::SettingsRecord> settings_with(void (*change)(datastore::SettingsRecord &))
{
    auto s = std::make_unique<datastore::SettingsRecord>();
    change(*s);
    return s;
}

} // namespace

TEST_F(FormTest, TrayMenuAndOptionsGroupAsDesigned)
{
    MainWindow &f = start();
    EXPECT_EQ(fakes.tray.menu, child<QMenu>(f, "PopupMenu1"));
    QStringList captions;
    for (QAction *a : child<QMenu>(f, "PopupMenu1")->actions())
        captions << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(captions, (QStringList{QStringLiteral("Закрыть приложение"), QStringLiteral("-"),
                                     QStringLiteral("Приложения Microsoft"), QStringLiteral("-"),
                                     QStringLiteral("Проверить почту"), QStringLiteral("Показать подсказку"),
                                     QStringLiteral("Главное окно")}));
    EXPECT_TRUE(child<QAction>(f, "N1")->isEnabled());
    EXPECT_FALSE(child<QAction>(f, "N23")->isEnabled());
    EXPECT_FALSE(child<QAction>(f, "Hint1")->isEnabled());
    // N3 is the default item, the one a tray activation runs.
    EXPECT_EQ(child<QMenu>(f, "PopupMenu1")->defaultAction(), child<QAction>(f, "N3"));
    EXPECT_EQ(child<QMenu>(f, "Microsoft1")->actions(), (QList<QAction *>{child<QAction>(f, "N14"), child<QAction>(f, "N18")}));

    // The children are listed in creation order, which the expected order below pins.
    const auto boxes = child<QGroupBox>(f, "GroupBox7")->findChildren<QCheckBox *>();
    QStringList names;
    for (QCheckBox *b : boxes)
        names << b->objectName();
    EXPECT_EQ(names, (QStringList{QStringLiteral("suiCheckBox4"), QStringLiteral("suiCheckBox5"),
                                  QStringLiteral("suiCheckBox6"), QStringLiteral("suiCheckBox7"),
                                  QStringLiteral("suiCheckBox8"), QStringLiteral("suiCheckBox9"),
                                  QStringLiteral("suiCheckBox10"), QStringLiteral("suiCheckBox11")}));
}

TEST_F(FormTest, TabVisitsTheSettingsPageInReadingOrder)
{
    MainWindow &f = start();
    const QString chain = tab_chain(*child<QWidget>(f, "suiTabSheet6"));
    // "suiButton2" has 10 characters, so the prefix runs to the end of that name. Anything after
    // it in the chain is ignored.
    const QString page = chain.left(chain.indexOf(QStringLiteral("suiButton2")) + 10);
    EXPECT_EQ(page, QStringLiteral("suiCheckBox4 suiCheckBox5 suiCheckBox6 suiCheckBox7 suiCheckBox8 suiCheckBox9 "
                                   "suiCheckBox10 suiCheckBox11 QRadioButton QRadioButton QRadioButton QRadioButton "
                                   "QRadioButton suiButton10 pass suiButton18 fsEdit5 suiButton19 Reestr1 suiCheckBox1 "
                                   "suiCheckBox2 suiButton1 suiButton2"));
}

TEST_F(FormTest, StoredOptionsAreShownWithoutRunningTheirHandlers)
{
    store(*settings_with([](auto &s) {
        s.close_to_tray = 1;
        s.start_in_tray = 1;
        s.live_calc = 0;
        s.clock_hint = 1;
        s.foreign_call_guard = 1;
    }));
    MainWindow &f = start();
    EXPECT_TRUE(child<QCheckBox>(f, "suiCheckBox4")->isChecked());
    EXPECT_TRUE(child<QCheckBox>(f, "suiCheckBox5")->isChecked());
    EXPECT_TRUE(child<QCheckBox>(f, "suiCheckBox9")->isChecked());
    // Loading does not run the option handlers, so this box shows its stored value even though
    // live calculation is off.
    EXPECT_TRUE(child<QCheckBox>(f, "suiCheckBox10")->isChecked()) << "shown as stored, although live calculation is off";
    EXPECT_TRUE(child<QCheckBox>(f, "suiCheckBox11")->isChecked());
    EXPECT_FALSE(child<QCheckBox>(f, "suiCheckBox7")->isChecked());
}

// What the window does on the close and minimise commands.
struct HideCase {
    const char *what;
    bool close_to_tray;
    bool tray_available;
    // false means the close command.
    bool minimise; // else close
    bool ends;
    bool hidden;
    bool minimised;
};

class WindowCommand : public FormTest, public ::testing::WithParamInterface<HideCase> {};

TEST_P(WindowCommand, HidesMinimisesOrEnds)
{
    // The parameter is copied so that SCOPED_TRACE names the case on every failed check.
    const HideCase c = GetParam();
    SCOPED_TRACE(c.what);
    if (c.close_to_tray)
        store(*settings_with([](auto &s) { s.close_to_tray = 1; }));
    fakes.tray.is_available = c.tray_available;
    MainWindow &f = start();
    f.show();
    if (c.minimise) {
        f.showMinimized();
        QCoreApplication::processEvents();
    } else {
        QCloseEvent close;
        QApplication::sendEvent(&f, &close);
        // The close event is ignored in every case; the window either ends, hides or minimises.
        EXPECT_FALSE(close.isAccepted()) << "the window itself is never closed";
    }
    EXPECT_EQ(f.ending(), c.ends);
    EXPECT_EQ(f.isHidden(), c.hidden);
    EXPECT_EQ(f.isMinimized(), c.minimised);
    // While hidden, the tray icon shows from the next tick.
    if (c.hidden) {
        f.monitor().tick();
        EXPECT_TRUE(fakes.tray.is_visible) << "the next tick brings the tray icon";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WindowCommand,
    ::testing::Values(HideCase{"close ends", false, true, false, true, false, false},
                      HideCase{"close hides to the tray", true, true, false, false, true, false},
                      HideCase{"minimise hides", false, true, true, false, true, false},
                      HideCase{"minimise hides with close_to_tray", true, true, true, false, true, false},
                      HideCase{"no tray: close minimises", true, false, false, false, false, true},
                      HideCase{"no tray: minimise stays minimised", false, false, true, false, false, true}));

TEST_F(FormTest, HidingToTheTrayAndComingBack)
{
    MainWindow &f = start();
    f.show();
    f.on_hide_locked_clicked();
    EXPECT_TRUE(f.isHidden());
    EXPECT_TRUE(fakes.tray.is_visible);
    fakes.tray.activated(); // the menu's default item
    EXPECT_TRUE(f.isVisible());
    EXPECT_FALSE(fakes.tray.is_visible);
}

TEST_F(FormTest, CloseApplicationAsksOnlyWhileOnline)
{
    MainWindow &f = start();
    f.session().online = true;
    // Answering No keeps the program running. The second trigger below is answered Yes and ends
    // it.
    fakes.dialogs.answers = {Answer::No};
    child<QAction>(f, "N1")->trigger();
    ASSERT_EQ(fakes.dialogs.messages.size(), 1u);
    EXPECT_EQ(fakes.dialogs.messages[0].text,
              QStringLiteral("Осторожно! Вы в режиме On-line. Продолжить?\rЗавершение приведет к неверной статистике."));
    EXPECT_EQ(fakes.dialogs.messages[0].buttons, platform::MessageButtons::YesNo);
    EXPECT_FALSE(f.ending());

    fakes.dialogs.answers = {Answer::Yes};
    child<QAction>(f, "N1")->trigger();
    EXPECT_TRUE(f.ending());
}

TEST_F(FormTest, CloseApplicationWhileIdleEndsAtOnce)
{
    MainWindow &f = start();
    child<QAction>(f, "N1")->trigger();
    EXPECT_TRUE(f.ending());
    EXPECT_TRUE(fakes.dialogs.messages.empty());
}

TEST_F(FormTest, ABalloonClickSilencesBalloonsUntilTheMenuBringsThemBack)
{
    store(*settings_with([](auto &s) { s.clock_hint = 1; }));
    MainWindow &f = start();
    ASSERT_TRUE(f.session().clock_hint_active);
    fakes.tray.balloon_clicked();
    // A click on the balloon turns the hint off for this run. The forecast-hint menu item turns it
    // back on.
    EXPECT_FALSE(f.session().clock_hint_active);
    EXPECT_EQ(fakes.tray.balloons_hidden, 1);
    f.on_forecast_hint_triggered();
    EXPECT_TRUE(f.session().clock_hint_active);
}

TEST_F(FormTest, LiveCalculationAndClockHintOptions)
{
    store(*settings_with([](auto &s) {
        s.live_calc = 1;
        s.clock_hint = 0;
    }));
    MainWindow &f = start();
    // With live calculation off, the hint box is cleared and cannot be ticked, and the stored
    // clock_hint stays 0.
    child<QCheckBox>(f, "suiCheckBox9")->click(); // live calculation off
    EXPECT_EQ(f.settings().live_calc, 0);
    EXPECT_FALSE(child<QCheckBox>(f, "suiCheckBox10")->isChecked());
    child<QCheckBox>(f, "suiCheckBox10")->click(); // cannot be ticked now
    EXPECT_FALSE(child<QCheckBox>(f, "suiCheckBox10")->isChecked());
    EXPECT_EQ(f.settings().clock_hint, 0);

    child<QCheckBox>(f, "suiCheckBox9")->click(); // back on: the hint box shows ticked, the setting is unchanged
    EXPECT_EQ(f.settings().live_calc, 1);
    EXPECT_TRUE(child<QCheckBox>(f, "suiCheckBox10")->isChecked());
    EXPECT_EQ(f.settings().clock_hint, 0);

    // The box shows ticked, so the first click clears it and the second sets clock_hint to 1.
    child<QCheckBox>(f, "suiCheckBox10")->click();
    child<QCheckBox>(f, "suiCheckBox10")->click();
    EXPECT_EQ(f.settings().clock_hint, 1);
    EXPECT_TRUE(f.session().clock_hint_active);
}

TEST_F(FormTest, TrayOptionsAreWrittenAtOnce)
{
    MainWindow &f = start();
    child<QCheckBox>(f, "suiCheckBox5")->click();
    child<QCheckBox>(f, "suiCheckBox4")->click();
    auto written = std::make_unique<datastore::SettingsRecord>();
    // No value from load_record_strict means the file read back without error, so both options
    // reached disk straight from the clicks.
    ASSERT_FALSE(datastore::load_record_strict(*written, folder()).has_value());
    EXPECT_EQ(written->start_in_tray, 1);
    EXPECT_EQ(written->close_to_tray, 1);
}

TEST_F(FormTest, RegistrySwitchesReadAndWrite)
{
    const QString memory = QStringLiteral("SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Memory Management");
    const QString explorer = QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer");
    // A modem is present, so the start reads the registry switches; with no modem it does not. The
    // No answers the first-run question.
    fakes.modems.devices = {{QStringLiteral("16550A serial port"), QStringLiteral("ttyS0")}};
    fakes.dialogs.answers = {Answer::No};
    fakes.registry.values[{explorer, QStringLiteral("AlwaysUnloadDLL")}] = 1;
    fakes.registry.values[{memory, QStringLiteral("LargeSystemCache")}] = 2;
    MainWindow &f = start();
    EXPECT_TRUE(child<QCheckBox>(f, "Reestr1")->isChecked());
    EXPECT_TRUE(child<QCheckBox>(f, "suiCheckBox1")->isChecked()) << "DisablePagingExecutive is missing";
    EXPECT_FALSE(child<QCheckBox>(f, "suiCheckBox2")->isChecked()) << "only 1 ticks";

    // suiCheckBox1 was ticked because the value is missing. Unticking it writes 1.
    child<QCheckBox>(f, "suiCheckBox1")->click(); // unticking the inverted switch stores 1
    EXPECT_EQ((fakes.registry.values[{memory, QStringLiteral("DisablePagingExecutive")}]), 1u);
    child<QCheckBox>(f, "suiCheckBox2")->click();
    EXPECT_EQ((fakes.registry.values[{memory, QStringLiteral("LargeSystemCache")}]), 1u);
    child<QCheckBox>(f, "Reestr1")->click();
    EXPECT_EQ((fakes.registry.values[{explorer, QStringLiteral("AlwaysUnloadDLL")}]), 0u);

    // A switch that cannot be stored does not look stored.
    fakes.registry.fail_writes = true;
    child<QCheckBox>(f, "Reestr1")->click();
    EXPECT_FALSE(child<QCheckBox>(f, "Reestr1")->isChecked());
    EXPECT_EQ(fakes.dialogs.messages.back().text, QStringLiteral("Не удалось сохранить параметр AlwaysUnloadDLL"));
}

TEST_F(FormTest, AutoPowerOffStartsStopsAndKeepsItsDelay)
{
    MainWindow &f = start();
    // Button 4 gives 3600000 ms, one hour.
    child<QButtonGroup>(f, "power_delays")->button(4)->click(); // "1 час"
    child<QPushButton>(f, "suiButton10")->click();
    EXPECT_EQ(child<QPushButton>(f, "suiButton10")->text(), QStringLiteral("Стоп"));
    EXPECT_TRUE(child<QTimer>(f, "autopower")->isActive());
    EXPECT_EQ(child<QTimer>(f, "autopower")->interval(), 3600000);
    EXPECT_FALSE(child<QLabel>(f, "Label46")->isHidden());
    EXPECT_FALSE(child<QLabel>(f, "Image6")->isHidden());

    // A delay picked while the timer runs waits for the next start. After stop and start, button
    // 0's delay applies: 300000 ms, five minutes.
    child<QButtonGroup>(f, "power_delays")->button(0)->click();
    EXPECT_EQ(child<QTimer>(f, "autopower")->interval(), 3600000) << "a running delay does not change";

    child<QPushButton>(f, "suiButton10")->click();
    EXPECT_EQ(child<QPushButton>(f, "suiButton10")->text(), QStringLiteral("Старт!"));
    EXPECT_FALSE(child<QTimer>(f, "autopower")->isActive());
    EXPECT_TRUE(child<QLabel>(f, "Label46")->isHidden());
    child<QPushButton>(f, "suiButton10")->click();
    EXPECT_EQ(child<QTimer>(f, "autopower")->interval(), 300000);
}

TEST_F(FormTest, PowerOffSavesEverythingFirst)
{
    MainWindow &f = start();
    bool files_there = false;
    // Checks, at the moment power-off is requested, that all five data files exist.
    fakes.power.on_request = [&] {
        files_there = fs::exists(folder() / "Настройки.ini") && fs::exists(folder() / "Соединения.dat") &&
                      fs::exists(folder() / "Провайдер инфо.dat") && fs::exists(folder() / "Тариф.dat") &&
                      fs::exists(folder() / "Ethernet.dat");
    };
    child<QPushButton>(f, "suiButton10")->click();
    f.count_down_power_off();
    ASSERT_EQ(fakes.power.requests, std::vector<bool>{true});
    EXPECT_TRUE(files_there);
    EXPECT_TRUE(child<QTimer>(f, "autopower")->isActive()) << "an accepted request leaves the timer alone";
}

TEST_F(FormTest, ARefusedPowerOffStopsTheTimerAndTellsOnce)
{
    MainWindow &f = start();
    fakes.power.accept = false;
    // Two refused rounds: each stops the timer and resets the button, but only the first shows a
    // message.
    for (int i = 0; i < 2; ++i) {
        child<QPushButton>(f, "suiButton10")->click();
        f.count_down_power_off();
        EXPECT_FALSE(child<QTimer>(f, "autopower")->isActive());
        EXPECT_EQ(child<QPushButton>(f, "suiButton10")->text(), QStringLiteral("Старт!"));
        EXPECT_TRUE(child<QLabel>(f, "Label46")->isHidden());
    }
    EXPECT_EQ(fakes.dialogs.messages.size(), 1u);
}

TEST_F(FormTest, LaunchersTellOnceWhenNothingIsInstalled)
{
    MainWindow &f = start();
    fakes.launcher.succeed = false;
    child<QPushButton>(f, "suiButton7")->click();
    child<QAction>(f, "N14")->trigger();
    child<QAction>(f, "N18")->trigger();
    child<QPushButton>(f, "suiButton5")->click();
    EXPECT_EQ(fakes.launcher.started.size(), 4u);
    EXPECT_EQ(fakes.launcher.started[2].first, platform::Program::TextEditor);
    EXPECT_EQ(fakes.launcher.started[3].first, platform::Program::InternetOptions);
    // Four launches make three messages, because two of them start the same program.
    EXPECT_EQ(fakes.dialogs.messages.size(), 3u) << "once per program";
}

TEST_F(FormTest, NoModemEndsStartUpBeforeTheMachineCheck)
{
    // With no modem devices, start-up stops before the first-run question and before the registry
    // switches are read.
    MainWindow &f = start();
    EXPECT_EQ(child<QLabel>(f, "Label58")->text(), QStringLiteral("Модем:"));
    EXPECT_EQ(child<QLabel>(f, "Label59")->text(), QStringLiteral("Порт модема:"));
    EXPECT_TRUE(fakes.dialogs.messages.empty());
    EXPECT_FALSE(child<QCheckBox>(f, "suiCheckBox1")->isChecked()) << "the switches are not read";
}

class FirstRun : public FormTest {
protected:
    void SetUp() override
    {
        // The first device is the one named in the modem labels.
        fakes.modems.devices = {{QStringLiteral("16550A serial port"), QStringLiteral("ttyS0")},
                                {QStringLiteral("PPP over Ethernet (eth0)"), QStringLiteral("eth0")}};
        // A stored POP3 account and lock password let each test see which answers clear them.
        auto providers = std::make_unique<datastore::ProviderRecord>();
        datastore::pop3_user(*providers).assign(QStringLiteral("ivan"));
        datastore::pop3_server(*providers).assign(QStringLiteral("pop.example.ru"));
        datastore::lock_password(*providers).assign(QStringLiteral("xyz"));
        store(*providers);
        store(*settings_with([](auto &s) {
            s.provider_count = 3;
            s.dialup_lock = 1;
        }));
    }
    // The value machine_id is expected to hold, built with the same scramble call.
    std::string scrambled_volume() const
    {
        return datastore::scramble("1A2B-3C4D", "817", datastore::ScrambleDirection::Forward);
    }
};

TEST_F(FirstRun, NoStoresTheIdentityAndChangesNothingElse)
{
    fakes.dialogs.answers = {Answer::No};
    MainWindow &f = start();
    EXPECT_EQ(child<QLabel>(f, "Label58")->text(), QStringLiteral("Модем: 16550A serial port"));
    EXPECT_EQ(child<QLabel>(f, "Label59")->text(), QStringLiteral("Порт модема: ttyS0"));
    ASSERT_EQ(fakes.dialogs.messages.size(), 1u);
    EXPECT_EQ(fakes.dialogs.messages[0].text,
              QStringLiteral("Вы запустили эту копию первый раз на этой машине!\rЗапустить калибровку?"));
    EXPECT_EQ(fakes.dialogs.messages[0].icon, platform::MessageIcon::Confirmation);

    auto &p = f.data().providers;
    EXPECT_EQ(datastore::machine_id(p).bytes(), scrambled_volume());
    EXPECT_TRUE(datastore::pop3_user(p).empty());
    EXPECT_TRUE(datastore::pop3_server(p).empty());
    EXPECT_EQ(f.settings().pop3_port.bytes(), "110");
    EXPECT_EQ(f.settings().provider_count, 3);
    EXPECT_EQ(f.settings().dialup_lock, 1);
    EXPECT_EQ(datastore::lock_password(p).bytes(), "xyz");

    // The next start on the same volume does not ask again.
    f.shut_down();
    form.reset();
    fakes.dialogs.messages.clear();
    // The stored machine_id matches on the next start, so no question is asked.
    start();
    EXPECT_TRUE(fakes.dialogs.messages.empty());
}

TEST_F(FirstRun, YesResetsTheLockAndCalibrates)
{
    fakes.dialup.entries = {QStringLiteral("Дом"), QStringLiteral("Работа")};
    // One Yes answers the first-run question and one answers the card calibration warning.
    fakes.dialogs.answers = {Answer::Yes, Answer::Yes};
    MainWindow &f = start();
    auto &p = f.data().providers;
    EXPECT_EQ(datastore::machine_id(p).bytes(), scrambled_volume());
    // Calibration builds one slot per phonebook entry: two entries give provider_count 2, with
    // "Работа" in slot 2.
    EXPECT_EQ(f.settings().provider_count, 2);
    EXPECT_EQ(datastore::provider_texts(p, 2).name.text(), QStringLiteral("Работа"));
    ASSERT_EQ(fakes.dialogs.messages.size(), 4u);
    EXPECT_EQ(fakes.dialogs.messages[2].text,
              QStringLiteral("Калибровка закончена. Настройте параметры для каждого провайдера"));
    EXPECT_EQ(fakes.dialogs.messages[3].text,
              QStringLiteral("Осторожно! Все данные сетевых карт могут будут стерты! Продолжить?"))
        << "the card calibration follows";
    datastore::SettingsRecord written{};
    datastore::load_record(written, folder());
    EXPECT_EQ(written.provider_count, 2) << "the settings file is written at once";
    EXPECT_EQ(f.settings().dialup_lock, 0);
    EXPECT_TRUE(datastore::lock_password(p).empty());
    EXPECT_FALSE(child<QCheckBox>(f, "dialup1")->isChecked());
}

TEST_F(FirstRun, NoAnswerChangesNothingOnDisk)
{
    // Every file there, in the form the program writes, so that the exit save has only to write
    // back what it read.
    store(*settings_with([](auto &s) {
        s.provider_count = 3;
        s.dialup_lock = 1;
        s.net_refresh_index.assign(QStringLiteral("0"));
    }));
    // Together with the provider record stored in SetUp, this makes the five files the size check
    // below expects.
    store(*std::make_unique<datastore::TariffRecord>());
    store(*std::make_unique<datastore::CallLogRecord>());
    store(*std::make_unique<datastore::AdapterStatsRecord>());
    const auto before = folder_bytes(folder());
    ASSERT_EQ(before.size(), 5u);

    // None stands for a question closed without an answer. No identity is stored and nothing is
    // reset.
    fakes.dialogs.answers = {Answer::None}; // a stop signal closed the question
    MainWindow &f = start();
    ASSERT_EQ(fakes.dialogs.messages.size(), 1u);
    EXPECT_TRUE(datastore::machine_id(f.data().providers).empty());
    EXPECT_EQ(datastore::pop3_user(f.data().providers).text(), QStringLiteral("ivan"));
    EXPECT_EQ(f.settings().provider_count, 3);
    EXPECT_TRUE(f.shut_down());
    // The exit save writes back exactly the bytes it read.
    expect_same_files(folder_bytes(folder()), before);
}

TEST_F(FormTest, AMissingTariffLibraryIsToldOnce)
{
    MainWindow &f = start();
    fakes.tariff_library.loadable = false;
    // Failures are told once, until forget_told_tariff_failure allows one more message.
    EXPECT_FALSE(f.library().loaddll());
    EXPECT_FALSE(f.library().loaddll());
    ASSERT_EQ(fakes.dialogs.messages.size(), 1u);
    EXPECT_TRUE(fakes.dialogs.messages[0].text.contains(QStringLiteral("not found")));
    f.library().forget_told_tariff_failure(); // a new session may tell it again
    EXPECT_FALSE(f.library().loaddll());
    EXPECT_EQ(fakes.dialogs.messages.size(), 2u);
    fakes.tariff_library.loadable = true;
    EXPECT_TRUE(f.library().loaddll());
    // After unloaddll, the fake reports the library as not loaded.
    f.library().unloaddll();
    EXPECT_FALSE(fakes.tariff_library.loaded());
}
