// The main window as a screen reader reads it: every control with a name of its own, on every
// page and in each state the right-hand column shows.
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

#include "monitor_fixture.h"
#include "support/accessible_names.h"

namespace {

class Names : public Monitor {
protected:
    // Every picture that tells a state has something to show: the cards and the modem not
    // watched, and the first provider out of money.
    void extra(datastore::DataSet &data) override
    {
        data.settings.net_watch_off = 1;
        data.settings.modem_watch_off = 1;
        datastore::provider_numbers(data.providers, 1).balance = 0;
    }

    bool shown(const char *name) { return child<QWidget>(*form, name)->isVisible(); }

    // Each page brought to the front in turn; what fails, under its page's caption.
    QStringList walk_pages()
    {
        auto *pages = child<QTabWidget>(*form, "PageControl1");
        QStringList faults;
        for (int i = 0; i < pages->count(); ++i) {
            pages->setCurrentIndex(i);
            QApplication::processEvents();
            for (const QString &fault : unnamed_controls(*form))
                faults << pages->tabText(i) + QStringLiteral(": ") + fault;
        }
        pages->setCurrentIndex(0);
        QApplication::processEvents();
        return faults;
    }
};

TEST_F(Names, EveryControlOnEveryPageHasANameOfItsOwn)
{
    form->show();
    QApplication::processEvents();
    ASSERT_NE(QAccessible::queryAccessibleInterface(form.get()), nullptr)
        << "the tree is read without a screen reader listening";
    ASSERT_TRUE(shown("Image14") && shown("Image5") && shown("Image9"));
    child<QTabWidget>(*form, "PageControl1")->setCurrentWidget(child<QWidget>(*form, "suiTabSheet2"));
    QApplication::processEvents();
    ASSERT_TRUE(shown("Image4") && shown("Image7"));
    EXPECT_EQ(walk_pages(), QStringList{}) << "no session, nothing watched";

    child<QTabWidget>(*form, "PageControl1")->setCurrentWidget(child<QWidget>(*form, "suiTabSheet6"));
    child<QCheckBox>(*form, "suiCheckBox7")->click();
    ASSERT_FALSE(shown("Image5")) << "the modem watched again";

    connect_line();
    tick();
    ASSERT_TRUE(shown("Image13") && shown("Button21"));
    EXPECT_EQ(walk_pages(), QStringList{}) << "in a session";

    child<QTabWidget>(*form, "PageControl1")->setCurrentWidget(child<QWidget>(*form, "suiTabSheet6"));
    child<QPushButton>(*form, "suiButton10")->click();
    child<QCheckBox>(*form, "dialup1")->click();
    QApplication::processEvents();
    ASSERT_TRUE(shown("Image6") && shown("Image12") && shown("suiButton12"));
    EXPECT_EQ(walk_pages(), QStringList{}) << "the power-off counting down, the window locked";
}

} // namespace
