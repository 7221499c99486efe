#pragma once

#include <cstdint>

#include <QObject>
#include <QString>

#include "datastore/data_files.h"
#include "platform/services.h"

class DataFiles;
class LibraryBinding;
class MailPage;
class ModemPage;
class NetworkPage;
class Notices;
class QTimer;
class QWidget;
struct RunningSession;

// The dial-up monitor: once a second it looks for a session, prices the running one, forecasts
// the balance, and logs each call when it ends; it keeps the provider list in step with the
// phonebook and opens the tariff window. It writes the pages' figures; the frame shows the rest
// of a session (the hang-up button, the tray menu) from its signals.
class SessionMonitor : public QObject {
    Q_OBJECT

public:
    // What the monitor works with; the frame owns all of it.
    struct Parts {
        const platform::Services &services;
        datastore::DataSet &data;
        DataFiles &files;
        LibraryBinding &library;
        Notices &notices;
        RunningSession &session;
        ModemPage &modem;
        MailPage &mail;
        NetworkPage &network;
        // The main window: the tariff window's owner, and whether it is shown.
        QWidget &window;
        // tick_, armed for each tick.
        QTimer &tick;
    };
    explicit SessionMonitor(Parts parts, QObject *parent = nullptr);

    // The tick, and the arming of tick_ for the next one.
    void tick();
    void schedule_tick();
    // The phonebook as the dial-up layer has it now, slots rebuilt when it grew or shrank.
    void check_phonebook();
    void run_provider_calibration();
    void open_tariff_window();
    QString identify_active_connection();
    QString server_address();
    void hang_up();
    void restore_hang_up_button();
    // Ends the watched session as a hang-up does, from a tick or a power-off.
    void session_end_steps();
    // No session: the state the monitor starts from and returns to at each hang-up.
    void reset_session_state();
    // The session is logged and forgotten, at exit or at its end.
    void end_session();

signals:
    void session_started();
    void session_ended();
    // The hang-up was asked for and the line has not dropped yet.
    void hang_up_pending(bool pending);
    void clock_shown(const QString &text);
    // The tariff window was closed and its files read back.
    void tariff_window_closed();

private:
    struct EndedCall;
    int count_connections();
    void tick_steps();
    void session_start_steps();
    void update_session();
    void log_ended_call(const EndedCall &call);
    void show_balloon_forecast(const QString &title, bool error);
    float price_now(int p, std::uint8_t call, datastore::TDateTime start, datastore::TDateTime end);
    datastore::SettingsRecord &settings() { return data_.settings; }

    platform::Services svc_;
    datastore::DataSet &data_;
    DataFiles &files_;
    LibraryBinding &library_;
    Notices &notices_;
    RunningSession &session_;
    ModemPage &modem_page_;
    MailPage &mail_page_;
    NetworkPage &network_page_;
    QWidget &window_;
    QTimer &tick_;
    QTimer *hang_up_patience_;
    bool in_tick_ = false;
    // Counts the sessions that ended: a handler back from a box sees whether its session is over.
    std::uint64_t sessions_ended_ = 0;
    // A statistics read of this session has succeeded: a later failed read keeps its figures.
    bool statistics_seen_ = false;
    // The running session holds the tariff library (one without a provider, or whose load failed,
    // does not): its end releases only its own hold.
    bool session_holds_library_ = false;
};
