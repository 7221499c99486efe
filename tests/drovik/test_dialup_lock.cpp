// The dial-up lock on the real window: what it switches, its password, and a restart.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include "datastore/scramble.h"
#include "form_fixture.h"

using namespace datastore;
using platform::MessageButtons;
using platform::MessageIcon;

namespace {

// Fixture whose stored provider record holds the unlock password "secret", with the window started
// and shown before each test.
class Lock : public FormTest {
protected:
    void SetUp() override
    {
        auto providers = std::make_unique<ProviderRecord>();
        // The password is stored already scrambled, in the same form the password test expects
        // after setting one.
        lock_password(*providers).assign_bytes(scramble("secret", "583", ScrambleDirection::Forward));
        store(*providers);
        start().show();
    }
    // Ticking the box locks at once; clicking it again while locked only asks for the password.
    void lock() { child<QCheckBox>(*form, "dialup1")->click(); }
    // The window counts as having a close box when it asks for one, or when it does not customise
    // its frame hints at all, since Qt then draws the default buttons.
    bool has_close_box() const { return form->windowFlags().testFlag(Qt::WindowCloseButtonHint) ||
                                        !form->windowFlags().testFlag(Qt::CustomizeWindowHint); }
    // Every control the lock switches is checked in one call. The last check matters because
    // changing window flags hides a Qt window until it is shown again.
    void expect_locked(bool locked)
    {
        EXPECT_EQ(form->window_locked(), locked);
        EXPECT_EQ(child<QPushButton>(*form, "exitbut")->isEnabled(), !locked);
        EXPECT_EQ(child<QAction>(*form, "N1")->isEnabled(), !locked);
        EXPECT_EQ(child<QPushButton>(*form, "suiButton10")->isEnabled(), !locked);
        EXPECT_EQ(child<QPushButton>(*form, "suiButton12")->isHidden(), !locked);
        EXPECT_EQ(has_close_box(), !locked);
        EXPECT_EQ(fakes.taskbar.entry_shown, !locked);
        EXPECT_TRUE(form->isVisible()) << "new window flags must not leave the window hidden";
    }
};

} // namespace

TEST_F(Lock, LockingSwitchesEveryControlAndOnlyThePasswordLiftsIt)
{
    lock();
    expect_locked(true);
    EXPECT_EQ(form->settings().dialup_lock, 1);
    EXPECT_FALSE(child<QLabel>(*form, "Image12")->isHidden());
    EXPECT_TRUE(fakes.dialogs.messages.empty());

    // Unticking the box alone only asks for the password.
    child<QTabWidget>(*form, "PageControl1")->setCurrentWidget(child<QWidget>(*form, "suiTabSheet1"));
    // Clicking the ticked box on the first page turns to the settings page, where the password
    // line is. The lock stays set.
    child<QCheckBox>(*form, "dialup1")->click();
    EXPECT_FALSE(child<QCheckBox>(*form, "dialup1")->isChecked());
    EXPECT_EQ(child<QTabWidget>(*form, "PageControl1")->currentWidget(), child<QWidget>(*form, "suiTabSheet6"));
    ASSERT_EQ(fakes.dialogs.messages.size(), 1u);
    EXPECT_EQ(fakes.dialogs.messages[0].text, QStringLiteral("Введите пароль для разблокировки"));
    EXPECT_EQ(fakes.dialogs.messages[0].buttons, MessageButtons::Yes);
    EXPECT_EQ(form->settings().dialup_lock, 1);
    expect_locked(true);

    // A wrong password adds an error box and changes nothing.
    child<QLineEdit>(*form, "pass")->setText(QStringLiteral("wrong"));
    child<QPushButton>(*form, "suiButton18")->click();
    EXPECT_EQ(fakes.dialogs.messages.back().text, QStringLiteral("Пароль не верный!"));
    EXPECT_EQ(fakes.dialogs.messages.back().icon, MessageIcon::Error);
    expect_locked(true);

    // The right password lifts the lock, empties the line and leaves the box unticked.
    child<QLineEdit>(*form, "pass")->setText(QStringLiteral("secret"));
    child<QPushButton>(*form, "suiButton18")->click();
    expect_locked(false);
    EXPECT_EQ(form->settings().dialup_lock, 0);
    EXPECT_TRUE(child<QLabel>(*form, "Image12")->isHidden());
    EXPECT_TRUE(child<QLineEdit>(*form, "pass")->text().isEmpty());
    EXPECT_FALSE(child<QCheckBox>(*form, "dialup1")->isChecked());
}

TEST_F(Lock, TheWindowCannotBeClosedWhileLocked)
{
    // With close_to_tray at 0, an accepted close ends the program rather than hiding it. That way,
    // the only thing stopping the first close is the lock.
    form->settings().close_to_tray = 0;
    lock();
    // The same event is sent twice: first it is refused while locked, then it ends the program
    // once unlocked.
    QCloseEvent close;
    QApplication::sendEvent(form.get(), &close);
    EXPECT_FALSE(form->ending());
    EXPECT_TRUE(form->isVisible());

    child<QLineEdit>(*form, "pass")->setText(QStringLiteral("secret"));
    child<QPushButton>(*form, "suiButton18")->click();
    QApplication::sendEvent(form.get(), &close);
    EXPECT_TRUE(form->ending());
}

TEST_F(Lock, AnEntryTheDesktopCannotHideLeavesNoWayOut)
{
    // The taskbar entry stays shown, but the lock holds and a close from the entry is still
    // refused.
    fakes.taskbar.can = false; // a Wayland desktop keeps every window in its list
    form->settings().close_to_tray = 0;
    lock();
    EXPECT_TRUE(form->window_locked());
    EXPECT_TRUE(fakes.taskbar.entry_shown);
    QCloseEvent close; // the entry's "Close"
    QApplication::sendEvent(form.get(), &close);
    EXPECT_FALSE(form->ending());
}

TEST_F(Lock, WithoutANotificationAreaTheTaskbarEntryStays)
{
    // With no notification area, the taskbar entry is the only way back to the window, so locking
    // keeps it.
    fakes.tray.is_available = false;
    lock();
    EXPECT_TRUE(form->window_locked());
    EXPECT_TRUE(fakes.taskbar.entry_shown);
}

TEST_F(FormTest, SettingAndChangingThePassword)
{
    MainWindow &f = start();
    // No password yet: both lines empty set an empty one, after the reminder.
    child<QPushButton>(f, "suiButton19")->click();
    // Two boxes appear, the reminder and then the confirmation, and the stored password is empty.
    ASSERT_EQ(fakes.dialogs.messages.size(), 2u);
    EXPECT_EQ(fakes.dialogs.messages[0].text, QStringLiteral("Введите пароль для разблокировки!"));
    EXPECT_EQ(fakes.dialogs.messages[1].text, QStringLiteral("Пароль для разблокировки установлен"));
    EXPECT_TRUE(lock_password(f.data().providers).empty());

    child<QLineEdit>(f, "fsEdit5")->setText(QStringLiteral("Пароль"));
    child<QPushButton>(f, "suiButton19")->click();
    // A new password is converted to cp1251 and then scrambled with the same key that SetUp uses.
    EXPECT_EQ(lock_password(f.data().providers).bytes(),
              scramble(to_cp1251(QStringLiteral("Пароль")), "583", ScrambleDirection::Forward));
    EXPECT_EQ(child<QLineEdit>(f, "fsEdit5")->text(), QStringLiteral("Пароль")) << "the lines keep their texts";

    // Messages are cleared so that the count below holds only this click's boxes. The current
    // password is typed in lower case, so it does not match, and the stored bytes stay as they
    // were.
    fakes.dialogs.messages.clear();
    child<QLineEdit>(f, "pass")->setText(QStringLiteral("пароль"));
    child<QLineEdit>(f, "fsEdit5")->setText(QStringLiteral("new"));
    child<QPushButton>(f, "suiButton19")->click();
    ASSERT_EQ(fakes.dialogs.messages.size(), 1u);
    EXPECT_EQ(fakes.dialogs.messages[0].text, QStringLiteral("Неправильно введен пароль для разблокировки!"));
    EXPECT_EQ(fakes.dialogs.messages[0].icon, MessageIcon::Error);
    EXPECT_EQ(lock_password(f.data().providers).bytes(),
              scramble(to_cp1251(QStringLiteral("Пароль")), "583", ScrambleDirection::Forward));

    // Whatever is set can be typed back in full.
    EXPECT_EQ(child<QLineEdit>(f, "pass")->maxLength(), 49);
    EXPECT_EQ(child<QLineEdit>(f, "fsEdit5")->maxLength(), 49);
}

// A stored dialup_lock of 1 restores the tick and its picture, but exit, the menu item and the
// taskbar entry stay available.
TEST_F(FormTest, ARestartWithTheLockSetShowsItButLocksNothing)
{
    auto settings = std::make_unique<SettingsRecord>();
    settings->dialup_lock = 1;
    store(*settings);
    MainWindow &f = start();
    EXPECT_TRUE(child<QCheckBox>(f, "dialup1")->isChecked());
    EXPECT_FALSE(child<QLabel>(f, "Image12")->isHidden());
    EXPECT_TRUE(child<QPushButton>(f, "exitbut")->isEnabled());
    EXPECT_TRUE(child<QAction>(f, "N1")->isEnabled());
    EXPECT_FALSE(f.window_locked());
    EXPECT_TRUE(fakes.taskbar.entry_shown);
}
