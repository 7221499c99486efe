// The "Сеть" page on the real window: the monitor, the saving schedule, clearing, calibration and
// prices, over fake interfaces and a fake clock.
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimeEdit>
#include <QTimer>

#include "form_fixture.h"

using namespace datastore;
using platform::Answer;

namespace {

// The caption a card's group box takes when no current interface matches its stored description.
const QString kNoCard = QStringLiteral("Сетевая карта не определена");

class Network : public FormTest {
protected:
    void SetUp() override
    {
        // Interface 1 matches card 1's stored description. It reports 3 MB in, 1 MB out,
        // 1000000000 bit/s, and an address with its mask. Interface 2 reports nothing and has no
        // address.
        fakes.netifaces.interfaces = {
            {QStringLiteral("Intel I211 (eth0)"), 3 * 1048576, 1048576, 1000000000, QStringLiteral("192.168.1.5"),
             QStringLiteral("255.255.255.0")},
            {QStringLiteral("Realtek (wlan0)"), 0, 0, 0, {}, {}},
        };
        // The clock sits 20 ms past the whole second, as it does after every second() call unless
        // a test says otherwise.
        fakes.clock.time = compose({2026, 12, 11}, {12, 0, 0, 20});
    }
    // The window over stored data changed by `change`, its clock tick stopped.
    MainWindow &start_with(const std::function<void(DataSet &)> &change = {})
    {
        auto data = make_data_set();
        machine_id(data->providers).clear();
        card_description(data->adapters, 1).assign(QStringLiteral("Intel I211 (eth0)"));
        // Card 1 costs 2.0 per MB in and 1.0 per MB out, so interface 1's 3 MB in shows as 6.000
        // and its 1 MB out as 1.000.
        card_prices(data->adapters, 1) = {2.0f, 1.0f};
        if (change)
            change(*data);
        // The data is written to the test folder before the window starts, so the window reads it
        // as stored; the empty result means no file failed.
        EXPECT_TRUE(save_all(*data, folder()).empty());
        MainWindow &f = start();
        // With Timer1 stopped, the tests call monitor().tick() themselves, so nothing runs between
        // their steps.
        child<QTimer>(f, "Timer1")->stop();
        return f;
    }
    QString text(const char *name) { return form->findChild<QLabel *>(QLatin1String(name))->text(); }
    QString caption(const char *name) { return form->findChild<QGroupBox *>(QLatin1String(name))->title(); }
    // Moves the fake clock within the same day; the 20 ms default keeps it off the whole second.
    void second(int h, int m, int s, int ms = 20) { fakes.clock.time = compose({2026, 12, 11}, {h, m, s, ms}); }
};

} // namespace

// Cards are matched to interfaces by description. Once interface 1 is gone, its box shows kNoCard
// but keeps the last figures. Card 2 still finds wlan0, even though it is now the first interface.
TEST_F(Network, TheMonitorShowsFoundCardsAndKeepsTheFiguresOfLostOnes)
{
    start_with([](DataSet &d) { card_description(d.adapters, 2).assign(QStringLiteral("Realtek (wlan0)")); });
    EXPECT_EQ(caption("GBox1"), QStringLiteral("Intel I211 (eth0)")) << "start-up names the first interfaces";
    form->network_page().refresh_cards();
    EXPECT_EQ(text("IPadd1"), QStringLiteral("IP адрес: 192.168.1.5 / 255.255.255.0"));
    EXPECT_EQ(text("in1"), QStringLiteral("МБайт получено/Стоимость: 3.0000/6.000"));
    EXPECT_EQ(text("out1"), QStringLiteral("МБайт отправлено/Стоимость: 1.0000/1.000"));
    // The 1000000000 bit/s link shows as 1000 Mbit/s.
    EXPECT_EQ(text("speed1"), QStringLiteral("Скорость, Мбит/сек: 1000"));
    EXPECT_EQ(text("IPadd2"), QStringLiteral("IP адрес: "));
    EXPECT_EQ(text("in2"), QStringLiteral("МБайт получено/Стоимость: 0/0"));

    fakes.netifaces.interfaces.erase(fakes.netifaces.interfaces.begin());
    form->network_page().refresh_cards();
    EXPECT_EQ(caption("GBox1"), kNoCard);
    EXPECT_EQ(text("in1"), QStringLiteral("МБайт получено/Стоимость: 3.0000/6.000")) << "the last figures stay";
    EXPECT_EQ(caption("GBox2"), QStringLiteral("Realtek (wlan0)"));
}

TEST_F(Network, AnUnassignedCardIsNotDefined)
{
    // With no description, card 1 matches nothing, and its label keeps its byte wording with no
    // figures.
    start_with([](DataSet &d) { card_description(d.adapters, 1).clear(); });
    form->network_page().refresh_cards();
    EXPECT_EQ(caption("GBox1"), kNoCard);
    EXPECT_EQ(text("in1"), QStringLiteral("Байт получено/Стоимость:"));
}

// The stored index picks one of four rates: 1 s, 1 min, 5 min and 30 min. An empty index becomes
// item 0 and is stored as "0". The out-of-range "7" becomes the last item and is stored as "3".
// The unreadable "x" falls back to item 0 but stays stored as it was.
TEST_F(Network, TheRefreshRateFromTheStoredIndex)
{
    const struct {
        const char *stored;
        int item;
        int interval_ms;
        const char *stored_after;
    } cases[] = {{"", 0, 1000, "0"}, {"1", 1, 60000, "1"}, {"7", 3, 1800000, "3"}, {"x", 0, 1000, "x"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored);
        start_with([&](DataSet &d) { d.settings.net_refresh_index.assign(QString::fromUtf8(c.stored)); });
        EXPECT_EQ(child<QButtonGroup>(*form, "refresh_rates")->checkedId(), c.item);
        EXPECT_EQ(child<QTimer>(*form, "Timer3")->interval(), c.interval_ms);
        EXPECT_EQ(form->settings().net_refresh_index.bytes(), c.stored_after);
    }
    // A click on the third rate takes effect at once: 300000 ms is five minutes, stored as "2".
    child<QButtonGroup>(*form, "refresh_rates")->button(2)->click();
    EXPECT_EQ(child<QTimer>(*form, "Timer3")->interval(), 300000);
    EXPECT_EQ(form->settings().net_refresh_index.bytes(), "2");
}

// Turning watching off stops the refresh timer, reports it in status pane 0 and shows Image4, and
// even a forced save of card 1 then writes nothing. Turning it back on restarts the timer and
// hides Image7.
TEST_F(Network, WatchingOffStopsTheMonitorAndEverySave)
{
    start_with();
    ASSERT_TRUE(child<QTimer>(*form, "Timer3")->isActive());
    child<QCheckBox>(*form, "suiCheckBox6")->click();
    EXPECT_EQ(form->settings().net_watch_off, 1);
    EXPECT_FALSE(child<QTimer>(*form, "Timer3")->isActive());
    EXPECT_EQ(form->status_text(0), QStringLiteral("Слежение за сетью отключено"));
    EXPECT_FALSE(form->findChild<QLabel *>(QStringLiteral("Image4"))->isHidden());
    form->network_page().save_card_reading(1, true);
    EXPECT_EQ(reading_count(form->data().adapters, 1), 0);

    child<QCheckBox>(*form, "suiCheckBox6")->click();
    EXPECT_TRUE(child<QTimer>(*form, "Timer3")->isActive());
    EXPECT_TRUE(form->findChild<QLabel *>(QStringLiteral("Image7"))->isHidden());
}

TEST_F(Network, TheDailySaveComesOnceInItsSecondAndKeepsTheExitSaveAway)
{
    start_with([](DataSet &d) {
        save_mode(d.adapters, 1).assign_bytes("2");
        d.settings.card1_save_param.assign(QStringLiteral("12:00:01"));
    });
    form->monitor().tick();
    EXPECT_EQ(reading_count(form->data().adapters, 1), 0);
    second(12, 0, 1);
    form->monitor().tick();
    form->monitor().tick();
    EXPECT_EQ(reading_count(form->data().adapters, 1), 1) << "once in its second";
    EXPECT_EQ(text("Save1"), QStringLiteral("Запись сохранена 11.12.2026 12:00:01"));
    ASSERT_EQ(fakes.tray.balloons.size(), 1u);
    EXPECT_EQ(fakes.tray.balloons[0].title, QStringLiteral("Запись информации"));
    EXPECT_EQ(fakes.tray.balloons[0].text, QStringLiteral("для сетевой карты проведена успешно"));
    EXPECT_EQ(fakes.tray.balloons[0].timeout_s, 20);

    form->shut_down();
    EXPECT_EQ(reading_count(form->data().adapters, 1), 1) << "no exit save in the same second";
    EXPECT_EQ(card_exit_costs(form->data().adapters, 1).exit_cost_in, 0.0f);

    second(12, 0, 2);
    form->monitor().tick();
    form->shut_down();
    EXPECT_EQ(reading_count(form->data().adapters, 1), 2);
    EXPECT_EQ(card_exit_costs(form->data().adapters, 1).exit_cost_in, 6.0f);
    // A fresh record read from the folder shows what shut_down wrote, not the window's copy in
    // memory.
    auto on_disk = std::make_unique<AdapterStatsRecord>();
    load_record(*on_disk, folder());
    EXPECT_EQ(reading_count(*on_disk, 1), 2) << "written at exit";
}

// Card 2 saves every N hours. The stored "3:00:00" is a time of day rather than an hour count, so
// the Card2 timer starts at one hour and the setting is left alone. Card 1's timer does not run.
TEST_F(Network, EveryNHoursRunsTheCardTimer)
{
    start_with([](DataSet &d) {
        save_mode(d.adapters, 2).assign_bytes("1");
        d.settings.card2_save_param.assign(QStringLiteral("3:00:00")); // left by an interrupted run
        card_description(d.adapters, 2).assign(QStringLiteral("Realtek (wlan0)"));
    });
    EXPECT_EQ(child<QTimer>(*form, "Card2")->interval(), 3600000) << "an unreadable hour count starts as one hour";
    EXPECT_EQ(form->settings().card2_save_param.bytes(), "3:00:00") << "and stays as stored";
    EXPECT_TRUE(child<QTimer>(*form, "Card2")->isActive());
    EXPECT_FALSE(child<QTimer>(*form, "Card1")->isActive());

    auto *hours = form->findChild<QComboBox *>(QStringLiteral("ComboBox2"));
    hours->setCurrentText(QStringLiteral("12"));
    // The handler is called by hand, since setCurrentText does not emit the combo box's activated
    // signal.
    form->network_page().on_card2_hours_activated();
    EXPECT_EQ(child<QTimer>(*form, "Card2")->interval(), 12 * 3600000);
    EXPECT_EQ(form->settings().card2_save_param.bytes(), "12");
    // Emitting Card2's timeout at once, rather than waiting twelve hours, saves one reading for
    // card 2.
    QMetaObject::invokeMethod(child<QTimer>(*form, "Card2"), "timeout", Qt::DirectConnection);
    EXPECT_EQ(reading_count(form->data().adapters, 2), 1);

    // A mode left for another stops the timer at the next tick.
    form->findChild<QRadioButton *>(QStringLiteral("RadioButton5"))->click();
    EXPECT_EQ(save_mode(form->data().adapters, 2).bytes(), "3");
    form->monitor().tick();
    EXPECT_FALSE(child<QTimer>(*form, "Card2")->isActive());
}

// Each card's controls load from its mode. Card 1, every N hours with "6", shows 6 in ComboBox1
// with RadioButton3 checked. Card 2, daily at 9:05, shows that time in DateTimeP2 with
// RadioButton4 checked.
TEST_F(Network, TheControlsFollowTheStoredModesAndTheSettingsFollowTheControls)
{
    start_with([](DataSet &d) {
        save_mode(d.adapters, 1).assign_bytes("1");
        d.settings.card1_save_param.assign(QStringLiteral("6"));
        save_mode(d.adapters, 2).assign_bytes("2");
        d.settings.card2_save_param.assign(QStringLiteral("9:05:00"));
    });
    child<QTabWidget>(*form, "PageControl1")->setCurrentWidget(child<QWidget>(*form, "suiTabSheet2"));
    auto *hours = form->findChild<QComboBox *>(QStringLiteral("ComboBox1"));
    auto *time = form->findChild<QTimeEdit *>(QStringLiteral("DateTimeP2"));
    EXPECT_EQ(hours->currentText(), QStringLiteral("6"));
    EXPECT_TRUE(form->findChild<QRadioButton *>(QStringLiteral("RadioButton3"))->isChecked());
    EXPECT_EQ(time->time(), QTime(9, 5));
    EXPECT_TRUE(form->findChild<QRadioButton *>(QStringLiteral("RadioButton4"))->isChecked());

    // The parameter changed by the other mode's control is taken back from the ticked one.
    form->settings().card1_save_param.assign(QStringLiteral("9:00:00"));
    time->setTime(QTime(18, 30));
    form->settings().card2_save_param.assign(QStringLiteral("4"));
    // save_settings takes each card's parameter from the control of its current mode, undoing the
    // direct edits. Card 1 gets "6" back from its combo box, and card 2 gets 18:30:00 from its
    // time editor.
    form->files().save_settings();
    EXPECT_EQ(form->settings().card1_save_param.bytes(), "6");
    EXPECT_EQ(form->settings().card2_save_param.bytes(), "18:30:00");

    // Switching card 1 to the daily mode stores mode "2" and a time parameter of 0:00:00.
    form->findChild<QRadioButton *>(QStringLiteral("RadioButton1"))->click();
    EXPECT_EQ(save_mode(form->data().adapters, 1).bytes(), "2");
    EXPECT_EQ(form->settings().card1_save_param.bytes(), "0:00:00");
}

// suiButton3 clears card 1 only: its seven readings and its exit costs go to zero, while card 2
// keeps its nine readings and exit costs.
TEST_F(Network, ClearingOneCardLeavesTheOther)
{
    start_with([](DataSet &d) {
        set_reading_count(d.adapters, 1, 7);
        set_reading_count(d.adapters, 2, 9);
        card_exit_costs(d.adapters, 1) = {1, 2};
        card_exit_costs(d.adapters, 2) = {3, 4};
    });
    form->findChild<QPushButton *>(QStringLiteral("suiButton3"))->click();
    EXPECT_EQ(fakes.dialogs.messages.back().text, QStringLiteral("Статистика для этой карты очищена"));
    EXPECT_EQ(reading_count(form->data().adapters, 1), 0);
    EXPECT_EQ(card_exit_costs(form->data().adapters, 1).exit_cost_out, 0.0f);
    EXPECT_EQ(reading_count(form->data().adapters, 2), 9);
    EXPECT_EQ(card_exit_costs(form->data().adapters, 2).exit_cost_out, 4.0f);
}

// At 498 readings, a save first asks whether to go on and erase all card data, then says the
// store's limit is reached. Answered No, the reading is still saved as number 499. Answered Yes,
// the calibration empties the store before the reading is written.
TEST_F(Network, ANearlyFullStoreOffersTheCalibrationAndWarnsOnce)
{
    start_with([](DataSet &d) { set_reading_count(d.adapters, 1, 498); });
    fakes.dialogs.answers = {Answer::No};
    form->network_page().save_card_reading(1, false);
    ASSERT_GE(fakes.dialogs.messages.size(), 2u);
    EXPECT_EQ(fakes.dialogs.messages[0].text,
              QStringLiteral("Осторожно! Все данные сетевых карт могут будут стерты! Продолжить?"));
    EXPECT_EQ(fakes.dialogs.messages[1].text,
              QStringLiteral("Необходимо сохранение информации о сетевых платах! Достигнут предел базы"));
    EXPECT_EQ(reading_count(form->data().adapters, 1), 499) << "declined: the save goes on";

    fakes.dialogs.messages.clear();
    form->network_page().card_saved = {false, false};
    fakes.dialogs.answers = {Answer::Yes};
    form->network_page().save_card_reading(1, false);
    EXPECT_EQ(reading_count(form->data().adapters, 1), 1) << "calibrated: the reading goes to entry 1";
    EXPECT_EQ(fakes.dialogs.messages.size(), 2u) << "the question and the calibration's closing message";
}

// The loopback interface is put first and wlan0 is removed. Answered No, the calibration changes
// nothing. Answered Yes, card 1 gets eth0 rather than the loopback, and card 2's stored
// description is kept.
TEST_F(Network, CalibrationAssignsTheInterfacesOnlyOnYes)
{
    fakes.netifaces.interfaces.insert(fakes.netifaces.interfaces.begin(),
                                      {QStringLiteral("MS TCP Loopback interface"), 0, 0, 0, {}, {}});
    fakes.netifaces.interfaces.pop_back();
    start_with([](DataSet &d) {
        card_description(d.adapters, 1).clear();
        card_description(d.adapters, 2).assign(QStringLiteral("kept"));
    });
    fakes.dialogs.answers = {Answer::No};
    child<QPushButton>(*form, "suiButton2")->click();
    EXPECT_TRUE(card_description(form->data().adapters, 1).empty());

    fakes.dialogs.answers = {Answer::Yes};
    child<QPushButton>(*form, "suiButton2")->click();
    EXPECT_EQ(card_description(form->data().adapters, 1).text(), QStringLiteral("Intel I211 (eth0)"));
    EXPECT_EQ(card_description(form->data().adapters, 2).text(), QStringLiteral("kept"));
    EXPECT_EQ(fakes.dialogs.messages.back().text,
              QStringLiteral("Калибровка сетевых плат закончена. Настройте параметры для каждой платы"));
}

// Prices are typed with a decimal comma. "0,1" is stored as the float 0.1f. Shown again, it is
// that float widened to double at 15 significant digits, "0,100000001490116", not the text typed.
// A value that cannot be read sets the error label beside the box and leaves the stored price as
// it was; a good one clears the label.
TEST_F(Network, PricesAreStoredAsFloatsAndShownBackAsTheirText)
{
    start_with();
    EXPECT_EQ(child<QLineEdit>(*form, "Edit1")->text(), QStringLiteral("2")) << "card 1's prices at start";
    // RB8 selects card 2 and RB7 card 1; the edits show and change the prices of the selected
    // card.
    child<QRadioButton>(*form, "RB8")->click();
    child<QLineEdit>(*form, "Edit1")->setText(QStringLiteral("0,1"));
    EXPECT_EQ(card_prices(form->data().adapters, 2).price_in_mb, 0.1f);
    child<QRadioButton>(*form, "RB7")->click();
    EXPECT_EQ(child<QLineEdit>(*form, "Edit1")->text(), QStringLiteral("2"));
    child<QRadioButton>(*form, "RB8")->click();
    EXPECT_EQ(child<QLineEdit>(*form, "Edit1")->text(), QStringLiteral("0,100000001490116"));

    child<QLineEdit>(*form, "Edit2")->setText(QString());
    child<QLineEdit>(*form, "Edit2")->setText(QStringLiteral("abc"));
    EXPECT_FALSE(child<QLabel>(*form, "price_error")->text().isEmpty());
    EXPECT_EQ(card_prices(form->data().adapters, 2).price_out_mb, 0.0f) << "keeps its last good value";
    EXPECT_TRUE(fakes.dialogs.messages.empty()) << "told beside the box, not in a box";
    child<QLineEdit>(*form, "Edit2")->setText(QStringLiteral("1,5"));
    EXPECT_TRUE(child<QLabel>(*form, "price_error")->text().isEmpty());
    EXPECT_EQ(card_prices(form->data().adapters, 2).price_out_mb, 1.5f);
}

// At the default refresh the tick itself reads the figures: the refresh's own timer, restarted by
// every tick a little before it comes due, would never fire on a clock that is not at a whole second.
TEST_F(Network, AtTheDefaultRefreshEachTickShowsTheFiguresOfThePageInFront)
{
    // Each pass sets the in counter to 4, then 5, MB, moves the clock a second and ticks. Card 1's
    // label then shows that count at 2.0 a MB, 8.000 and then 10.000.
    MainWindow &f = start_with();
    f.show();
    child<QTabWidget>(f, "PageControl1")->setCurrentWidget(child<QWidget>(f, "suiTabSheet2"));
    for (const int megabytes : {4, 5}) {
        fakes.netifaces.interfaces[0].in_octets = megabytes * 1048576;
        fakes.clock.advance_ms(1000);
        f.monitor().tick();
        EXPECT_EQ(text("in1"), QStringLiteral("МБайт получено/Стоимость: %1.0000/%2.000").arg(megabytes).arg(2 * megabytes));
    }
    EXPECT_TRUE(child<QTimer>(f, "Timer3")->isActive()) << "it still comes if a tick is late";
}

// The refresh timer lists interfaces only while the network page is in front. With the modem page
// in front, its timeout reads nothing. Bringing the page forward reads once, and each later
// timeout reads again.
TEST_F(Network, FiguresNobodySeesAreReadWhenThePageIsShown)
{
    MainWindow &f = start_with();
    f.show();
    auto *refresh = child<QTimer>(f, "Timer3");
    // lists counts the fake's interface listings, so its difference shows whether a read happened.
    const int before = fakes.netifaces.lists;
    QMetaObject::invokeMethod(refresh, "timeout", Qt::DirectConnection);
    EXPECT_EQ(fakes.netifaces.lists, before) << "the modem page is in front";
    EXPECT_EQ(text("IPadd1"), QStringLiteral("IP адрес:"));

    child<QTabWidget>(f, "PageControl1")->setCurrentWidget(child<QWidget>(f, "suiTabSheet2"));
    EXPECT_EQ(fakes.netifaces.lists, before + 1);
    EXPECT_EQ(text("IPadd1"), QStringLiteral("IP адрес: 192.168.1.5 / 255.255.255.0"));
    QMetaObject::invokeMethod(refresh, "timeout", Qt::DirectConnection);
    EXPECT_EQ(fakes.netifaces.lists, before + 2) << "a page in front reads them each time";
}
