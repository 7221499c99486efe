// The session's forecast as a desktop notification: the window over the real tray, whose notices
// go to a mock notification server on a private bus.
#include <QAction>

#include "monitor_fixture.h"
#include "platform/linux/linux_tray.h"
#include "support/notification_server.h"

namespace {

class DesktopNotification : public Monitor {
protected:
    void SetUp() override
    {
        server.start_bus();
        if (IsSkipped() || HasFatalFailure())
            return;
        server.start_server();
        if (HasFatalFailure())
            return;
        tray = std::make_unique<platform::LinuxTray>(server.program_bus(), true);
        real.tray = tray.get();
        Monitor::SetUp();
    }
    void TearDown() override
    {
        form.reset();
        tray.reset();
        server.stop_bus();
    }
    std::size_t notices_sent() const
    {
        server.deliver_sent();
        return server.wait_for(QStringLiteral("Notify"), 0).size();
    }

    NotificationServer server;
    std::unique_ptr<platform::LinuxTray> tray;
};

} // namespace

TEST_F(DesktopNotification, AClickOnTheForecastSilencesItUntilTheMenuBringsItBack)
{
    form->settings().clock_hint = 1;
    form->session().clock_hint_active = true;
    connect_line();
    tick();
    auto notify = server.wait_for(QStringLiteral("Notify"), 1);
    ASSERT_EQ(notify.size(), 1u);
    EXPECT_EQ(notify[0].args[3].toString(), text("Label15")) << "the forecast is the title";
    EXPECT_EQ(notify[0].args[4].toString(), QStringLiteral("Прогноз отключения"));
    EXPECT_EQ(notify[0].args[7].toInt(), 10000);
    EXPECT_FALSE(tray->balloon().isVisible()) << "the desktop shows it, not our balloon";

    // Qt may deliver a signal before the answer that came ahead of it: the id must be known first.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !tray->notices().waiting(); }, 5000));
    server.click(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form->session().clock_hint_active; }, 5000));
    EXPECT_EQ(server.wait_for(QStringLiteral("CloseNotification"), 1).size(), 1u);
    fakes.clock.advance_ms(1000);
    tick();
    EXPECT_EQ(notices_sent(), 1u) << "silenced";

    child<QAction>(*form, "Hint1")->trigger();
    fakes.clock.advance_ms(1000);
    tick();
    notify = server.wait_for(QStringLiteral("Notify"), 2);
    ASSERT_EQ(notify.size(), 2u);
    EXPECT_EQ(notify[1].args[1].toUInt(), 0u) << "the first was taken back: nothing to replace";

    // The session's end takes the forecast back.
    fakes.dialup.connections.clear();
    fakes.clock.advance_ms(1000);
    tick();
    const auto close = server.wait_for(QStringLiteral("CloseNotification"), 2);
    ASSERT_EQ(close.size(), 2u);
    EXPECT_EQ(close[1].args[0].toUInt(), 2u);
}
