// The Linux services the frame uses, against the real Qt and operating system.
#include <QAbstractButton>
#include <QApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QLocalSocket>
#include <QMenu>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QUuid>
#include <QWidget>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include "datastore/qt_time.h"
#include "platform/linux/linux_clock.h"
#include "platform/linux/linux_dialogs.h"
#include "platform/linux/linux_single_instance.h"
#include "platform/linux/linux_startup.h"
#include "platform/linux/linux_tray.h"
#include "platform/linux/translations.h"

using namespace platform;

namespace {

// A name of one test's own, so that tests and a running program never meet.
QString unique_socket_name()
{
    return QStringLiteral("velmora-test-%1.socket").arg(QUuid::createUuid().toString(QUuid::Id128));
}

// Where a later start finds the instance of that name.
QString socket_path(const QString &name)
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation)).filePath(name);
}

// A first instance that records the activation token each request hands it.
struct TokenRecordingFirst {
    explicit TokenRecordingFirst(const QString &name) : instance(name)
    {
        qunsetenv("XDG_ACTIVATION_TOKEN");
        instance.on_activation_request([this] { tokens << qgetenv("XDG_ACTIVATION_TOKEN"); });
    }
    LinuxSingleInstance instance;
    QList<QByteArray> tokens;
};

} // namespace

TEST(LinuxSingleInstance, ALaterClaimAsksTheFirstToComeForward)
{
    const QString name = unique_socket_name();
    LinuxSingleInstance first(name);
    int requests = 0;
    first.on_activation_request([&] { ++requests; });
    ASSERT_TRUE(first.claim());

    LinuxSingleInstance second(name);
    EXPECT_FALSE(second.claim());
    EXPECT_TRUE(QTest::qWaitFor([&] { return requests == 1; }, 5000));
}

// On Wayland the running program may take the focus only with the token of the start the user
// made; Qt's activation takes it from the environment.
TEST(LinuxSingleInstance, ALaterStartHandsItsActivationTokenToTheFirst)
{
    const QString name = unique_socket_name();
    TokenRecordingFirst first(name);
    const QList<QByteArray> &tokens = first.tokens;
    ASSERT_TRUE(first.instance.claim());

    LinuxSingleInstance second(name);
    second.set_startup({"velmora-2_TIME42", "token-of-the-menu"});
    EXPECT_FALSE(second.claim());
    ASSERT_TRUE(QTest::qWaitFor([&] { return tokens.size() == 1; }, 5000));
    EXPECT_EQ(tokens.front(), QByteArray("token-of-the-menu"));
    qunsetenv("XDG_ACTIVATION_TOKEN");

    // A start from a terminal carries none, and the request of an earlier version is one line.
    LinuxSingleInstance third(name);
    EXPECT_FALSE(third.claim());
    QLocalSocket older;
    older.connectToServer(socket_path(name));
    ASSERT_TRUE(older.waitForConnected(1000));
    older.write("activate\n");
    older.waitForBytesWritten(1000);
    ASSERT_TRUE(QTest::qWaitFor([&] { return tokens.size() == 3; }, 5000));
    EXPECT_EQ(tokens.mid(1), (QList<QByteArray>{{}, {}}));
}

// Coming forward may open a box whose loop runs while the later start has already gone.
TEST(LinuxSingleInstance, AnActivationThatRunsALoopOutlivesTheLaterStart)
{
    const QString name = unique_socket_name();
    LinuxSingleInstance first(name);
    int requests = 0;
    first.on_activation_request([&] {
        QEventLoop box;
        QTimer::singleShot(200, &box, &QEventLoop::quit);
        box.exec();
        ++requests;
    });
    ASSERT_TRUE(first.claim());

    LinuxSingleInstance second(name);
    second.set_startup({"velmora-2_TIME42", "token-of-the-menu"});
    EXPECT_FALSE(second.claim());
    EXPECT_TRUE(QTest::qWaitFor([&] { return requests == 1; }, 5000));
    // A second request would come at once; a second waited for a while proves there is none.
    EXPECT_FALSE(QTest::qWaitFor([&] { return requests > 1; }, 1000));
}

// A line with no end within reason is no id: the window still comes forward, without it.
TEST(LinuxSingleInstance, AnOverlongIdIsNotHandedOn)
{
    const QString name = unique_socket_name();
    TokenRecordingFirst first(name);
    const QList<QByteArray> &tokens = first.tokens;
    ASSERT_TRUE(first.instance.claim());

    const QByteArray huge(200 * 1024, 'x');
    for (const QByteArray &id : {huge, huge.left(2000)}) {
        QLocalSocket peer;
        peer.connectToServer(socket_path(name));
        ASSERT_TRUE(peer.waitForConnected(1000));
        peer.write("activation-token " + id + "\nactivate\n");
        peer.waitForBytesWritten(1000);
        const qsizetype before = tokens.size();
        EXPECT_TRUE(QTest::qWaitFor([&] { return tokens.size() > before; }, 5000)) << id.size();
        EXPECT_FALSE(QTest::qWaitFor([&] { return tokens.size() > before + 1; }, 1000)) << id.size();
        EXPECT_EQ(tokens, QList<QByteArray>(before + 1, QByteArray())) << id.size();
        qunsetenv("XDG_ACTIVATION_TOKEN");
    }
}

namespace {

// A private X server for one test; Xvfb picks a free display and names it.
class XServer {
public:
    XServer()
    {
        server_.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"),
                                               QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        if (server_.waitForStarted(5000) && server_.waitForReadyRead(10000))
            display_ = ':' + server_.readLine().trimmed();
    }
    ~XServer()
    {
        server_.terminate();
        server_.waitForFinished(5000);
    }
    const QByteArray &display() const { return display_; }

private:
    QProcess server_;
    QByteArray display_;
};

struct XConnection {
    explicit XConnection(const QByteArray &display) : c(xcb_connect(display.constData(), nullptr)) {}
    ~XConnection() { xcb_disconnect(c); }
    xcb_window_t root() const { return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root; }
    xcb_connection_t *c;
};

// What a launcher's listener on the root window puts together from the pieces of a message.
QByteArray next_startup_message(xcb_connection_t *c)
{
    QByteArray message;
    const QDeadlineTimer deadline(5000);
    while (!deadline.hasExpired()) {
        std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> event(xcb_poll_for_event(c), &std::free);
        if (!event) {
            QThread::msleep(10);
            continue;
        }
        if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
            continue;
        const auto *piece = reinterpret_cast<const xcb_client_message_event_t *>(event.get());
        const char *data = reinterpret_cast<const char *>(piece->data.data8);
        const qsizetype length = qsizetype(::strnlen(data, 20));
        message.append(data, length);
        if (length < 20)
            return message;
    }
    return "(nothing within 5 s)";
}

} // namespace

// Where the program ends a start's busy cursor and names the start on its window, as a desktop's
// launcher and window manager read them.
TEST(StartupNotification, TheEndReachesTheRootWindowAndTheIdTheWindow)
{
    if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty())
        GTEST_SKIP() << "needs Xvfb (apt install xvfb)";
    XServer server;
    ASSERT_FALSE(server.display().isEmpty()) << "Xvfb did not start";
    XConnection launcher(server.display()), program(server.display());
    const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(launcher.c, launcher.root(), XCB_CW_EVENT_MASK, &mask);
    std::free(xcb_get_input_focus_reply(launcher.c, xcb_get_input_focus(launcher.c), nullptr)); // in force

    // Longer than one piece, and with what the message must quote.
    const QByteArray id = R"(menu/velmora "xp" \1-0_TIME42)";
    x11::send_startup_message(program.c, x11::remove_message(id));
    EXPECT_EQ(next_startup_message(launcher.c).toStdString(), R"(remove: ID="menu/velmora \"xp\" \\1-0_TIME42")");
    x11::send_startup_message(program.c, x11::remove_message("plain_TIME7"));
    EXPECT_EQ(next_startup_message(launcher.c).toStdString(), "remove: ID=plain_TIME7");

    const xcb_window_t window = xcb_generate_id(program.c);
    xcb_create_window(program.c, XCB_COPY_FROM_PARENT, window, program.root(), 0, 0, 10, 10, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
    x11::set_startup_id(program.c, window, id);
    const auto intern = [&](const char *name) {
        std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
            xcb_intern_atom_reply(launcher.c, xcb_intern_atom(launcher.c, 0, std::uint16_t(std::strlen(name)), name), nullptr),
            &std::free);
        return reply->atom;
    };
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> property(
        xcb_get_property_reply(launcher.c,
                               xcb_get_property(launcher.c, 0, window, intern("_NET_STARTUP_ID"), intern("UTF8_STRING"), 0, 256),
                               nullptr),
        &std::free);
    ASSERT_TRUE(property);
    EXPECT_EQ(QByteArray(static_cast<const char *>(xcb_get_property_value(property.get())),
                         xcb_get_property_value_length(property.get())),
              id);
}

// The program's socket goes with it, from where it was made, even when the runtime folder its
// environment names has changed since.
TEST(LinuxSingleInstance, TheSocketGoesWithTheProgramFromWhereItWasMade)
{
    const QString name = unique_socket_name();
    const QString path = socket_path(name);
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    QTemporaryDir elsewhere;
    {
        LinuxSingleInstance first(name);
        ASSERT_TRUE(first.claim());
        ASSERT_TRUE(QFile::exists(path));
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(elsewhere.path()));
    }
    if (runtime.isNull())
        qunsetenv("XDG_RUNTIME_DIR");
    else
        qputenv("XDG_RUNTIME_DIR", runtime);
    EXPECT_FALSE(QFile::exists(path));
}

TEST(LinuxSingleInstance, ASocketLeftByACrashedProgramIsTakenOver)
{
    const QString name = unique_socket_name();
    // A bound socket nobody listens on, as a killed program leaves it behind.
    const QByteArray path =
        QFile::encodeName(socket_path(name));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.constData(), sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    ::close(fd);
    ASSERT_TRUE(QFile::exists(QFile::decodeName(path)));

    LinuxSingleInstance next(name);
    EXPECT_TRUE(next.claim());
}

TEST(LinuxDialogs, ABoxEndedFromOutsideGivesNoAnswer)
{
    LinuxDialogs dialogs;
    std::optional<Answer> answer;
    // As in the program: the box opens from the application's loop, and ending the program
    // ends both loops (exec() then also clears the quit it leaves behind for later tests).
    QTimer::singleShot(0, [&] {
        QTimer::singleShot(200, [] {
            EXPECT_NE(QApplication::activeModalWidget(), nullptr) << "the box should be open";
            QCoreApplication::exit(0); // what ending the program does
        });
        answer = dialogs.message(QStringLiteral("Продолжить?"), MessageIcon::Confirmation, MessageButtons::YesNo);
    });
    QCoreApplication::exec();
    EXPECT_EQ(answer, Answer::None);
}

TEST(LinuxDialogs, ClickedButtonsGiveTheirAnswer)
{
    LinuxDialogs dialogs;
    QTimer::singleShot(200, [] {
        QWidget *box = QApplication::activeModalWidget();
        ASSERT_NE(box, nullptr);
        for (auto *button : box->findChildren<QAbstractButton *>()) {
            if (button->text() == QStringLiteral("Нет"))
                button->click();
        }
    });
    EXPECT_EQ(dialogs.message(QStringLiteral("Продолжить?"), MessageIcon::Confirmation, MessageButtons::YesNo),
              Answer::No);
}

TEST(LinuxDialogs, NoBoxOnceTheProgramIsEnding)
{
    LinuxDialogs dialogs;
    dialogs.stop_asking();
    testing::internal::CaptureStderr();
    EXPECT_EQ(dialogs.message(QStringLiteral("Ошибка записи"), MessageIcon::Error, MessageButtons::Ok), Answer::None);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Ошибка записи\n");
}

TEST(Translations, TheLanguageIsRussianUnderTheCLocaleOrWhereRussianComesFirst)
{
    const struct {
        const char *locale; // LC_ALL, else LC_MESSAGES, else LANG
        QStringList ui_languages;
        Language expected;
    } cases[] = {
        {"", {QStringLiteral("en-US")}, Language::Russian},
        {"C", {QStringLiteral("en-US")}, Language::Russian},
        {"C.UTF-8", {QStringLiteral("en")}, Language::Russian},
        {"POSIX", {QStringLiteral("de")}, Language::Russian}, // the C library ignores LANGUAGE there
        {"ru_RU.UTF-8", {QStringLiteral("ru-RU"), QStringLiteral("ru")}, Language::Russian},
        {"en_US.UTF-8", {QStringLiteral("ru"), QStringLiteral("en")}, Language::Russian}, // LANGUAGE=ru:en
        {"en_US.UTF-8", {QStringLiteral("en-US"), QStringLiteral("en")}, Language::English},
        {"de_DE.UTF-8", {QStringLiteral("de-DE"), QStringLiteral("de")}, Language::English},
        {"ru_RU.UTF-8", {QStringLiteral("en-GB"), QStringLiteral("ru")}, Language::English}, // LANGUAGE=en_GB:ru
        {"uk_UA.UTF-8", {QStringLiteral("uk-UA"), QStringLiteral("ru")}, Language::English},
        {"rue_UA.UTF-8", {QStringLiteral("rue-UA")}, Language::English},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " " + c.ui_languages.join(u':').toStdString());
        EXPECT_EQ(interface_language(QString::fromLatin1(c.locale), c.ui_languages), c.expected);
    }

    QProcessEnvironment environment;
    EXPECT_EQ(messages_locale(environment), QString());
    environment.insert(QStringLiteral("LANG"), QStringLiteral("de_DE.UTF-8"));
    EXPECT_EQ(messages_locale(environment), QStringLiteral("de_DE.UTF-8"));
    environment.insert(QStringLiteral("LC_MESSAGES"), QStringLiteral("en_GB.UTF-8"));
    EXPECT_EQ(messages_locale(environment), QStringLiteral("en_GB.UTF-8"));
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    EXPECT_EQ(messages_locale(environment), QStringLiteral("C"));
}

// English comes from a catalogue beside the program, with Qt's own texts as Qt writes them; where
// the catalogue is missing or holds nothing, the program stays Russian throughout.
TEST(Translations, EnglishNeedsTheProgramsCatalogue)
{
    const QStringList folders = translation_folders(QStringLiteral(VELMORA_BIN_DIR));
    EXPECT_TRUE(QFile::exists(folders.front() + QStringLiteral("/velmora_en.qm"))) << "the build puts it there";
    EXPECT_EQ(folders.back(), QDir::cleanPath(QStringLiteral(VELMORA_BIN_DIR "/../../share/velmora-xp/translations")));

    QTemporaryDir one;
    QFile ts(one.filePath(QStringLiteral("velmora_en.ts")));
    ASSERT_TRUE(ts.open(QIODevice::WriteOnly));
    ts.write(R"(<?xml version="1.0" encoding="utf-8"?><!DOCTYPE TS><TS version="2.1" language="en" sourcelanguage="ru">
<context><name>Probe</name><message><source>Да</source><translation>Yes</translation></message></context></TS>)");
    ts.close();
    ASSERT_EQ(QProcess::execute(QLibraryInfo::path(QLibraryInfo::BinariesPath) + QStringLiteral("/lrelease"),
                                {QStringLiteral("-silent"), ts.fileName()}),
              0);
    const auto first_menu_item = [] {
        QLineEdit field;
        std::unique_ptr<QMenu> menu(field.createStandardContextMenu());
        return menu->actions().front()->text().section(u'\t', 0, 0);
    };
    {
        QTemporaryDir none;
        Translations translations(Language::English, {none.path(), one.path()});
        EXPECT_EQ(translations.language(), Language::English);
        EXPECT_EQ(QCoreApplication::translate("Probe", "Да"), QStringLiteral("Yes"));
        EXPECT_EQ(first_menu_item(), QStringLiteral("&Undo"));
    }
    {
        QTemporaryDir none;
        Translations translations(Language::English, {none.path()});
        EXPECT_EQ(translations.language(), Language::Russian);
        EXPECT_EQ(first_menu_item(), QStringLiteral("&Отменить действие"));
    }
}

// Qt's own dialogs and menus, which the program does not caption itself, speak its language.
TEST(Translations, TheFileDialogAndAFieldsMenuAreInRussian)
{
    Translations translations(Language::Russian);
    ASSERT_TRUE(translations.loaded()) << "Qt's Russian texts come with qt6-translations-l10n";

    // The dialog of "Сохранённые отчеты", looked at without its own event loop.
    QFileDialog dialog(nullptr, QStringLiteral("Сохранённые отчеты"), QString(), QStringLiteral("HTML (*.html)"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    QStringList labels, buttons;
    for (auto *label : dialog.findChildren<QLabel *>())
        labels << label->text();
    for (auto *button : dialog.findChildren<QAbstractButton *>())
        buttons << button->text();
    // "Look in:", "File name:", "Files of type:", "Open" and "Cancel" in English.
    for (const auto *label : {u"Перейти к:", u"&Имя файла:", u"Типы файлов:"})
        EXPECT_TRUE(labels.contains(QString::fromUtf16(label))) << labels.join(u'|').toStdString();
    for (const auto *button : {u"&Открыть", u"Отмена"})
        EXPECT_TRUE(buttons.contains(QString::fromUtf16(button))) << buttons.join(u'|').toStdString();

    QLineEdit field;
    field.setText(QStringLiteral("текст"));
    std::unique_ptr<QMenu> menu(field.createStandardContextMenu());
    QStringList items;
    for (QAction *action : menu->actions())
        items << action->text().section(u'\t', 0, 0);
    EXPECT_TRUE(items.contains(QStringLiteral("&Копировать"))) << items.join(u'|').toStdString();
    EXPECT_TRUE(items.contains(QStringLiteral("Выделить всё"))) << items.join(u'|').toStdString();
}

// Without the object the texts are Qt's own again, so one test does not change another's.
TEST(Translations, EndWithTheirObject)
{
    { Translations translations(Language::Russian); }
    QLineEdit field;
    std::unique_ptr<QMenu> menu(field.createStandardContextMenu());
    EXPECT_EQ(menu->actions().front()->text().section(u'\t', 0, 0), QStringLiteral("&Undo"));
}

TEST(LinuxClock, NowIsLocalTimeWithMilliseconds)
{
    LinuxClock clock;
    // Between two readings of Qt's local clock, to the millisecond, also across a midnight.
    const datastore::TDateTime before = datastore::to_tdatetime(QDateTime::currentDateTime());
    const datastore::TDateTime now = clock.now();
    const datastore::TDateTime after = datastore::to_tdatetime(QDateTime::currentDateTime());
    EXPECT_GE(now, before);
    EXPECT_LE(now, after);

    const auto t0 = clock.now();
    clock.wait(30);
    EXPECT_GE((clock.now() - t0) * datastore::kMsecsPerDay, 29.0);

    // A zone changed while the program runs is followed from the next reading.
    const QByteArray zone = qgetenv("TZ");
    for (const char *changed : {"UTC0", "XYZ-5"}) {
        qputenv("TZ", changed);
        const double hours = (clock.now() - datastore::to_tdatetime(QDateTime::currentDateTimeUtc())) * 24;
        EXPECT_NEAR(hours, changed[0] == 'U' ? 0 : 5, 0.01) << changed;
    }
    if (zone.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", zone);
    ::tzset();
}

TEST(LinuxTray, ABalloonCanBeTakenBackAndTellsOfAClick)
{
    LinuxTray tray(QDBusConnection(QStringLiteral("no bus"))); // no notification server: our own balloon
    int clicks = 0;
    tray.on_balloon_clicked([&] { ++clicks; });
    tray.show_balloon(QStringLiteral("0 cут. 1:30:00"), QStringLiteral("Прогноз отключения\rНовых сообщений нет"),
                      BalloonIcon::Information, 10);
    const Balloon &balloon = tray.balloon();
    ASSERT_TRUE(balloon.isVisible());
    EXPECT_EQ(balloon.findChild<QLabel *>(QStringLiteral("BalloonTitle"))->text(), QStringLiteral("0 cут. 1:30:00"));
    EXPECT_EQ(balloon.findChild<QLabel *>(QStringLiteral("BalloonText"))->text(),
              QStringLiteral("Прогноз отключения\nНовых сообщений нет"));
    tray.hide_balloon();
    EXPECT_FALSE(balloon.isVisible());

    tray.show_balloon(QStringLiteral("t"), QStringLiteral("x"), BalloonIcon::Error, 10);
    QTest::mouseClick(const_cast<Balloon *>(&balloon), Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(balloon.isVisible());
}
