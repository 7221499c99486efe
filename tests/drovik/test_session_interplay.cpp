// The monitor against the handlers that run while a tick waits in a box or the tariff window is
// open: the power-off, the exit, a stop signal, the window's own saves.
#include <QLabel>
#include <QTimer>

#include "monitor_fixture.h"
#include "support/child.h"
#include "support/kills.h"

using namespace datastore;
using platform::Answer;

namespace {

// Each value selects a setup in the test's switch that makes a tick show one particular kind of
// box.
enum class Box { FiveMinuteWarning, LogLimit, TariffFailure, GuardQuestion, CardOffer };
// The handler run from inside the first box shown.
enum class Ending { PowerOff, StopSignal, UserExit };

struct BoxCase {
    // Becomes the test name once its non-alphanumeric characters are stripped.
    const char *what;
    Box box;
    Ending ending;
};

} // namespace

class WhileATickWaits : public Monitor, public ::testing::WithParamInterface<BoxCase> {
protected:
    // Every logged call of slot 2 was a real session of this day, and the balance was charged
    // once for each.
    void expect_one_sound_call(int entry)
    {
        const auto &d = form->data();
        // next_call counts the entries used so far, so one session logged at entry leaves it at
        // entry + 1.
        EXPECT_EQ(next_call(d.providers, 2), entry + 1) << "one session, one entry";
        EXPECT_GE(call_start(d.calls, 2, entry), compose({2026, 12, 8}, {0, 0, 0, 0}));
        EXPECT_LT(call_duration(d.calls, 2, entry), 1.0 / 24);
        // The check assumes the fixture starts slot 2 at a balance of 20, so one charge leaves 20
        // minus that call's cost.
        EXPECT_FLOAT_EQ(provider_numbers(d.providers, 2).balance, 20 - call_cost(d.calls, 2, entry));
    }
};

TEST_P(WhileATickWaits, AnEndedSessionStaysEnded)
{
    const BoxCase &c = GetParam();
    // Calls are logged at entry 1 unless the LogLimit case moves the counter.
    int entry = 1;
    switch (c.box) {
    case Box::FiveMinuteWarning:
        form->settings().warn_5min = 1;
        // From the second tick on, 2.5 is left at 30 per hour: 0:05:00.
        fakes.tariff_library.pricing = [](const platform::TariffCall &c, std::uint8_t *row) {
            *row = 1;
            // 1/1440 of a day is one minute. The first tick, taken at the start, is therefore
            // priced 0, and only the tick 3 minutes later costs 17.5.
            return c.end - c.start > 1.0 / 1440 ? 17.5f : 0.0f;
        };
        break;
    case Box::LogLimit:
        // The call is logged at entry 491, which is what expect_one_sound_call checks.
        set_next_call(form->data().providers, 2, 491);
        entry = 491;
        break;
    case Box::TariffFailure: fakes.tariff_library.loadable = false; break;
    case Box::GuardQuestion:
        form->settings().foreign_call_guard = 1;
        fakes.dialup.projections[kHandle].server_ip = QStringLiteral("195.34.11.7");
        break;
    case Box::CardOffer: // the daily save of a full card store, on the second tick
        save_mode(form->data().adapters, 1).assign_bytes("2");
        set_reading_count(form->data().adapters, 1, 498);
        form->settings().card1_save_param.assign(QStringLiteral("10:03:02"));
        break;
    }
    int boxes = 0;
    // Only the first box drops the line and runs the ending. Any later box is simply answered Ok,
    // so nested boxes cannot start a second ending.
    fakes.dialogs.on_message = [&](const platform::ShownMessage &) {
        if (boxes++ > 0)
            return Answer::Ok;
        fakes.dialup.connections.clear(); // the line goes down with the machine
        switch (c.ending) {
        case Ending::PowerOff:
            form->count_down_power_off();
            break;
        case Ending::StopSignal: form->end_unattended(); break;
        case Ending::UserExit: form->end_program(); break;
        }
        return Answer::Ok;
    };

    connect_line();
    tick();
    // The ending may already have begun in the first tick's box. Otherwise, 3 minutes later a
    // second tick runs, the line drops, and a third tick closes the session.
    if (!form->ending()) {
        minutes(3);
        tick();
        fakes.dialup.connections.clear();
        tick();
    }
    if (form->ending())
        form->shut_down();
    ASSERT_GE(boxes, 1) << "the box was shown";
    EXPECT_FALSE(form->session().online);
    // The start recorded when the line connected is kept; no box or ending moves it.
    EXPECT_EQ(form->session().session_start, 10.0);
    expect_one_sound_call(entry);
    // When the program is ending, no new session follows, so the test stops here.
    if (form->ending())
        return;

    // The line comes back: a new session, from now.
    connect_line();
    const double now = fakes.clock.time;
    tick();
    // A fresh session starts at the clock's current time, not at the old start.
    EXPECT_EQ(form->session().session_start, now);
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, WhileATickWaits,
    ::testing::Values(BoxCase{"warning, power-off", Box::FiveMinuteWarning, Ending::PowerOff},
                      BoxCase{"log limit, power-off", Box::LogLimit, Ending::PowerOff},
                      BoxCase{"tariff failure, power-off", Box::TariffFailure, Ending::PowerOff},
                      BoxCase{"guard question, power-off", Box::GuardQuestion, Ending::PowerOff},
                      BoxCase{"card offer, power-off", Box::CardOffer, Ending::PowerOff},
                      BoxCase{"warning, stop signal", Box::FiveMinuteWarning, Ending::StopSignal},
                      BoxCase{"log limit, exit", Box::LogLimit, Ending::UserExit}),
    [](const auto &info) {
        std::string name = info.param.what;
        // Test names must be alphanumeric, so "warning, power-off" becomes "warningpoweroff".
        std::erase_if(name, [](char ch) { return !std::isalnum(static_cast<unsigned char>(ch)); });
        return name;
    });

TEST_F(Monitor, AWindowSaveAndACallEndedWhileItIsOpenBothSurvive)
{
    connect_line();
    tick();
    minutes(10);
    tick();
    // Card 1's reading is changed before the window opens. Its value of 3 must still be there
    // afterwards, alongside the reading taken during the window.
    set_reading_count(form->data().adapters, 1, 3);
    fakes.tariff_library.during_call = [&] {
        // The user tops the balance up and changes the price in the window, which saves its files.
        auto d = on_disk();
        provider_numbers(d->providers, 2).balance = 100;
        hour_price(d->tariff, 2, 1) = 60;
        ASSERT_TRUE(save_all(*d, folder()).empty());
        // Meanwhile the line drops, and a card reading is taken.
        fakes.dialup.connections.clear();
        minutes(1);
        tick();
        EXPECT_FALSE(form->session().online) << "the end is seen at once";
        set_reading_count(form->data().adapters, 2, 4);
    };
    // during_call runs while the tariff window is open, so the session ends inside this call.
    form->monitor().open_tariff_window();

    const auto &d = form->data();
    // Exactly one call is logged, as entry 1.
    EXPECT_EQ(next_call(d.providers, 2), 2);
    EXPECT_EQ(call_end(d.calls, 2, 1), compose({2026, 12, 8}, {10, 10, 2, 50})) << "ended at the last tick online";
    // The charge is taken from the saved balance of 100, not from the in-memory 20.
    EXPECT_NEAR(provider_numbers(d.providers, 2).balance, 100 - 5.0167f, 0.001) << "charged on the saved balance";
    EXPECT_EQ(hour_price(d.tariff, 2, 1), 60.0f);
    EXPECT_EQ(reading_count(d.adapters, 1), 3);
    EXPECT_EQ(reading_count(d.adapters, 2), 4) << "readings of this run are not replaced by the file";
    const auto disk = on_disk();
    // The same call and balance are on disk after the window closes.
    EXPECT_EQ(next_call(disk->providers, 2), 2);
    EXPECT_NEAR(provider_numbers(disk->providers, 2).balance, 100 - 5.0167f, 0.001);
}

// Exiting with a session open near the call log's limit. Every test expects the call to be logged
// at 495, leaving next_call at 496.
class ExitOnline : public Monitor {
protected:
    const QString limit = QStringLiteral("Необходимо сохранение информации о модемах! Достигнут предел базы");
    void online_near_the_log_limit()
    {
        // The next session is logged at entry 495.
        set_next_call(form->data().providers, 2, 495);
        connect_line();
        tick();
    }
};

TEST_F(ExitOnline, AnExitTheUserChoseShowsItsBoxes)
{
    online_near_the_log_limit();
    form->on_exit_clicked();
    form->shut_down();
    ASSERT_EQ(fakes.dialogs.messages.size(), 1u);
    // Exiting while online ends the session. That session is written and then shows the limit box
    // once.
    EXPECT_EQ(fakes.dialogs.messages[0].text, limit);
    EXPECT_EQ(next_call(on_disk()->providers, 2), 496);
}

TEST_F(ExitOnline, AStopSignalSilencesThem)
{
    online_near_the_log_limit();
    form->end_unattended();
    form->shut_down();
    EXPECT_TRUE(fakes.dialogs.messages.empty());
    // The same text is kept in messages_after_stop instead of being shown.
    EXPECT_EQ(fakes.dialogs.messages_after_stop, std::vector<QString>{limit});
    EXPECT_EQ(next_call(on_disk()->providers, 2), 496);
}

TEST_F(Monitor, AFailedWriteAtExitIsShownEvenIfToldBefore)
{
    // A directory in place of the call log file makes its write fail. The first failure is told
    // once.
    std::filesystem::remove(folder() / "Соединения.dat");
    std::filesystem::create_directories(folder() / "Соединения.dat" / "blocked");
    form->files().write_all_records();
    ASSERT_EQ(fakes.dialogs.messages.size(), 1u);
    form->on_exit_clicked();
    form->shut_down();
    // The exit save tells its own failure again, even though the same file failed before.
    ASSERT_EQ(fakes.dialogs.messages.size(), 2u);
    EXPECT_TRUE(fakes.dialogs.messages[1].text.contains(QStringLiteral("Соединения.dat")));
}

TEST_F(ExitOnline, APowerOffIsNotHeldUpByANotice)
{
    online_near_the_log_limit();
    std::size_t boxes_at_request = 99;
    // Records how many boxes had been shown at the moment power-off was requested.
    fakes.power.on_request = [&] { boxes_at_request = fakes.dialogs.messages.size(); };
    form->count_down_power_off();
    // The request comes before the notice, which is shown afterwards as the only message.
    EXPECT_EQ(boxes_at_request, 0u) << "nobody may be there to close a box";
    ASSERT_EQ(fakes.dialogs.messages.size(), 1u);
    EXPECT_EQ(fakes.dialogs.messages[0].text, limit);
    EXPECT_EQ(next_call(on_disk()->providers, 2), 496);
}

// A call's end moves the balance and logs the call in two files: both land or neither, and a
// call that cannot be logged is told.
TEST_F(Monitor, ASessionEndThatCannotLogTheCallChangesNeitherFileAndSaysSo)
{
    connect_line();
    tick();
    minutes(30);
    tick();
    fakes.dialup.connections.clear();
    // A byte snapshot of every data file, taken before the tick that ends the session.
    const auto before = data_file_bytes(folder());
    // The call log no longer fits under the limit; the provider file does.
    EXPECT_TRUE(in_child_with_file_limit(100000, [&] {
        tick();
        const auto after = data_file_bytes(folder());
        const bool told = !fakes.dialogs.messages.empty() &&
                          fakes.dialogs.messages.back().text.startsWith(QStringLiteral("Звонок не записан в журнал"));
        // Passes only if the message was shown and both the call log and the provider file are
        // byte for byte unchanged.
        return told && after.at("Соединения.dat") == before.at("Соединения.dat") &&
               after.at("Провайдер инфо.dat") == before.at("Провайдер инфо.dat");
    })) << "the balance moved on disk without its call, or nothing was said";
}

TEST_F(Monitor, AKillDuringASessionsEndLeavesTheCallAndTheBalanceTogether)
{
    connect_line();
    tick();
    minutes(30);
    tick();
    fakes.dialup.connections.clear();
    // The check holds in every kill state: a logged call has a non-zero cost and a balance below
    // 20, and an unlogged one has neither.
    expect_each_kill_leaves_before_or_after(
        folder(), [&] { tick(); }, [&] { form->files().check_data_folder(); },
        [&](int) {
            const auto d = on_disk();
            const bool logged = next_call(d->providers, 2) == 2;
            EXPECT_EQ(call_cost(d->calls, 2, 1) != 0, logged);
            EXPECT_EQ(provider_numbers(d->providers, 2).balance < 20, logged);
        });
}

TEST_F(Monitor, AKillDuringTheExitSaveLeavesAllFilesBeforeOrAfter)
{
    // A change in every file gives the exit save something to write in each, so "before" and
    // "after" differ everywhere.
    provider_numbers(form->data().providers, 1).balance = 99;
    hour_price(form->data().tariff, 1, 1) = 12;
    form->data().settings.clock_hint = 1;
    call_cost(form->data().calls, 1, 1) = 5;
    expect_each_kill_leaves_before_or_after(
        folder(), [&] { form->shut_down(); }, [&] { form->files().check_data_folder(); });
}
