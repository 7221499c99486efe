// The provider calibration, the phonebook buttons, the tariff window and the two watching options
// on the real window.
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include "monitor_fixture.h"

using namespace datastore;
using platform::Answer;

// Calibrating with three phonebook entries puts C in slot 3 and empties the old slot 7 name. The
// settings file is written at once, with the provider count and the unsaved close_to_tray value.
// The provider file on disk stays as it was.
TEST_F(FormTest, CalibrationGivesTheListedEntriesTheirSlots)
{
    fakes.dialup.entries = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
    MainWindow &f = start();
    f.on_first_shown();
    provider_texts(f.data().providers, 7).name.assign(QStringLiteral("old"));
    f.settings().close_to_tray = 1;
    fakes.dialogs.answers = {Answer::Yes};
    // suiButton1 starts the calibration; the Yes answer goes to its confirmation question.
    child<QPushButton>(f, "suiButton1")->click();

    // Two boxes appear: the Yes/No question and the closing note.
    ASSERT_EQ(fakes.dialogs.messages.size(), 2u);
    EXPECT_EQ(fakes.dialogs.messages[0].text, QStringLiteral("Осторожно! Все настройки провайдеров будут сбиты! Продолжить?"));
    EXPECT_EQ(fakes.dialogs.messages[0].buttons, platform::MessageButtons::YesNo);
    EXPECT_EQ(fakes.dialogs.messages[1].text,
              QStringLiteral("Калибровка закончена. Настройте параметры для каждого провайдера"));
    EXPECT_EQ(f.settings().provider_count, 3);
    EXPECT_EQ(provider_texts(f.data().providers, 3).name.text(), QStringLiteral("C"));
    EXPECT_TRUE(provider_texts(f.data().providers, 7).name.empty());

    SettingsRecord written{};
    load_record(written, folder());
    EXPECT_EQ(written.provider_count, 3);
    EXPECT_EQ(written.close_to_tray, 1);
    ProviderRecord providers{};
    load_record(providers, folder());
    EXPECT_TRUE(provider_texts(providers, 1).name.empty()) << "the provider file waits for its next save";
}

TEST_F(FormTest, CalibrationRefusesANameASlotCannotHoldExactly)
{
    // Each name is unfit for a slot: 51 characters is one more than the 50 a slot keeps, and the
    // antenna sign and Ł are not in Windows-1251.
    for (const QString &unfit : {QStringLiteral("Мобильный 📶"), QString(51, u'x'), QStringLiteral("Łódź")}) {
        fakes.dialup.entries = {QStringLiteral("A"), unfit};
        MainWindow &f = start();
        f.on_first_shown();
        provider_texts(f.data().providers, 1).name.assign(QStringLiteral("old"));
        fakes.dialogs.messages.clear();
        fakes.dialogs.answers = {Answer::Yes};
        child<QPushButton>(f, "suiButton1")->click();

        // The second box is an error that names the refused entry, and slot 1 keeps its old name.
        ASSERT_EQ(fakes.dialogs.messages.size(), 2u);
        EXPECT_TRUE(fakes.dialogs.messages[1].text.contains(unfit)) << fakes.dialogs.messages[1].text.toStdString();
        EXPECT_EQ(fakes.dialogs.messages[1].icon, platform::MessageIcon::Error);
        EXPECT_EQ(provider_texts(f.data().providers, 1).name.text(), QStringLiteral("old")) << "nothing calibrated";
        // The window is destroyed so that the next name starts with a fresh one from start().
        form.reset();
    }
}

// Declining shows only the question and leaves the count and slot names as they were. The settings
// file is still written, with the unsaved close_to_tray.
TEST_F(FormTest, DecliningTheCalibrationStillWritesTheSettings)
{
    fakes.dialup.entries = {QStringLiteral("A")};
    MainWindow &f = start();
    f.on_first_shown();
    f.settings().close_to_tray = 1;
    provider_texts(f.data().providers, 4).name.assign(QStringLiteral("kept"));
    fakes.dialogs.answers = {Answer::No};
    f.monitor().run_provider_calibration();

    EXPECT_EQ(fakes.dialogs.messages.size(), 1u);
    EXPECT_EQ(f.settings().provider_count, 0);
    EXPECT_EQ(provider_texts(f.data().providers, 4).name.text(), QStringLiteral("kept"));
    SettingsRecord written{};
    load_record(written, folder());
    EXPECT_EQ(written.close_to_tray, 1);
}

struct RenameCase {
    const char *what;
    // The text typed into the rename box; nullopt cancels the box.
    std::optional<QString> typed;
    // An error the fake dialup returns for the rename; nullopt lets it succeed.
    std::optional<QString> platform_refuses;
    const char *stored_after; // name of slot 2 afterwards
    // Whether the platform must have been asked to rename the entry.
    bool renamed;
    const char *message; // start of the message shown, or nullptr for none
};

class Rename : public Monitor, public ::testing::WithParamInterface<RenameCase> {};

// With slot 2, "Работа", current, the rename box opens once: its prompt quotes that name, its
// title is fixed and its default is empty. The slot's stored name, the platform rename and the
// reread list change only for an accepted name. Each refusal shows the message its case names, or
// none.
TEST_P(Rename, OnlyAnAcceptedNameChangesTheSlot)
{
    const RenameCase &c = GetParam();
    form->session().current_provider = 2;
    form->on_first_shown();
    fakes.dialogs.messages.clear();
    if (c.platform_refuses)
        fakes.dialup.rename_error = c.platform_refuses;
    fakes.dialogs.inputs = {c.typed};
    child<QPushButton>(*form, "suiButton11")->click();

    ASSERT_EQ(fakes.dialogs.input_boxes.size(), 1u);
    EXPECT_EQ(fakes.dialogs.input_boxes[0],
              (std::array<QString, 3>{QStringLiteral("Переименование Работа в:"), QStringLiteral("New Connection Name"),
                                      QString()}));
    EXPECT_EQ(provider_texts(form->data().providers, 2).name.text(), QString::fromUtf8(c.stored_after));
    EXPECT_EQ(fakes.dialup.renames.size(), c.renamed ? 1u : 0u);
    if (c.renamed) {
        EXPECT_EQ(fakes.dialup.renames[0], std::make_pair(QStringLiteral("Работа"), *c.typed));
        EXPECT_EQ(child<QListWidget>(*form, "lstEntries")->item(1)->text(), *c.typed) << "the list is read again";
    }
    if (c.message == nullptr) {
        EXPECT_TRUE(fakes.dialogs.messages.empty());
    } else {
        ASSERT_EQ(fakes.dialogs.messages.size(), 1u);
        EXPECT_TRUE(fakes.dialogs.messages[0].text.startsWith(QString::fromUtf8(c.message)));
    }
}

// Names the check turns down, or that match another entry, are refused silently. Names a slot
// cannot hold, and refusals by the system, get a message; the system's refusal carries the
// system's own error text.
INSTANTIATE_TEST_SUITE_P(
    Phonebook, Rename,
    ::testing::Values(
        RenameCase{"accepted", QStringLiteral("Офис"), std::nullopt, "Офис", true, nullptr},
        RenameCase{"cancelled", std::nullopt, std::nullopt, "Работа", false, nullptr},
        RenameCase{"refused by the name check", QStringLiteral("a/b"), std::nullopt, "Работа", false, nullptr},
        RenameCase{"another entry's name", QStringLiteral("Дом"), std::nullopt, "Работа", false, nullptr},
        RenameCase{"too long for a slot", QString(51, u'x'), std::nullopt, "Работа", false, "Имя подключения"},
        RenameCase{"outside Windows-1251", QStringLiteral("Wi‑Fi ☎"), std::nullopt, "Работа", false,
                   "Имя подключения"},
        RenameCase{"refused by the system", QStringLiteral("Офис"), QStringLiteral("Permission denied"), "Работа",
                   false, "Не удалось переименовать подключение: Permission denied"}),
    [](const auto &info) {
        // Test names may hold only letters, digits and underscores, so every other character
        // becomes an underscore: "too long for a slot" becomes "too_long_for_a_slot".
        std::string name = info.param.what;
        std::replace_if(name.begin(), name.end(), [](char ch) { return !std::isalnum(static_cast<unsigned char>(ch)); }, '_');
        return name;
    });

// slot_map gives the slot of each list row: row 0 shows slot 2 and row 1 shows slot 1. Choosing
// row 1 therefore makes slot 1 current, and the rename goes to slot 1's "Работа".
TEST_F(Monitor, RenameActsOnTheEntryOfTheShownSlot)
{
    // After a rebuild the slots need not follow the list in order.
    provider_texts(form->data().providers, 1).name.assign(QStringLiteral("Работа"));
    provider_texts(form->data().providers, 2).name.assign(QStringLiteral("Дом"));
    form->data().providers.slot_map[0] = 2;
    form->data().providers.slot_map[1] = 1;
    form->on_first_shown();
    child<QListWidget>(*form, "lstEntries")->setCurrentRow(1);
    ASSERT_EQ(form->session().current_provider, 1);
    fakes.dialogs.inputs = {QStringLiteral("Офис")};
    child<QPushButton>(*form, "suiButton11")->click();
    ASSERT_EQ(fakes.dialup.renames.size(), 1u);
    EXPECT_EQ(fakes.dialup.renames[0], std::make_pair(QStringLiteral("Работа"), QStringLiteral("Офис")));
    EXPECT_EQ(provider_texts(form->data().providers, 1).name.text(), QStringLiteral("Офис"));
}

TEST_F(Monitor, EditAndCreateOpenThePlatformsDialogsOrSayTheyCannot)
{
    form->on_first_shown();
    child<QListWidget>(*form, "lstEntries")->setCurrentRow(-1);
    // With no row chosen, Edit opens the first entry, and with row 1 it opens the second; Create
    // is counted separately.
    child<QPushButton>(*form, "suiButton4")->click();
    EXPECT_EQ(fakes.dialup.edited, std::vector<QString>{QStringLiteral("Дом")}) << "the first entry when none is chosen";
    child<QListWidget>(*form, "lstEntries")->setCurrentRow(1);
    child<QPushButton>(*form, "suiButton4")->click();
    child<QPushButton>(*form, "suiButton6")->click();
    EXPECT_EQ(fakes.dialup.edited.back(), QStringLiteral("Работа"));
    EXPECT_EQ(fakes.dialup.created, 1);
    EXPECT_TRUE(fakes.dialogs.messages.empty());

    // The layer tells why once a run: one box, the one that says why, at each failure with a cause.
    fakes.dialup.dialogs_work = false;
    fakes.dialup.phonebook_notice = QStringLiteral("install pppconfig");
    child<QPushButton>(*form, "suiButton4")->click();
    child<QPushButton>(*form, "suiButton6")->click();
    ASSERT_EQ(fakes.dialogs.messages.size(), 2u);
    EXPECT_EQ(fakes.dialogs.messages[0].text, QStringLiteral("install pppconfig"));
    EXPECT_EQ(fakes.dialogs.messages[1].text, QStringLiteral("install pppconfig"));

    // Once a dialog opened that cause is gone; a failure with none known gets the general box.
    fakes.dialup.dialogs_work = true;
    // A successful Create first clears the stored cause, so the failure that follows gets the
    // general box.
    child<QPushButton>(*form, "suiButton6")->click();
    fakes.dialup.dialogs_work = false;
    child<QPushButton>(*form, "suiButton6")->click();
    ASSERT_EQ(fakes.dialogs.messages.size(), 3u);
    EXPECT_EQ(fakes.dialogs.messages[2].text, QStringLiteral("Ошибка вызова функции!"));
}

// During the library's call, the unsaved settings and card readings are already on disk, since the
// callback reads them from the folder. Afterwards the balance the window saved, 55, is read back
// into slot 2 and shown on Label8, and the library is unloaded. The library's window was opened
// once, for slot 2.
TEST_F(Monitor, TheTariffWindowSeesEveryUnsavedChangeAndItsEditsAreReadBack)
{
    form->session().current_provider = 2;
    form->settings().close_to_tray = 1;             // unsaved settings
    set_reading_count(form->data().adapters, 1, 3); // unsaved card readings
    std::vector<std::string> order;
    // during_call runs inside the library's call, while its window is open.
    fakes.tariff_library.during_call = [&] {
        order.push_back("window");
        const auto d = on_disk();
        EXPECT_EQ(d->settings.close_to_tray, 1);
        EXPECT_EQ(reading_count(d->adapters, 1), 3);
        // What the tariff window saves.
        provider_numbers(d->providers, 2).balance = 55;
        EXPECT_FALSE(save_record(d->providers, folder()).has_value());
    };
    child<QPushButton>(*form, "suiButton22")->click();

    EXPECT_EQ(fakes.tariff_library.tarif_forms, std::vector<std::uint8_t>{2});
    EXPECT_EQ(order.size(), 1u);
    EXPECT_FALSE(fakes.tariff_library.loaded());
    EXPECT_EQ(provider_numbers(form->data().providers, 2).balance, 55.0f);
    EXPECT_TRUE(text("Label8").startsWith(QStringLiteral("55.000 "))) << "the panel shows what was read back";
}

// While the window is open, a tick sees the line gone and ends the session, yet the library stays
// loaded; it is released only after the call returns.
TEST_F(Monitor, ASessionEndingWhileTheTariffWindowIsOpenLeavesTheLibraryLoaded)
{
    connect_line();
    tick();
    ASSERT_TRUE(form->session().online);
    fakes.tariff_library.during_call = [&] {
        fakes.dialup.connections.clear();
        minutes(1);
        tick();
        EXPECT_FALSE(form->session().online);
        EXPECT_TRUE(fakes.tariff_library.loaded()) << "its window is still open";
    };
    form->monitor().open_tariff_window();
    EXPECT_FALSE(fakes.tariff_library.loaded());
}

// A new phonebook entry during a session rebuilds the slots and sends one name list to the
// library. The session keeps the library loaded and keeps its tariff, so after 30 minutes the
// tariff label still shows it.
TEST_F(Monitor, ARebuildOfTheSlotsDuringASessionKeepsItsPricing)
{
    connect_line();
    tick();
    fakes.dialup.entries.push_back(QStringLiteral("Третий"));
    form->monitor().check_phonebook();
    ASSERT_EQ(fakes.tariff_library.name_lists.size(), 1u);
    EXPECT_TRUE(fakes.tariff_library.loaded()) << "the session still holds the library";
    minutes(30);
    tick();
    EXPECT_EQ(text("Label18"), QStringLiteral("Текущий тариф - 30.000"));
}

// suiCheckBox7 toggles modem watching, with its status pane and Image5. suiCheckBox8 toggles
// provider watching by stopping and restarting Timer2. Button21 hangs up the connection the
// fixture opened.
TEST_F(Monitor, WatchingOptionsAndHangUp)
{
    child<QCheckBox>(*form, "suiCheckBox7")->click();
    EXPECT_EQ(form->settings().modem_watch_off, 1);
    EXPECT_EQ(form->status_text(1), QStringLiteral("Слежение за модемом отключено"));
    EXPECT_FALSE(child<QLabel>(*form, "Image5")->isHidden());
    child<QCheckBox>(*form, "suiCheckBox7")->click();
    EXPECT_EQ(form->settings().modem_watch_off, 0);
    EXPECT_EQ(form->status_text(1), QStringLiteral("Слежение за модемом включено"));
    EXPECT_TRUE(child<QLabel>(*form, "Image5")->isHidden());

    ASSERT_TRUE(child<QTimer>(*form, "Timer2")->isActive());
    child<QCheckBox>(*form, "suiCheckBox8")->click();
    EXPECT_EQ(form->settings().provider_watch_off, 1);
    EXPECT_FALSE(child<QTimer>(*form, "Timer2")->isActive());
    child<QCheckBox>(*form, "suiCheckBox8")->click();
    EXPECT_TRUE(child<QTimer>(*form, "Timer2")->isActive());

    connect_line();
    tick();
    child<QPushButton>(*form, "Button21")->click();
    EXPECT_EQ(fakes.dialup.hang_ups, std::vector<platform::ConnectionHandle>{kHandle});
}
