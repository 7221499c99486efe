/*
 * Fakes of every platform service, each a set of public fields that a test fills to choose the
 * answers and reads afterwards to see what was asked. Most hold only recorded calls and canned
 * answers; the clock, the registry, the POP3 conversation and the libraries' loaded state change
 * as calls are made. FakeServices owns one of each and builds a Services from them, where
 * RealParts may put a real service in place of some.
 */
#pragma once

#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include <QTimer>

#include "platform/fake/fake_dialogs.h"
#include "platform/pop3_dialogue.h"
#include "platform/services.h"

namespace platform {

// Time stands still until a test moves it; a wait moves it on and returns at once.
class FakeClock : public Clock {
public:
    // In days, as TDateTime counts them; the fraction is the time of day.
    datastore::TDateTime time = 46364.5; // 08.12.2026 12:00:00
    std::vector<int> waits;
    datastore::TDateTime now() override { return time; }
    void wait(int ms) override;
    // Milliseconds become a fraction of a day: advancing by kMsecsPerDay milliseconds moves `time`
    // on by 1.0.
    void advance_ms(double ms) { time += ms / datastore::kMsecsPerDay; }
};

struct ShownBalloon {
    QString title;
    QString text;
    BalloonIcon icon;
    int timeout_s;
};

class FakeTray : public Tray {
public:
    bool is_available = true;
    bool is_visible = false;
    TrayImage image = TrayImage::Idle;
    QString hint;
    QMenu *menu = nullptr;
    // Every balloon shown, in order; hiding one is only counted.
    std::vector<ShownBalloon> balloons;
    int balloons_hidden = 0;
    // The handlers the code under test registered; a test calls them to play a click or an
    // activation.
    std::function<void()> balloon_clicked;
    std::function<void()> activated;

    bool available() const override { return is_available; }
    bool visible() const override { return is_visible; }
    void set_visible(bool on) override { is_visible = on; }
    void set_image(TrayImage i) override { image = i; }
    void set_hint(const QString &text) override { hint = text; }
    void set_menu(QMenu *m) override { menu = m; }
    void show_balloon(const QString &title, const QString &text, BalloonIcon icon, int timeout_s) override
    {
        balloons.push_back({title, text, icon, timeout_s});
    }
    void hide_balloon() override { ++balloons_hidden; }
    void on_balloon_clicked(std::function<void()> h) override { balloon_clicked = std::move(h); }
    void on_activated(std::function<void()> h) override { activated = std::move(h); }
};

class FakeTaskbar : public Taskbar {
public:
    bool entry_shown = true;
    bool can = true;
    // While `can` is false the request fails and `entry_shown` keeps its value.
    bool set_entry_shown(QWidget &, bool shown) override
    {
        if (can)
            entry_shown = shown;
        return can;
    }
};

class FakeSingleInstance : public SingleInstance {
public:
    bool first = true;
    std::function<void()> activation;
    // A test sets `first` false to make the claim fail, and calls `activation` to play a request
    // from another instance.
    bool claim() override { return first; }
    void on_activation_request(std::function<void()> h) override { activation = std::move(h); }
};

class FakeRegistry : public Registry {
public:
    // Keyed by key and value name together; a read of a pair never written gives nothing.
    std::map<std::pair<QString, QString>, std::uint32_t> values;
    bool fail_writes = false;
    std::optional<std::uint32_t> read(const QString &key, const QString &value) override;
    bool write(const QString &key, const QString &value, std::uint32_t data) override;
};

class FakePower : public Power {
public:
    std::vector<bool> requests; // the force flag of each request
    bool accept = true;
    std::function<void()> on_request;
    bool power_off(bool force) override
    {
        requests.push_back(force);
        // Runs after the request is recorded and before the answer, so a test can act while the
        // power-off is under way.
        if (on_request)
            on_request();
        return accept;
    }
};

class FakeLauncher : public Launcher {
public:
    std::vector<std::pair<Program, QString>> started;
    // One switch for both ways of starting a program.
    bool succeed = true;
    bool start(Program program, const QString &argument) override
    {
        started.emplace_back(program, argument);
        return succeed;
    }
    std::vector<QStringList> in_terminal;
    bool run_in_terminal(const QStringList &command) override
    {
        in_terminal.push_back(command);
        return succeed;
    }
};

class FakeModems : public Modems {
public:
    std::vector<ModemDevice> devices;
    std::vector<ModemDevice> list() override { return devices; }
};

class FakeDialup : public Dialup {
public:
    std::vector<ActiveConnection> connections;
    // A connection missing from `links` is taken as its own first link; one missing from
    // `projections` or `stats` gives nothing.
    std::map<ConnectionHandle, ConnectionHandle> links;
    std::map<ConnectionHandle, IpProjection> projections;
    std::map<ConnectionHandle, LinkStatistics> stats;
    std::vector<ConnectionHandle> hang_ups;
    std::optional<QString> hang_up_error;
    std::vector<QString> entries;
    QString path = QStringLiteral("/etc/ppp/peers");
    std::vector<std::pair<QString, QString>> renames;
    std::optional<QString> rename_error;
    std::vector<QString> edited;
    int created = 0;
    bool dialogs_work = true;

    std::vector<ActiveConnection> active_connections() override { return connections; }
    ConnectionHandle first_link(ConnectionHandle c) override;
    std::optional<IpProjection> ip_projection(ConnectionHandle c) override;
    std::optional<LinkStatistics> statistics(ConnectionHandle c) override;
    std::optional<QString> hang_up(ConnectionHandle link) override;
    std::vector<QString> phonebook_entries() override { return entries; }
    // The fake's list is always whole.
    bool phonebook_known() override { return true; }
    QString phonebook_path() override { return path; }
    bool is_valid_new_entry_name(const QString &name) override;
    std::optional<QString> rename_entry(const QString &old_name, const QString &new_name) override;
    bool edit_entry(const QString &name) override;
    bool create_entry() override;
    std::optional<QString> phonebook_notice;
    // The notice is emptied as it is taken, so a second call gives nothing until a test sets
    // another.
    std::optional<QString> take_phonebook_notice() override { return std::exchange(phonebook_notice, std::nullopt); }
};

class FakeNetInterfaces : public NetInterfaces {
public:
    std::vector<NetInterface> interfaces;
    // How often the interfaces were listed.
    int lists = 0;
    std::vector<NetInterface> list() override
    {
        ++lists;
        return interfaces;
    }
};

// A POP3 server that answers from a script: the replies in order, whatever is sent; each
// conversation takes the replies it needs and leaves the rest for the next. Like a real server it
// answers each command on a later turn of the event loop, so `done` runs after `run` returns;
// `synchronous` makes it answer everything before `run` returns.
class FakePop3Client : public Pop3Client {
public:
    FakePop3Client();
    // Taken from the front, one per answer, across conversations.
    std::vector<Pop3Reply> replies;
    std::vector<QByteArray> sent;
    std::vector<Pop3Endpoint> endpoints;
    QString connect_error; // non-empty: the connection fails with it
    // Answers on the caller's stack; otherwise one reply per event-loop turn.
    bool synchronous = false;

    void run(const Pop3Endpoint &endpoint, Pop3Dialogue &dialogue, std::function<void(const QString &)> done) override;
    void cancel() override;
    bool busy() const override { return dialogue_ != nullptr; }

private:
    // Takes the next reply; false once the conversation has ended.
    bool answer();
    void finish(const QString &error);

    Pop3Dialogue *dialogue_ = nullptr;
    std::function<void(const QString &)> done_;
    // Single-shot with no delay; its timeout answers one reply.
    QTimer next_turn_;
};

struct TariffCall {
    std::uint8_t provider;
    std::uint8_t call;
    // The row as money_on_time received it, before `pricing` could change it.
    std::uint8_t row;
    double start;
    double end;
};

class FakeTariffLibrary : public TariffLibrary {
public:
    bool loadable = true;
    int loads = 0;
    std::vector<TariffCall> pricing_calls;
    std::function<float(const TariffCall &, std::uint8_t *row)> pricing; // default: costs nothing
    std::vector<std::uint8_t> tarif_forms;
    // One list per change_record call, of as many slots as it was given, nine at most.
    std::vector<std::vector<QByteArray>> name_lists;
    std::function<void()> during_call; // runs inside show_tarif_form and change_record
    // While set, the loaded library refuses to price (as with a damaged tariff file): last_error()
    // says this after each money_on_time, whose answer is then not to be used.
    QString pricing_refusal;

    bool load() override;
    void unload() override { loaded_ = false; }
    bool loaded() const override { return loaded_; }
    std::int32_t show_tarif_form(std::intptr_t app_handle, std::uint8_t provider) override;
    void change_record(std::uint8_t count, const std::uint8_t *names) override;
    float money_on_time(std::uint8_t provider, std::uint8_t call, std::uint8_t *row, double start,
                        double end) override;
    QString last_error() const override
    {
        if (!loaded_)
            return loadable ? QString() : QStringLiteral("not found");
        // Before a load, empty while `loadable` is set and "not found" otherwise; after one, the
        // pricing refusal, empty when none is set.
        return pricing_refusal;
    }

private:
    bool loaded_ = false;
};

struct ReportCall {
    std::vector<QByteArray> names;
    QByteArray card1;
    QByteArray card2;
};

class FakeReportLibrary : public ReportLibrary {
public:
    bool loadable = true;
    std::vector<ReportCall> calls;
    bool load() override
    {
        loaded_ = loadable;
        return loaded_;
    }
    void unload() override { loaded_ = false; }
    bool loaded() const override { return loaded_; }
    void show_report_form(std::intptr_t app_handle, const std::uint8_t *names, const QByteArray &card1,
                          const QByteArray &card2) override;
    // Depends on `loadable` alone, loaded or not; unlike the tariff fake, loads are not counted.
    QString last_error() const override { return loadable ? QString() : QStringLiteral("not found"); }

private:
    bool loaded_ = false;
};

class FakeVolume : public Volume {
public:
    QString serial = QStringLiteral("1A2B-3C4D");
    // The same serial whatever path is asked.
    QString identity(const std::filesystem::path &) override { return serial; }
};

// Real services in place of some fakes, for a test or benchmark of that real part.
struct RealParts {
    // A null pointer keeps the fake.
    Dialup *dialup = nullptr;
    NetInterfaces *netifaces = nullptr;
    TariffLibrary *tariff_library = nullptr;
    ReportLibrary *report_library = nullptr;
    Pop3Client *pop3 = nullptr;
    Tray *tray = nullptr;
};

// Every service as a fake, for a window under test.
struct FakeServices {
    FakeDialogs dialogs;
    FakeClock clock;
    FakeTray tray;
    FakeTaskbar taskbar;
    FakeSingleInstance single_instance;
    FakeRegistry registry;
    FakePower power;
    FakeLauncher launcher;
    FakeModems modems;
    FakeDialup dialup;
    FakeNetInterfaces netifaces;
    FakePop3Client pop3;
    FakeTariffLibrary tariff_library;
    FakeReportLibrary report_library;
    FakeVolume volume;

    Services services(const RealParts &real = {})
    {
        // The dialogs, clock, taskbar and the other services without a RealParts field always come
        // from this object, whatever `real` holds.
        return {dialogs, clock, real.tray != nullptr ? *real.tray : tray, taskbar, single_instance, registry, power, launcher, modems,
                real.dialup != nullptr ? *real.dialup : dialup,
                real.netifaces != nullptr ? *real.netifaces : netifaces, real.pop3 != nullptr ? *real.pop3 : pop3,
                real.tariff_library != nullptr ? *real.tariff_library : tariff_library,
                real.report_library != nullptr ? *real.report_library : report_library, volume};
    }
};

} // namespace platform
