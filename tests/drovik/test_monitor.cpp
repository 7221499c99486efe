// The connection monitor, the provider check and the panel on the real window, tick by tick,
// over the fake dial-up service, clock and tariff library.
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QRadioButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include "drovik/monitor/forecast.h"
#include "monitor_fixture.h"

using namespace datastore;
using platform::Answer;

// Follows one session on provider 2 from its first tick through a half-hour tick to the tick that
// finds no line, then reads the saved data back to check that exactly one call entry was written,
// with its start, end, cost, speed and byte count, and that the balance was charged.
TEST_F(Monitor, ASessionFromFirstTickToHangUpIsLoggedOnce)
{
    connect_line();
    tick();
    ASSERT_TRUE(form->session().online);
    EXPECT_EQ(form->session().current_provider, 2);
    // The first tick asks the clock for one 2000 ms wait, which is why the session time shows
    // 0:00:02 straight away rather than 0:00:00.
    EXPECT_EQ(fakes.clock.waits, std::vector<int>{2000});
    EXPECT_EQ(child<QGroupBox>(*form, "GroupBox2")->title(), QStringLiteral("Статистика активного подключения к Работа"));
    EXPECT_FALSE(child<QPushButton>(*form, "Button21")->isHidden());
    EXPECT_TRUE(child<QAction>(*form, "N23")->isEnabled());
    EXPECT_EQ(fakes.tray.image, platform::TrayImage::Online);
    EXPECT_TRUE(fakes.tariff_library.loaded());
    EXPECT_EQ(provider_texts(form->data().providers, 2).server_ip.bytes(), "195.34.10.9");
    EXPECT_EQ(text("Label14"), QStringLiteral("0:00:02"));
    // Byte counts are grouped in threes with no-break spaces (U+00A0), not plain spaces, so the
    // comparison must use the same character.
    EXPECT_EQ(text("Label23"), QStringLiteral("Байт принято: 2\u00A0097\u00A0152   Байт отправлено: 1\u00A0048\u00A0576"));

    minutes(30);
    tick();
    EXPECT_EQ(text("Label14"), QStringLiteral("0:30:02"));
    // After minutes(30) the session has run 30 min 2 s. At 30 per hour that costs 15.0167, and 20
    // − 15.0167 = 4.9833, so the balance line starts with 4.98.
    EXPECT_EQ(text("Label18"), QStringLiteral("Текущий тариф - 30.000"));
    EXPECT_TRUE(text("Label17").startsWith(QStringLiteral("Сумма на счете - 4.98")));

    // Emptying the connection list is how these tests end a session: the next tick finds no line
    // and logs the call.
    fakes.dialup.connections.clear();
    minutes(1);
    tick();
    EXPECT_FALSE(form->session().online);
    EXPECT_FALSE(fakes.tariff_library.loaded());
    EXPECT_EQ(fakes.tray.image, platform::TrayImage::Idle);
    EXPECT_EQ(text("Label14"), QStringLiteral("0:00:00"));
    EXPECT_EQ(text("Label15"), QStringLiteral("0 сут. 0:00:00"));
    // At hang-up the pricing call carries call number 1, the entry about to be written, not the
    // next free one.
    EXPECT_EQ(fakes.tariff_library.pricing_calls.back().call, 1) << "the hang-up pricing names the entry";

    const auto d = on_disk();
    // Entries count from 1, so one logged call leaves the next free number at 2.
    EXPECT_EQ(next_call(d->providers, 2), 2);
    EXPECT_EQ(call_start(d->calls, 2, 1), compose({2026, 12, 8}, {10, 0, 0, 50}));
    // The end is 30 min 2 s after the start: the 2 s first wait plus the 30 minutes advanced.
    EXPECT_EQ(call_end(d->calls, 2, 1), compose({2026, 12, 8}, {10, 30, 2, 50}));
    EXPECT_NEAR(call_cost(d->calls, 2, 1), 15.0167f, 0.001); // 30 min 2 s at 30 per hour
    EXPECT_EQ(call_speed(d->calls, 2, 1), 65535);
    EXPECT_EQ(bytes_in(d->calls, 2, 1), 2097152.0f);
    // The saved balance is 20 less the 15.0167 charged for the call.
    EXPECT_NEAR(provider_numbers(d->providers, 2).balance, 4.9833f, 0.001);
}

// Each tick comes about 20 ms into its second, a few milliseconds earlier or later each time: the
// session time still shows every second once, in order, as the status bar's clock does.
TEST_F(Monitor, TheSessionTimeShowsEverySecondOnceWhateverTheTicksJitter)
{
    // at() puts the clock at second_zero, plus the given number of seconds, plus 20 ms, plus a
    // jitter of a few milliseconds either way.
    TDateTime second_zero = compose({2026, 12, 8}, {10, 0, 0, 0});
    const auto at = [&](int second, int jitter_ms) {
        fakes.clock.time = second_zero;
        fakes.clock.advance_ms(second * 1000.0 + 20 + jitter_ms);
    };
    // The table is cycled by second % 10, so neighbouring ticks can be less or more than 1000 ms
    // apart. Second 3 takes +5 and lands at 3025 ms; second 4 takes −5 and lands at 4015 ms, only
    // 990 ms later.
    const int jitter[] = {-4, 3, -1, 5, -5, 0, 2, -3, 4, -2};
    // The whole session is repeated with the first tick early, on time and late, so the result
    // does not depend on where counting starts.
    for (const int start_jitter : {-5, 0, 5}) {
        SCOPED_TRACE(start_jitter);
        at(0, start_jitter);
        connect_line();
        tick();
        ASSERT_TRUE(form->session().online);
        ASSERT_EQ(text("Label14"), QStringLiteral("0:00:02")) << "the start waits two seconds";
        // Every second from 3 to 199 must show exactly itself. time_text takes a fraction of a
        // day, so second 3 is passed as 3/86400.
        for (int second = 3; second < 200; ++second) {
            at(second, jitter[second % std::size(jitter)]);
            tick();
            ASSERT_EQ(text("Label14"), Formats::russian().time_text(second / 86400.0)) << "at second " << second;
        }
        fakes.dialup.connections.clear();
        at(200, 0);
        tick();
        ASSERT_FALSE(form->session().online);
        // TDateTime counts in days, so adding 1/24 moves the next session's seconds one hour
        // later.
        second_zero += 1.0 / 24; // the next session an hour later
    }
}

// Byte counts past 2^31 must survive both the display and the saved entry; 5 GiB in and 3 GiB out
// cannot be held in 32-bit signed counters.
TEST_F(Monitor, ASessionPastTwoGibibytesKeepsItsByteCounts)
{
    // A price of 0.01 per megabyte received makes the incoming cost easy to check: 5120 MB × 0.01
    // = 51.2.
    provider_numbers(form->data().providers, 2).price_mb_in = 0.01f;
    // 5 × 2^30 = 5368709120 bytes in and 3 × 2^30 = 3221225472 bytes out, at speed 115200.
    fakes.dialup.stats[kHandle] = {5 * (std::int64_t{1} << 30), 3 * (std::int64_t{1} << 30), 115200};
    connect_line();
    tick();
    EXPECT_EQ(text("Label23"), QStringLiteral("Байт принято: 5\u00A0368\u00A0709\u00A0120   Байт отправлено: "
                                              "3\u00A0221\u00A0225\u00A0472"));
    fakes.dialup.connections.clear();
    tick();

    const auto d = on_disk();
    EXPECT_EQ(bytes_in(d->calls, 2, 1), 5368709120.0f);
    EXPECT_EQ(bytes_out(d->calls, 2, 1), 3221225472.0f);
    // Megabytes here are 2^20 bytes: 5368709120 / 1048576 = 5120, and 3221225472 / 1048576 = 3072.
    EXPECT_EQ(mb_in(d->calls, 2, 1), 5120.0f);
    EXPECT_EQ(mb_out(d->calls, 2, 1), 3072.0f);
    EXPECT_NEAR(cost_in_total(d->calls, 2, 1), 51.2f, 0.001);
}

// A session whose reported speed is zero leaves no entry and no charge, even after five minutes
// online: the next call stays 0 and the balance stays 20.
TEST_F(Monitor, NoSpeedLogsNothing)
{
    fakes.dialup.stats[kHandle].speed_bps = 0;
    connect_line();
    tick();
    minutes(5);
    tick();
    fakes.dialup.connections.clear();
    tick();
    EXPECT_FALSE(form->session().online);
    EXPECT_EQ(next_call(form->data().providers, 2), 0);
    EXPECT_EQ(provider_numbers(form->data().providers, 2).balance, 20.0f);
}

// A second connection appearing ends the running session, which is logged as entry 1. Removing it
// lets the next tick start a new session. Turning modem_watch_off on then ends that one too, as
// entry 2.
TEST_F(Monitor, TwoConnectionsOrModemWatchingOffEndTheSession)
{
    connect_line();
    tick();
    fakes.dialup.connections.push_back({QStringLiteral("Дом"), 8});
    tick();
    EXPECT_FALSE(form->session().online);
    EXPECT_EQ(next_call(form->data().providers, 2), 2);

    fakes.dialup.connections.pop_back();
    tick();
    ASSERT_TRUE(form->session().online);
    form->settings().modem_watch_off = 1;
    tick();
    EXPECT_FALSE(form->session().online);
    EXPECT_EQ(next_call(form->data().providers, 2), 3);
}

// Starting the next call at 491 makes the hang-up show the database-limit message once. The entry
// is still written, moving the next call to 492.
TEST_F(Monitor, TheLogLimitIsToldBeforeLogging)
{
    set_next_call(form->data().providers, 2, 491);
    connect_line();
    tick();
    fakes.dialup.connections.clear();
    tick();
    ASSERT_EQ(fakes.dialogs.messages.size(), 1u);
    EXPECT_EQ(fakes.dialogs.messages[0].text,
              QStringLiteral("Необходимо сохранение информации о модемах! Достигнут предел базы"));
    EXPECT_EQ(next_call(form->data().providers, 2), 492);
}

TEST_F(Monitor, TheFiveMinuteWarningComesOnceAtExactlyFiveMinutes)
{
    form->settings().warn_5min = 1;
    // What is left after the running cost, at 30 per hour: a second either side of five minutes
    // is no warning, five minutes is one, and a later tick in the same second no second one.
    float left = 0;
    // The fake pricing always reports row 1 and returns 20 − left as the cost. With a balance of
    // 20, what remains is exactly `left`, and the forecast is left / 30 hours.
    fakes.tariff_library.pricing = [&](const platform::TariffCall &, std::uint8_t *row) {
        *row = 1;
        return 20 - left;
    };
    connect_line();
    const struct {
        int wait_ms; // before the tick: a tick in the first tenth of its second, or a later one
        int seconds;
        const char *shown;
        std::size_t warnings;
    } cases[] = {{0, 301, "0 cут. 0:05:01", 0}, {1000, 300, "0 cут. 0:05:00", 1}, {500, 300, "0 cут. 0:05:00", 1},
                 {500, 299, "0 cут. 0:04:59", 1}};
    for (const auto &c : cases) {
        fakes.clock.advance_ms(c.wait_ms);
        left = 30.0f * static_cast<float>(c.seconds) / 3600;
        tick();
        EXPECT_EQ(text("Label15"), QString::fromUtf8(c.shown)) << c.seconds;
        EXPECT_EQ(fakes.dialogs.messages.size(), c.warnings) << c.seconds;
    }
    ASSERT_FALSE(fakes.dialogs.messages.empty());
    EXPECT_EQ(fakes.dialogs.messages[0].text, QStringLiteral("Возможно до отключения осталось менее 5 минут!"));

    // A day and five minutes is no warning.
    fakes.clock.advance_ms(1000);
    // left = 30 × 86700 / 3600 = 722.5, a forecast of one day and five minutes. The day part keeps
    // this from counting as five minutes.
    left = 30.0f * (24 * 3600 + 300) / 3600;
    tick();
    EXPECT_EQ(text("Label15"), QStringLiteral("1 cут. 0:05:00"));
    EXPECT_EQ(fakes.dialogs.messages.size(), 1u);
}

TEST_F(Monitor, BalloonsEitherSideOfTenMinutes)
{
    form->settings().clock_hint = 1;
    // The balloon check only runs with the setting on and the session flag already set, so both
    // are switched on before the line connects.
    form->session().clock_hint_active = true;
    float left = 0;
    fakes.tariff_library.pricing = [&](const platform::TariffCall &, std::uint8_t *row) {
        *row = 1;
        return 20 - left;
    };
    connect_line();
    const struct {
        float left;
        std::size_t balloons;
        platform::BalloonIcon icon;
    } cases[] = {
        {30.0f * (9 + 59.0f / 60) / 60, 1, platform::BalloonIcon::Error},
        {30.0f * 10 / 60, 1, platform::BalloonIcon::Error}, // exactly 0:10:00: none (count stays)
        {30.0f * (10 + 1.0f / 60) / 60, 2, platform::BalloonIcon::Information},
    };
    for (const auto &c : cases) {
        left = c.left;
        fakes.clock.advance_ms(1000);
        tick();
        // The count is checked before back() is read, so the icon check never runs on an empty
        // list.
        ASSERT_EQ(fakes.tray.balloons.size(), c.balloons) << c.left;
        EXPECT_EQ(fakes.tray.balloons.back().icon, c.icon);
        EXPECT_EQ(fakes.tray.balloons.back().text, QStringLiteral("Прогноз отключения"));
    }
}

// At 495 the hang-up shows a message. The fake box ticks again while it is open, and that nested
// tick must neither log nor show a second box.
TEST_F(Monitor, ATickDuringAMessageBoxDoesNothing)
{
    set_next_call(form->data().providers, 2, 495);
    connect_line();
    tick();
    fakes.dialup.connections.clear();
    int inner = 0;
    fakes.dialogs.on_message = [&](const platform::ShownMessage &) {
        ++inner;
        tick(); // a timer fires while the box is open
        return Answer::Ok;
    };
    tick();
    EXPECT_EQ(inner, 1);
    // One entry from 495 moves the next free number to 496; a nested tick that logged again would
    // make it 497.
    EXPECT_EQ(next_call(form->data().providers, 2), 496) << "one session, one entry";
}

TEST_F(Monitor, TheGuardRefusesAForeignServerAndMayRememberIt)
{
    form->settings().foreign_call_guard = 1;
    fakes.dialup.projections[kHandle].server_ip = QStringLiteral("195.34.11.7");
    fakes.dialogs.answers = {Answer::Yes};
    connect_line();
    tick();
    EXPECT_EQ(fakes.dialup.hang_ups, std::vector<platform::ConnectionHandle>{kHandle});
    ASSERT_EQ(fakes.dialogs.messages.size(), 1u);
    EXPECT_EQ(fakes.dialogs.messages[0].icon, platform::MessageIcon::Error);
    EXPECT_EQ(provider_texts(form->data().providers, 2).server_ip.bytes(), "195.34.11.7");
    // The title names no provider after the refusal; only the fixed prefix stays.
    EXPECT_EQ(child<QGroupBox>(*form, "GroupBox2")->title(), QStringLiteral("Статистика активного подключения к "));
}

// A loopback server address is hung up with no box at all, and the stored address stays
// 195.34.10.7.
TEST_F(Monitor, ALoopbackServerIsHungUpSilently)
{
    fakes.dialup.projections[kHandle].server_ip = QStringLiteral("127.0.0.1");
    connect_line();
    tick();
    EXPECT_EQ(fakes.dialup.hang_ups.size(), 1u);
    EXPECT_TRUE(fakes.dialogs.messages.empty());
    EXPECT_EQ(provider_texts(form->data().providers, 2).server_ip.bytes(), "195.34.10.7");
}

// When the dial-up layer refuses the hang-up, its reason is added to the guard's question as one
// text. A later loopback refusal gets a box with only the reason.
TEST_F(Monitor, AHangUpTheLayerRefusesIsNeverCalledACutLine)
{
    fakes.dialup.hang_up_error = QStringLiteral("Not authorized");
    form->settings().foreign_call_guard = 1;
    fakes.dialup.projections[kHandle].server_ip = QStringLiteral("195.34.11.7");
    fakes.dialogs.answers = {Answer::No};
    connect_line();
    tick();
    ASSERT_EQ(fakes.dialogs.messages.size(), 1u);
    EXPECT_EQ(fakes.dialogs.messages[0].text,
              QStringLiteral("Осторожно! Неизвестный IP адрес сервера! Не удалось разорвать связь: Not authorized\r\n"
                             "Запомнить его?"));
    fakes.dialup.connections.clear();
    tick();

    fakes.dialup.projections[kHandle].server_ip = QStringLiteral("127.0.0.1");
    connect_line();
    tick();
    ASSERT_EQ(fakes.dialogs.messages.size(), 2u);
    EXPECT_EQ(fakes.dialogs.messages[1].text, QStringLiteral("Не удалось разорвать связь: Not authorized"));
}

// A connection whose name matches no provider slot is still watched for time and bytes. The user
// is told once per session, the tariff library is never loaded or asked to price, and neither slot
// 1 nor slot 2 logs or charges anything.
TEST_F(Monitor, AConnectionWithoutASlotIsWatchedButNeitherPricedNorLogged)
{
    fakes.dialup.connections = {{QStringLiteral("Чужой"), kHandle}};
    tick();
    EXPECT_FALSE(form->ending());
    ASSERT_TRUE(form->session().online);
    EXPECT_EQ(form->session().current_provider, 0);
    ASSERT_EQ(fakes.dialogs.messages.size(), 1u);
    EXPECT_TRUE(fakes.dialogs.messages[0].text.startsWith(QStringLiteral("Подключение «Чужой» не связано ни с одним "
                                                                         "провайдером")));
    EXPECT_EQ(child<QGroupBox>(*form, "GroupBox2")->title(), QStringLiteral("Статистика активного подключения к Чужой"));
    EXPECT_FALSE(fakes.tariff_library.loaded());

    minutes(5);
    tick();
    EXPECT_EQ(text("Label14"), QStringLiteral("0:05:02"));
    EXPECT_EQ(text("Label23"), QStringLiteral("Байт принято: 2\u00A0097\u00A0152   Байт отправлено: 1\u00A0048\u00A0576"));
    EXPECT_EQ(fakes.dialogs.messages.size(), 1u) << "told once a session";

    fakes.dialup.connections.clear();
    tick();
    EXPECT_FALSE(form->session().online);
    EXPECT_EQ(text("Label14"), QStringLiteral("0:00:00"));
    EXPECT_TRUE(fakes.tariff_library.pricing_calls.empty());
    const auto d = on_disk();
    for (int p : {1, 2}) {
        EXPECT_EQ(next_call(d->providers, p), 0);
        EXPECT_EQ(provider_numbers(d->providers, p).balance, 20.0f);
    }
}

TEST_F(Monitor, TheTariffWindowKeepsTheLibraryWhenASessionWithoutAProviderEnds)
{
    fakes.dialup.connections = {{QStringLiteral("Чужой"), kHandle}};
    tick();
    // The hook runs while the tariff window is open: it ends the session from inside that call,
    // and the library must stay loaded until the window returns.
    fakes.tariff_library.during_call = [this] {
        fakes.dialup.connections.clear();
        tick();
        EXPECT_TRUE(fakes.tariff_library.loaded()) << "unloaded under the open window";
    };
    form->monitor().open_tariff_window();
    EXPECT_FALSE(form->session().online);
}

// A new phonebook entry makes check_phonebook pass the full name list, in Windows-1251, to the
// tariff library once, and add a third list row whose tooltip holds the whole name.
TEST_F(Monitor, AGrownPhonebookRebuildsTheSlotsOnce)
{
    fakes.dialup.entries.push_back(QStringLiteral("Новый"));
    form->monitor().check_phonebook();
    ASSERT_EQ(fakes.tariff_library.name_lists.size(), 1u);
    EXPECT_EQ(fakes.tariff_library.name_lists[0],
              (std::vector<QByteArray>{QByteArray(to_cp1251(QStringLiteral("Дом")).c_str()),
                                       QByteArray(to_cp1251(QStringLiteral("Работа")).c_str()),
                                       QByteArray(to_cp1251(QStringLiteral("Новый")).c_str())}));
    EXPECT_EQ(child<QListWidget>(*form, "lstEntries")->count(), 3);
    EXPECT_EQ(child<QListWidget>(*form, "lstEntries")->item(2)->toolTip(), QStringLiteral("Новый")) << "a name the list cuts shows whole";

    // With provider_count at 0 a further check rebuilds nothing, so the name list count stays at
    // 1.
    form->settings().provider_count = 0;
    form->monitor().check_phonebook();
    EXPECT_EQ(fakes.tariff_library.name_lists.size(), 1u) << "never calibrated: nothing rebuilt";

    // An empty phonebook hides the provider panel.
    fakes.dialup.entries.clear();
    form->monitor().check_phonebook();
    EXPECT_TRUE(child<QGroupBox>(*form, "GroupBox1")->isHidden());
}

// Through the 50-byte Windows-1251 form both names read "Связь ??": they would share one slot, one
// balance and one call log.
TEST_F(Monitor, NamesNoSlotCanHoldStayOutOfTheRebuildAndTheirSessionsAreToldWhy)
{
    const QString mobile = QStringLiteral("Связь 移动"), unicom = QStringLiteral("Связь 联通");
    fakes.dialup.entries.push_back(mobile);
    fakes.dialup.entries.push_back(unicom);
    form->monitor().check_phonebook();
    ASSERT_EQ(fakes.tariff_library.name_lists.size(), 1u);
    // Names that cannot be held in a slot are passed as empty byte strings, so slots 3 and 4 exist
    // but carry no name.
    EXPECT_EQ(fakes.tariff_library.name_lists[0],
              (std::vector<QByteArray>{QByteArray(to_cp1251(QStringLiteral("Дом")).c_str()),
                                       QByteArray(to_cp1251(QStringLiteral("Работа")).c_str()), QByteArray(),
                                       QByteArray()}));

    // A slot an earlier rebuild named the lossy way is no home for either.
    provider_texts(form->data().providers, 3).name.assign_bytes(stored_name(mobile));
    // Each name must be refused a slot (provider 0) and explained in one box per session. Clearing
    // the messages first lets each round count its own box.
    for (const QString &entry : {mobile, unicom}) {
        SCOPED_TRACE(entry.toStdString());
        fakes.dialogs.messages.clear();
        fakes.dialup.connections = {{entry, kHandle}};
        tick();
        EXPECT_EQ(form->session().current_provider, 0);
        ASSERT_EQ(fakes.dialogs.messages.size(), 1u);
        EXPECT_TRUE(fakes.dialogs.messages[0].text.contains(QStringLiteral("содержит знаки не из русского")))
            << fakes.dialogs.messages[0].text.toStdString();
        fakes.dialup.connections.clear();
        tick();
    }
    EXPECT_EQ(next_call(on_disk()->providers, 3), 0) << "no call logged under the lossy name";
}

// Gives provider 1 a history for the panel tests: the next free call is 4, so three entries exist.
// Entry 3 starts 7 Dec 21:15 and lasts 2:30. Tariff row 1 costs 1 per hour, row 8 costs 3, and a
// server address is stored.
class Panel : public Monitor {
protected:
    void extra(DataSet &d) override
    {
        set_next_call(d.providers, 1, 4);
        call_start(d.calls, 1, 3) = compose({2026, 12, 7}, {21, 15, 0, 0});
        total_time(d.calls, 1, 3) = encode_time({2, 30, 0, 0});
        hour_price(d.tariff, 1, 1) = 1.0f;
        hour_price(d.tariff, 1, 8) = 3.0f;
        provider_texts(d.providers, 1).server_ip.assign(QStringLiteral("10.1.1.1"));
    }
};

TEST_F(Panel, ShowsTheProvidersFigures)
{
    form->modem_page().show_provider(1);
    EXPECT_EQ(child<QGroupBox>(*form, "GroupBox1")->title(), QStringLiteral("Информация о Дом"));
    EXPECT_EQ(text("Label12"), QStringLiteral("3"));
    EXPECT_EQ(text("Label45"), QStringLiteral("07.12.2026 21:15:00"));
    EXPECT_EQ(text("Label6"), QStringLiteral("2:30:00"));
    // 20.000 is provider 1's balance, shown as the overall figure.
    EXPECT_EQ(text("Label8"), QStringLiteral("20.000 >> общая <<"));
    // 20 left at row 1's price of 1 per hour forecasts 20 hours. Row 8's price of 3 is not used.
    EXPECT_EQ(text("Label43"), QStringLiteral("0 cут. 20:00:00")) << "row 8 does not count";
    EXPECT_EQ(text("Label62"), QStringLiteral("IP адрес: 10.1.1.1"));
    EXPECT_TRUE(child<QLabel>(*form, "Image9")->isHidden());

    // A zero balance with credit on shows the credit image and the words for credit in place of a
    // forecast.
    provider_numbers(form->data().providers, 1).balance = 0;
    provider_flags(form->data().providers, 1).credit = 1;
    form->modem_page().show_provider(1);
    EXPECT_FALSE(child<QLabel>(*form, "Image9")->isHidden());
    EXPECT_EQ(text("Label43"), QStringLiteral("В кредит"));
}

TEST_F(Panel, TheMonthsBillAndClicksDuringASession)
{
    form->session().current_provider = 1;
    // The month-bill box sets the flag on provider 1 only and switches the balance label to the
    // month's bill, which is 0 here because provider 1 has no call this month.
    child<QCheckBox>(*form, "suiCheckBox3")->click();
    EXPECT_EQ(provider_flags(form->data().providers, 1).show_month_bill, 1);
    EXPECT_EQ(provider_flags(form->data().providers, 2).show_month_bill, 0);
    EXPECT_EQ(text("Label8"), QStringLiteral("0 >> за текущий месяц <<"));

    form->monitor().check_phonebook();
    connect_line();
    tick();
    child<QListWidget>(*form, "lstEntries")->setCurrentRow(0);
    // During a session, choosing another list row does not move the panel off the running
    // connection's provider.
    form->modem_page().on_entries_changed();
    EXPECT_EQ(form->session().current_provider, 2) << "the panel stays on the running connection";
}

TEST_F(Monitor, TheListThePanelAndItsButtonsNameOneProvider)
{
    // on_first_shown selects row 0. The session's provider 2 then moves the selection to row 1,
    // and a click while online cannot move it.
    form->on_first_shown();
    ASSERT_EQ(child<QListWidget>(*form, "lstEntries")->currentRow(), 0);
    connect_line();
    tick();
    EXPECT_EQ(child<QListWidget>(*form, "lstEntries")->currentRow(), 1) << "the session's provider is selected";
    EXPECT_EQ(child<QGroupBox>(*form, "GroupBox1")->title(), QStringLiteral("Информация о Работа"));
    child<QListWidget>(*form, "lstEntries")->setCurrentRow(0); // a click while online changes nothing, the selection neither
    EXPECT_EQ(child<QListWidget>(*form, "lstEntries")->currentRow(), 1);
    fakes.dialup.connections.clear();
    tick();
    EXPECT_EQ(child<QListWidget>(*form, "lstEntries")->currentRow(), 1);
    EXPECT_EQ(child<QGroupBox>(*form, "GroupBox1")->title(), QStringLiteral("Информация о Работа"));

    // A rebuild shows slot 1, and the buttons act on it.
    fakes.dialup.entries.push_back(QStringLiteral("Новый"));
    // A rebuild during no session resets the current provider to slot 1 and selects it in the
    // list.
    form->monitor().check_phonebook();
    EXPECT_EQ(form->session().current_provider, 1);
    EXPECT_EQ(child<QListWidget>(*form, "lstEntries")->currentRow(), 0);
    EXPECT_EQ(child<QGroupBox>(*form, "GroupBox1")->title(), QStringLiteral("Информация о Дом"));

    // Without a provider, no provider's buttons act for the session.
    fakes.dialup.connections = {{QStringLiteral("Чужой"), kHandle}};
    // A connection with no slot clears the selection and disables the panel. When it ends, both
    // come back with slot 1.
    tick();
    EXPECT_EQ(child<QListWidget>(*form, "lstEntries")->currentRow(), -1);
    EXPECT_FALSE(child<QGroupBox>(*form, "GroupBox1")->isEnabled());
    fakes.dialup.connections.clear();
    tick();
    EXPECT_TRUE(child<QGroupBox>(*form, "GroupBox1")->isEnabled());
    EXPECT_EQ(child<QListWidget>(*form, "lstEntries")->currentRow(), 0);
    EXPECT_EQ(form->session().current_provider, 1);
}

// NetworkManager answers a hang-up in an event loop, where the next tick may already see the line gone.
class SlowHangUpDialup : public platform::FakeDialup {
public:
    MainWindow *form = nullptr;
    std::optional<QString> hang_up(platform::ConnectionHandle link) override
    {
        connections.clear();
        form->monitor().tick();
        return FakeDialup::hang_up(link);
    }
};

// Builds its own window over the slow fake with its timer stopped, so the only ticks are the ones
// the test and the fake run.
TEST_F(FormTest, AHangUpAnsweredAfterTheLineWentLeavesTheNextSessionsButtonAlone)
{
    SlowHangUpDialup dialup;
    MainWindow f(fakes.services({.dialup = &dialup}), folder());
    child<QTimer>(f, "Timer1")->stop();
    dialup.form = &f;
    dialup.entries = {QStringLiteral("Дом")};
    dialup.stats[kHandle] = {100, 50, 57600};
    dialup.connections = {{QStringLiteral("Дом"), kHandle}};
    f.monitor().tick();
    ASSERT_TRUE(f.session().online);
    child<QPushButton>(f, "Button21")->click();
    EXPECT_FALSE(f.session().online);
    // The patience timer started for the hang-up must stop once the session it belongs to has
    // ended.
    EXPECT_FALSE(f.findChild<QTimer *>(QStringLiteral("hang_up_patience"))->isActive())
        << "a timer of the ended session would give the next one's pressed button back";
    EXPECT_TRUE(child<QPushButton>(f, "Button21")->isEnabled());
}

// A click disables the button and changes its text while the hang-up runs. The next session gets a
// fresh, enabled button. A refused hang-up re-enables it and shows the reason.
TEST_F(Monitor, TheHangUpButtonAnswersAtOnceAndAgainAfterARefusal)
{
    connect_line();
    tick();
    child<QPushButton>(*form, "Button21")->click();
    EXPECT_EQ(fakes.dialup.hang_ups, std::vector<platform::ConnectionHandle>{kHandle});
    EXPECT_FALSE(child<QPushButton>(*form, "Button21")->isEnabled());
    EXPECT_EQ(child<QPushButton>(*form, "Button21")->text(), QStringLiteral("Связь разрывается..."));
    fakes.dialup.connections.clear();
    tick();
    EXPECT_TRUE(child<QPushButton>(*form, "Button21")->isHidden());

    connect_line();
    tick();
    EXPECT_TRUE(child<QPushButton>(*form, "Button21")->isEnabled()) << "a new session can be dropped";
    EXPECT_EQ(child<QPushButton>(*form, "Button21")->text(), QStringLiteral("Разорвать связь"));
    fakes.dialup.hang_up_error = QStringLiteral("Not authorized");
    child<QPushButton>(*form, "Button21")->click();
    EXPECT_TRUE(child<QPushButton>(*form, "Button21")->isEnabled());
    ASSERT_EQ(fakes.dialogs.messages.size(), 1u);
    EXPECT_EQ(fakes.dialogs.messages[0].text, QStringLiteral("Не удалось разорвать связь: Not authorized"));
}

#include <filesystem>

#include "platform/linux/linux_tariff_library.h"

// The program's side and the built library agree: the window over Kolvane.so, which reads the
// files the window wrote into the current folder. One provider, "Дом", the whole day at 30 per
// hour, a balance of 20.
class RealKolvane : public FormTest {
protected:
    // Writes a one-provider data set to the test folder and makes that folder current, because the
    // real library reads its files from the current folder. TearDown restores the old folder.
    void SetUp() override
    {
        auto data = make_data_set();
        provider_texts(data->providers, 1).name.assign(QStringLiteral("Дом"));
        data->providers.slot_map[0] = 1;
        provider_numbers(data->providers, 1).balance = 20;
        hour_price(data->tariff, 1, 1) = 30;
        row_end(data->tariff, 1, 1) = encode_time({23, 59, 59, 0});
        data->settings.provider_count = 1;
        data->settings.live_calc = 1;
        ASSERT_TRUE(save_all(*data, folder()).empty());
        old_dir_ = std::filesystem::current_path();
        std::filesystem::current_path(folder());
        form = std::make_unique<MainWindow>(fakes.services({.tariff_library = &kolvane}), folder());
        child<QTimer>(*form, "Timer1")->stop();
        fakes.dialup.entries = {QStringLiteral("Дом")};
    }
    void TearDown() override { std::filesystem::current_path(old_dir_); }
    // Half an hour online from 10:00.
    void half_an_hour_online()
    {
        fakes.dialup.connections = {{QStringLiteral("Дом"), 3}};
        fakes.dialup.stats[3] = {100, 50, 57600};
        fakes.clock.time = compose({2026, 12, 8}, {10, 0, 0, 0});
        form->monitor().tick();
        // The first tick's 2 s wait leaves the clock at 10:00:02. Advancing 29 min 58 s more lands
        // exactly on 10:30:00.
        fakes.clock.advance_ms(30 * 60000 - 2000); // half an hour after the session began
        form->monitor().tick();
    }
    QString text(const char *name) { return form->findChild<QLabel *>(QLatin1String(name))->text(); }

    platform::LinuxTariffLibrary kolvane{QStringLiteral(VELMORA_BIN_DIR)};
    std::filesystem::path old_dir_;
};

TEST_F(RealKolvane, ASessionPricedByTheRealLibrary)
{
    // Half an hour at 30 per hour is 15, so the balance drops from 20 to 5.
    half_an_hour_online();
    EXPECT_EQ(text("Label17"), QStringLiteral("Сумма на счете - 5.000"));
    fakes.dialup.connections.clear();
    form->monitor().tick();

    // The streamed text is only read when the check fails, that is when a message exists.
    EXPECT_TRUE(fakes.dialogs.messages.empty()) << fakes.dialogs.messages[0].text.toStdString();
    EXPECT_FLOAT_EQ(call_cost(form->data().calls, 1, 1), 15.0f);
    EXPECT_FLOAT_EQ(provider_numbers(form->data().providers, 1).balance, 5.0f);
    EXPECT_EQ(form->session().current_row, 1);
}

// The library charges a holiday at row 8 and leaves the row it named before alone: the panel
// names the holiday's price and forecasts from it, not from the weekend row of the morning.
TEST_F(RealKolvane, OnAHolidayThePanelNamesTheHolidaysPriceAndForecastsFromIt)
{
    auto &providers = form->data().providers;
    auto &tariff = form->data().tariff;
    provider_flags(providers, 1).saturday = 1;
    provider_flags(providers, 1).sunday = 1;
    row_end(tariff, 1, 6) = encode_time({23, 59, 59, 0});
    hour_price(tariff, 1, 6) = 36;
    row_flag(tariff, 1, kHolidaysOnFlag) = 1;
    holiday(tariff, 1, 1) = encode_date({2026, 12, 6}); // a Sunday
    row_start(tariff, 1, 8) = encode_time({12, 0, 0, 0});
    row_end(tariff, 1, 8) = encode_time({23, 59, 59, 0});
    hour_price(tariff, 1, 8) = 5;
    ASSERT_TRUE(save_all(form->data(), folder()).empty());

    const auto session = [&](TimeOfDay from, int minutes) {
        fakes.dialup.connections = {{QStringLiteral("Дом"), 3}};
        fakes.dialup.stats[3] = {100, 50, 57600};
        fakes.clock.time = compose({2026, 12, 6}, from);
        form->monitor().tick();
        fakes.clock.advance_ms(minutes * 60000 - 2000);
        form->monitor().tick();
    };
    // The morning, before the holiday's hours: 10 minutes at the Sunday row's 36.
    session({11, 0, 0, 0}, 10);
    EXPECT_EQ(text("Label18"), QStringLiteral("Текущий тариф - 36.000"));
    fakes.dialup.connections.clear();
    form->monitor().tick();
    // 10 minutes at 36 per hour is 6, so the balance is 20 − 6 = 14.
    ASSERT_FLOAT_EQ(provider_numbers(providers, 1).balance, 14.0f);

    session({12, 0, 0, 0}, 30);
    // 30 minutes at 5 per hour is 2.5, so 14 − 2.5 = 11.5.
    EXPECT_EQ(text("Label17"), QStringLiteral("Сумма на счете - 11.500")) << "charged at 5";
    EXPECT_EQ(text("Label18"), QStringLiteral("Текущий тариф - 5.000"));
    // The forecast divides by the holiday price: 11.5 / 5 = 2.3 hours. Dividing by 36 instead
    // would give about 19 minutes.
    EXPECT_EQ(text("Label15"), hour_pay(11.5f / 5).text) << "2.3 hours at 5, not 19 minutes at 36";
    EXPECT_EQ(form->session().current_row, 6) << "the library's answer is as it was";
    EXPECT_TRUE(fakes.dialogs.messages.empty());
}

// The user sets a price and tops the balance up in the real window of the real library; the
// program shows the new balance and prices the next session with the new price.
TEST_F(RealKolvane, TheTariffWindowSavesReachThePricing)
{
    form->on_first_shown();
    bool edited = false;
    // drive re-arms itself every 20 ms until the modal window named TForm1 is active, then edits
    // the price, enters 50 in Edit5, clicks suiButton2 and closes the window. The textEdited
    // signal is emitted by hand because setText does not emit it.
    std::function<void()> drive = [&] {
        auto *window = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (window == nullptr || window->objectName() != QStringLiteral("TForm1")) {
            QTimer::singleShot(20, drive);
            return;
        }
        auto *price = window->findChild<QLineEdit *>(QStringLiteral("pay1"));
        price->setText(QStringLiteral("60"));
        emit price->textEdited(price->text());
        window->findChild<QRadioButton *>(QStringLiteral("RB2"))->click();
        window->findChild<QLineEdit *>(QStringLiteral("Edit5"))->setText(QStringLiteral("50"));
        window->findChild<QPushButton *>(QStringLiteral("suiButton2"))->click();
        edited = true;
        window->close();
    };
    QTimer::singleShot(0, drive);
    // The window runs modally inside this call. drive, queued before it, is what fills the window
    // in and closes it.
    form->monitor().open_tariff_window();
    ASSERT_TRUE(edited);
    // The balance is the old 20 plus the 50 entered.
    EXPECT_EQ(text("Label8"), QStringLiteral("70.000 >> общая <<"));

    half_an_hour_online();
    // Half an hour at the new 60 per hour is 30, so 70 − 30 = 40.
    EXPECT_EQ(text("Label17"), QStringLiteral("Сумма на счете - 40.000"));
    EXPECT_EQ(text("Label18"), QStringLiteral("Текущий тариф - 60.000"));
    EXPECT_TRUE(fakes.dialogs.messages.empty());
}

// A library that cannot be loaded, or one that is loaded and refuses to price (a tariff damaged
// during the session): the call is logged at no cost, nothing is charged, and it is told once a
// session.
class WithoutPrices : public Monitor, public ::testing::WithParamInterface<bool> {};

// Each parameter runs two sessions. Both are logged, as entries 1 and 2, at zero cost, the balance
// stays 20, and there is one library-error box per session.
TEST_P(WithoutPrices, TheCallIsStillLoggedAndToldOncePerSession)
{
    const bool refuses = GetParam();
    // false makes the library fail to load ("not found"); true loads it and then has the pricing
    // refused with the given reason.
    fakes.tariff_library.loadable = refuses;
    if (refuses)
        fakes.tariff_library.pricing_refusal = QStringLiteral("the tariff file is damaged");
    for (int session = 0; session < 2; ++session) {
        connect_line();
        tick();
        fakes.clock.advance_ms(1000);
        tick();
        EXPECT_EQ(text("Label18"), QStringLiteral("Текущий тариф - 0")) << "no row, no price";
        EXPECT_EQ(text("Label15"), QStringLiteral("0 сут. 0:00:00")) << "and no forecast";
        fakes.dialup.connections.clear();
        tick();
    }
    EXPECT_EQ(next_call(form->data().providers, 2), 3);
    EXPECT_EQ(call_cost(form->data().calls, 2, 2), 0.0f);
    EXPECT_EQ(provider_numbers(form->data().providers, 2).balance, 20.0f);
    ASSERT_EQ(fakes.dialogs.messages.size(), 2u) << "once per session";
    EXPECT_EQ(fakes.dialogs.messages[0].text,
              QStringLiteral("Ошибка библиотеки тарифов: ") +
                  (refuses ? QStringLiteral("the tariff file is damaged") : QStringLiteral("not found")));
}

// The parameter names label the cases: false is Missing, true is Refusing.
INSTANTIATE_TEST_SUITE_P(Library, WithoutPrices, ::testing::Values(false, true),
                         [](const auto &info) { return info.param ? "Refusing" : "Missing"; });

TEST_F(Monitor, ShowingTheModemPageSelectsTheFirstEntryQuietly)
{
    form->monitor().check_phonebook();
    form->session().current_provider = 2;
    // Going to the modem page selects row 0 without running the click handler, so current_provider
    // stays at 2.
    child<QTabWidget>(*form, "PageControl1")->setCurrentIndex(1);
    child<QTabWidget>(*form, "PageControl1")->setCurrentIndex(0);
    EXPECT_EQ(child<QListWidget>(*form, "lstEntries")->currentRow(), 0);
    EXPECT_EQ(form->session().current_provider, 2) << "the click handler does not run";
}

TEST_F(Monitor, WithTheMonthsBillShownTheBalanceLineStartsFromTheBill)
{
    auto &p = form->data();
    provider_flags(p.providers, 2).show_month_bill = 1;
    set_next_call(p.providers, 2, 2);
    call_start(p.calls, 2, 1) = compose({2026, 12, 1}, {9, 0, 0, 0});
    call_end(p.calls, 2, 1) = compose({2026, 12, 1}, {10, 0, 0, 0});
    // Sets up a one-hour call worth 12.5 earlier this month, so the month's bill is 12.5.
    call_duration(p.calls, 2, 1) = 1.0 / 24;
    call_cost(p.calls, 2, 1) = 12.5f;
    connect_line();
    tick(); // 2 s into the session: 1 cent at 30 per hour
    // Two seconds at 30 per hour is 0.0167, giving 12.5 − 0.0167 = 12.483, which starts with 12.4.
    // The month's time adds 1:00:00 to the running 2 s.
    EXPECT_TRUE(text("Label17").startsWith(QStringLiteral("Сумма на счете - 12.4"))) << text("Label17").toStdString();
    EXPECT_EQ(text("Label13"), QStringLiteral("1:00:02"));
}

TEST_F(Monitor, AnUnreadablePhonebookIsExplainedOnce)
{
    fakes.dialup.entries.clear();
    fakes.dialup.phonebook_notice = QStringLiteral("join the dip group");
    // Two checks against an unreadable phonebook show its notice only once.
    form->monitor().check_phonebook();
    form->monitor().check_phonebook();
    ASSERT_EQ(fakes.dialogs.messages.size(), 1u);
    EXPECT_EQ(fakes.dialogs.messages[0].text, QStringLiteral("join the dip group"));
}

TEST_F(Monitor, AFailedStatisticsReadKeepsTheLastFigures)
{
    connect_line();
    tick();
    minutes(10);
    tick();
    // The byte counts disappear one tick before the line does. The entry keeps the last counts
    // read, and its end is the failed tick: 10:00:00.050 + 2 s + 10 min + 1 min = 10:11:02.050.
    fakes.dialup.stats.erase(kHandle); // the interface goes a tick before the line
    minutes(1);
    tick();
    fakes.dialup.connections.clear();
    tick();
    const auto &d = form->data();
    ASSERT_EQ(next_call(d.providers, 2), 2);
    EXPECT_EQ(bytes_in(d.calls, 2, 1), 2097152.0f);
    EXPECT_EQ(call_speed(d.calls, 2, 1), 65535);
    EXPECT_EQ(call_end(d.calls, 2, 1), compose({2026, 12, 8}, {10, 11, 2, 50}));

    // A session whose counters were never read has no speed: not logged.
    connect_line();
    tick();
    minutes(1);
    tick();
    fakes.dialup.connections.clear();
    tick();
    EXPECT_EQ(next_call(d.providers, 2), 2);
}

TEST_F(Monitor, TheKeyboardChoosesTheProviderAndTheListStartsWithASelection)
{
    // Showing the window selects row 0 and slot 1. A Down key press then moves to row 1, and that
    // selects provider 2 and its panel title.
    form->show();
    EXPECT_EQ(child<QListWidget>(*form, "lstEntries")->currentRow(), 0);
    EXPECT_EQ(form->session().current_provider, 1);
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(child<QListWidget>(*form, "lstEntries"), &down);
    EXPECT_EQ(child<QListWidget>(*form, "lstEntries")->currentRow(), 1);
    EXPECT_EQ(form->session().current_provider, 2);
    EXPECT_EQ(child<QGroupBox>(*form, "GroupBox1")->title(), QStringLiteral("Информация о Работа"));
}
