// No text of the main window is cut on any page, at the default type and at one and a half times
// its size (CTest also runs these at a scale of two).
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

#include "form_fixture.h"
#include "support/cut_texts.h"
#include "support/type_size.h"

TEST(CutTexts, AreFoundInLabelsButtonsGroupsAndHeaders)
{
    QWidget window;
    window.resize(400, 400);
    auto place = [&](QWidget *w, const char *name, QRect where) {
        w->setObjectName(QLatin1String(name));
        w->setGeometry(where);
    };
    place(new QLabel(QStringLiteral("Домашний интернет"), &window), "narrow", {0, 0, 40, 30});
    place(new QLabel(QStringLiteral("Да"), &window), "roomy", {0, 40, 200, 30});
    auto *wrapped = new QLabel(QStringLiteral("Сертификат сервера не подтверждён: имя не совпадает"), &window);
    wrapped->setWordWrap(true);
    place(wrapped, "wrapped", {0, 80, 100, 16});
    place(new QPushButton(QStringLiteral("Отправлено байт"), &window), "button", {0, 110, 30, 30});
    place(new QGroupBox(QStringLiteral("Настройки программы"), &window), "group", {0, 150, 50, 60});
    auto *table = new QTableWidget(1, 1, &window);
    table->setHorizontalHeaderLabels({QStringLiteral("Отправлено байт")});
    table->horizontalHeader()->resizeSection(0, 20);
    place(table, "table", {0, 220, 200, 100});
    table->horizontalHeader()->setObjectName(QStringLiteral("header"));
    window.show();

    EXPECT_EQ(cut_texts(window),
              (QStringList{QStringLiteral("narrow: Домашний интернет"), QStringLiteral("wrapped: ") + wrapped->text(),
                           QStringLiteral("button: Отправлено байт"), QStringLiteral("group: Настройки программы"),
                           QStringLiteral("header: Отправлено байт")}));
}

namespace {

class NoCutText : public FormTest, public ::testing::WithParamInterface<double> {};

TEST_P(NoCutText, OnTheLaidOutPages)
{
    const TypeSize type(GetParam());
    // A card's description has no length limit: it must neither be cut nor widen the window.
    const QString card = QStringLiteral("Intel Corporation I211 Gigabit Network Connection, port 1 of the board (eth0)");
    fakes.netifaces.interfaces = {{card, 0, 0, 0, {}, {}}};
    MainWindow &f = start();
    // Known, so that the refresh keeps its description rather than saying it is missing.
    datastore::card_description(f.data().adapters, 1).assign(card);
    f.show();
    f.monitor().tick(); // the status bar's clock shows the time
    const auto every_page = [&](const char *size) {
        for (const char *name : {"suiTabSheet1", "suiTabSheet2", "suiTabSheet5", "suiTabSheet6", "suiTabSheet3"}) {
            child<QTabWidget>(f, "PageControl1")->setCurrentWidget(child<QWidget>(f, name));
            QApplication::processEvents();
            EXPECT_EQ(cut_texts(f), QStringList{}) << name << " at the " << size << " size";
        }
    };
    every_page("starting");
    // The window goes no smaller than a size at which everything still fits.
    f.resize(f.minimumSize());
    every_page("least");
    const auto *box = child<QGroupBox>(f, "GBox1");
    EXPECT_TRUE(box->title().endsWith(QChar(0x2026))) << box->title().toStdString();
    EXPECT_EQ(box->toolTip(), card);
}

INSTANTIATE_TEST_SUITE_P(Type, NoCutText, ::testing::Values(1.0, 1.5));

} // namespace
