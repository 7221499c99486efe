// Balloons as desktop notifications, over a mock notification server on a private bus: what the
// server is asked, a click on a notice, and a server that is missing, goes away or never answers.
#include <QLabel>

#include "platform/linux/desktop_notices.h"
#include "platform/linux/linux_tray.h"
#include "support/notification_server.h"

using platform::DesktopNotices;

namespace {

class Notices : public ::testing::Test, public NotificationServer {
protected:
    void SetUp() override
    {
        start_bus();
        if (IsSkipped() || HasFatalFailure())
            return;
        start_server();
    }
    void TearDown() override { stop_bus(); }
};

// Without a server in SetUp: the tests start and stop it.
class NoServerYet : public Notices {
protected:
    void SetUp() override { start_bus(); }
};

const DesktopNotices::Notice kForecast{QStringLiteral("0 cут. 1:30:00"),
                                       QStringLiteral("Прогноз отключения\rНовых сообщений нет"), false, 10};

} // namespace

TEST_F(Notices, EachReplacesTheLastAndTheLastIsTakenBack)
{
    DesktopNotices notices(program_bus());
    int refused = 0;
    notices.on_refused = [&](const DesktopNotices::Notice &) { ++refused; };

    notices.show(kForecast);
    auto notify = wait_for(QStringLiteral("Notify"), 1);
    ASSERT_EQ(notify.size(), 1u);
    const QVariantList &a = notify[0].args;
    ASSERT_EQ(a.size(), 8);
    EXPECT_EQ(a[0].toString(), QStringLiteral("Velmora XP"));
    EXPECT_EQ(a[1].toUInt(), 0u) << "nothing to replace yet";
    EXPECT_EQ(a[2].toString(), QStringLiteral("velmora-xp")) << "the installed icon";
    EXPECT_EQ(a[3].toString(), QStringLiteral("0 cут. 1:30:00"));
    EXPECT_EQ(a[4].toString(), QStringLiteral("Прогноз отключения\nНовых сообщений нет"));
    EXPECT_EQ(strings(a[5]).value(0), QStringLiteral("default")) << "a click on the notice is its default action";
    EXPECT_EQ(map(a[6]).value(QStringLiteral("desktop-entry")).toString(), QStringLiteral("velmora-xp"));
    EXPECT_EQ(map(a[6]).value(QStringLiteral("urgency")).toInt(), 1);
    EXPECT_EQ(a[7].toInt(), 10000);

    notices.show({QStringLiteral("0 cут. 0:09:59"), QStringLiteral("Прогноз отключения"), true, 10});
    notify = wait_for(QStringLiteral("Notify"), 2);
    ASSERT_EQ(notify.size(), 2u);
    EXPECT_EQ(notify[1].args[1].toUInt(), 1u) << "the new forecast replaces the one on screen";
    EXPECT_EQ(map(notify[1].args[6]).value(QStringLiteral("urgency")).toInt(), 2) << "under ten minutes";

    notices.hide();
    const auto close = wait_for(QStringLiteral("CloseNotification"), 1);
    ASSERT_EQ(close.size(), 1u);
    EXPECT_EQ(close[0].args[0].toUInt(), 1u);

    // Closed by the server (expired, dismissed): the next one replaces nothing.
    notices.show(kForecast);
    ASSERT_EQ(wait_for(QStringLiteral("Notify"), 3).size(), 3u);
    // Qt may deliver a signal before the answer that came ahead of it: the id must be known first.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !notices.waiting(); }, 5000));
    server_sends(QStringLiteral("NotificationClosed"), QStringLiteral("uu"), {QVariant::fromValue(2u), 1u});
    deliver_sent();
    notices.show(kForecast);
    notify = wait_for(QStringLiteral("Notify"), 4);
    ASSERT_EQ(notify.size(), 4u);
    EXPECT_EQ(notify[3].args[1].toUInt(), 0u);
    EXPECT_EQ(refused, 0);
}

TEST_F(Notices, NoticesWhileAnAnswerIsAwaitedDoNotPileUp)
{
    DesktopNotices notices(program_bus());
    for (const char *title : {"1", "2", "3"})
        notices.show({QString::fromLatin1(title), QStringLiteral("x"), false, 10});
    auto notify = wait_for(QStringLiteral("Notify"), 2);
    ASSERT_EQ(notify.size(), 2u);
    EXPECT_EQ(notify[1].args[3].toString(), QStringLiteral("3")) << "only the latest waits";
    EXPECT_EQ(notify[1].args[1].toUInt(), notify[0].args[1].toUInt() + 1) << "and replaces the first";

    // Taken back before the server named it: closed once it is named.
    DesktopNotices other(program_bus());
    other.show(kForecast);
    other.hide();
    const auto close = wait_for(QStringLiteral("CloseNotification"), 1);
    ASSERT_EQ(close.size(), 1u);
    EXPECT_EQ(close[0].args[0].toUInt(), 2u) << "the second notice the server made";
    EXPECT_EQ(wait_for(QStringLiteral("Notify"), 3).size(), 3u);
}

TEST_F(Notices, OnlyAClickOnOurNoticeIsTold)
{
    DesktopNotices notices(program_bus());
    int clicks = 0;
    notices.on_clicked = [&] { ++clicks; };
    notices.show(kForecast);
    ASSERT_EQ(wait_for(QStringLiteral("Notify"), 1).size(), 1u);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !notices.waiting(); }, 5000)) << "our notice's id is known";
    // Another program's notice, and a button that is not ours: signals arrive in order, so by the
    // time the real click is told these two have been seen.
    click(99);
    click(1, QStringLiteral("reply"));
    click(1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return clicks > 0; }, 5000));
    EXPECT_EQ(clicks, 1);
}

// dunst closes a notice on a left click (reason 2) and sends the default action only on a middle
// click: a notice the user dismissed is a click on it, or the next tick would bring it back.
TEST_F(Notices, ANoticeTheUserDismissedCountsAsAClick)
{
    DesktopNotices notices(program_bus());
    int clicks = 0;
    notices.on_clicked = [&] { ++clicks; };
    struct Case {
        const char *what;
        bool ours;
        uint reason;
        bool clicked;
    };
    const Case cases[] = {
        {"expired", true, 1, false},
        {"taken back by a call", true, 3, false},
        {"another program's notice dismissed", false, 2, false},
        {"dismissed by the user", true, 2, true},
    };
    uint id = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        notices.show(kForecast);
        const auto notify = wait_for(QStringLiteral("Notify"), ++id);
        ASSERT_EQ(notify.size(), id);
        EXPECT_EQ(notify.back().args[1].toUInt(), 0u) << "the notice before was closed: nothing to replace";
        ASSERT_TRUE(QTest::qWaitFor([&] { return !notices.waiting(); }, 5000)) << "our notice's id is known";
        const uint closed = c.ours ? id : 99;
        server_sends(QStringLiteral("NotificationClosed"), QStringLiteral("uu"),
                     {QVariant::fromValue(closed), QVariant::fromValue(c.reason)});
        deliver_sent();
        EXPECT_EQ(clicks, c.clicked ? 1 : 0);
        if (!c.ours) { // ours still stands: let it expire, so that each case starts from none
            server_sends(QStringLiteral("NotificationClosed"), QStringLiteral("uu"), {QVariant::fromValue(id), 1u});
            deliver_sent();
        }
    }
}

TEST_F(NoServerYet, NoticesComeBackUntilAServerRunsAndAfterItEnds)
{
    DesktopNotices notices(program_bus());
    QStringList refused;
    notices.on_refused = [&](const DesktopNotices::Notice &n) { refused << n.title; };

    notices.show({QStringLiteral("A"), QStringLiteral("x"), false, 10});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !refused.isEmpty(); }, 5000)) << "the bus says no one has the name";
    notices.show({QStringLiteral("B"), QStringLiteral("x"), false, 10});
    EXPECT_EQ(refused, (QStringList{QStringLiteral("A"), QStringLiteral("B")})) << "at once, without a call";

    start_server();
    ASSERT_TRUE(QTest::qWaitFor([&] { return notices.server(); }, 5000));
    notices.show({QStringLiteral("C"), QStringLiteral("x"), false, 10});
    const auto notify = wait_for(QStringLiteral("Notify"), 1);
    ASSERT_EQ(notify.size(), 1u);
    EXPECT_EQ(notify[0].args[3].toString(), QStringLiteral("C"));

    mocks.back()->kill();
    mocks.back()->waitForFinished(5000);
    notices.show({QStringLiteral("D"), QStringLiteral("x"), false, 10});
    EXPECT_TRUE(QTest::qWaitFor([&] { return refused.size() == 3; }, 5000));
    EXPECT_EQ(refused.value(2), QStringLiteral("D"));
}

TEST_F(NoServerYet, AServerThatNeverAnswersHandsTheNoticeBack)
{
    start_mock(kService, {kService, kPath, kService});
    QDBusMessage add = mock_control(kService, kPath, QStringLiteral("AddMethod"));
    add << kService << QStringLiteral("Notify") << QStringLiteral("susssasa{sv}i") << QStringLiteral("u")
        << QStringLiteral("import time; time.sleep(3); ret = 1");
    ASSERT_EQ(probe().call(add).type(), QDBusMessage::ReplyMessage);

    DesktopNotices notices(program_bus(), 300);
    int refused = 0;
    notices.on_refused = [&](const DesktopNotices::Notice &) { ++refused; };
    notices.show(kForecast);
    EXPECT_TRUE(QTest::qWaitFor([&] { return refused == 1; }, 2000));
}

// Without a server our own balloon shows the notice, where a window can be placed at all.
TEST_F(NoServerYet, TheTrayFallsBackToItsOwnBalloonOnlyWhereItCanPlaceIt)
{
    for (const bool can_place : {true, false}) {
        platform::LinuxTray tray(program_bus(), can_place);
        tray.show_balloon(kForecast.title, kForecast.text, platform::BalloonIcon::Information, 10);
        // Where it cannot, waited for long enough to see it come if it would.
        const bool shown = QTest::qWaitFor([&] { return tray.balloon().isVisible(); }, can_place ? 5000 : 2000);
        EXPECT_EQ(shown, can_place);
    }
}

TEST_F(NoServerYet, OurBalloonGivesWayToAServerThatStarts)
{
    platform::LinuxTray tray(program_bus(), true);
    tray.show_balloon(kForecast.title, kForecast.text, platform::BalloonIcon::Information, 10);
    ASSERT_TRUE(QTest::qWaitFor([&] { return tray.balloon().isVisible(); }, 5000));

    start_server();
    deliver_sent(); // the server's arrival is known to the tray
    tray.show_balloon(QStringLiteral("0 cут. 1:29:59"), kForecast.text, platform::BalloonIcon::Information, 10);
    ASSERT_EQ(wait_for(QStringLiteral("Notify"), 1).size(), 1u);
    EXPECT_FALSE(tray.balloon().isVisible()) << "the forecast would stand twice, the older beside the newer";
}
