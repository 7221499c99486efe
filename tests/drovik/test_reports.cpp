// The "Отчеты" button: the real Report.so over the files the program has just written, and a
// library that cannot be loaded.
#include <filesystem>

#include <QApplication>
#include <QDialog>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "form_fixture.h"
#include "platform/linux/linux_report_library.h"

using namespace datastore;

TEST_F(FormTest, TheReportWindowShowsThePhonebookAndTheCardsOfThisRun)
{
    const auto old_dir = std::filesystem::current_path();
    // The working directory is the fixture folder only while the report window runs. It is put
    // back as soon as click() returns.
    std::filesystem::current_path(folder());
    platform::LinuxReportLibrary report(QStringLiteral(VELMORA_BIN_DIR));
    MainWindow f(fakes.services({.report_library = &report}), folder());
    // With Timer1 stopped, no tick runs while the modal report window is open.
    child<QTimer>(f, "Timer1")->stop();
    fakes.dialup.entries = {QStringLiteral("Дом"), QStringLiteral("МТС")};
    card_description(f.data().adapters, 1).assign(QStringLiteral("Intel I211 (eth0)"));

    QStringList names;
    QString card;
    // The report window is modal, so click() blocks in its own event loop. This callback keeps
    // rescheduling itself every 20 ms until the active modal widget is the report dialog with that
    // title. It then reads the list and the radio caption and closes the window, which lets
    // click() return.
    std::function<void()> look = [&] {
        auto *window = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (window == nullptr || window->windowTitle() != QStringLiteral("Статистика, отчеты")) {
            QTimer::singleShot(20, look);
            return;
        }
        auto *list = window->findChild<QListWidget *>(QStringLiteral("Prov_spis"));
        for (int i = 0; i < list->count(); ++i)
            names << list->item(i)->text();
        card = window->findChild<QRadioButton *>(QStringLiteral("Radio1"))->text();
        window->close();
    };
    // Scheduled before the click, so that it first fires inside the modal loop.
    QTimer::singleShot(0, look);
    child<QPushButton>(f, "suiButton8")->click();
    std::filesystem::current_path(old_dir);
    EXPECT_EQ(names, (QStringList{QStringLiteral("Дом"), QStringLiteral("МТС")}));
    // The card caption comes from the description set in this run, so the program wrote its files
    // before the library read them.
    EXPECT_EQ(card, QStringLiteral("Intel I211 (eth0)")) << "the reading of this run was written first";
    EXPECT_TRUE(fakes.dialogs.messages.empty());
    // The library is no longer loaded once its window has closed.
    EXPECT_FALSE(report.loaded());
}

TEST_F(FormTest, AReportLibraryThatCannotBeLoadedIsToldOncePerRun)
{
    MainWindow &f = start();
    fakes.report_library.loadable = false;
    f.open_reports();
    // A second failing open adds no second message.
    f.open_reports();
    ASSERT_EQ(fakes.dialogs.messages.size(), 1u);
    EXPECT_TRUE(fakes.dialogs.messages[0].text.startsWith(QStringLiteral("Ошибка библиотеки отчетов: ")));

    fakes.report_library.loadable = true;
    fakes.dialup.entries = {QStringLiteral("Дом")};
    f.open_reports();
    ASSERT_EQ(fakes.report_library.calls.size(), 1u);
    // The name is compared as raw bytes, so the check covers the encoding the library receives.
    // The slot without a phonebook entry goes as "-".
    EXPECT_EQ(fakes.report_library.calls[0].names[0], QByteArray("\xC4\xEE\xEC"));
    EXPECT_EQ(fakes.report_library.calls[0].names[1], QByteArray("-"));
}
