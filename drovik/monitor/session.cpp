// The dial-up session as the monitor watches it: start, every tick, end and logging.
#include <utility>

#include "datastore/formats.h"
#include "datastore/holidays.h"
#include "drovik/mail/mail_page.h"
#include "drovik/monitor/call_logging.h"
#include "drovik/monitor/forecast.h"
#include "drovik/monitor/modem_page.h"
#include "drovik/monitor/month_bill.h"
#include "drovik/monitor/running_session.h"
#include "drovik/monitor/session_monitor.h"
#include "drovik/monitor/session_time.h"
#include "drovik/shell/data_files.h"
#include "drovik/shell/library_binding.h"
#include "drovik/shell/notices.h"

struct SessionMonitor::EndedCall {
    int provider;
    FinishedSession figures;
};

float SessionMonitor::price_now(int p, std::uint8_t call, datastore::TDateTime start, datastore::TDateTime end)
{
    if (!svc_.tariff_library.loaded())
        return 0;
    const float cost =
        svc_.tariff_library.money_on_time(static_cast<std::uint8_t>(p), call, &session_.current_row, start, end);
    if (!svc_.tariff_library.last_error().isEmpty()) {
        library_.tell_tariff_failure();
        // Nor is the row of a refused price in force: no rate and no forecast are shown from it.
        session_.current_row = 0;
        return 0;
    }
    return cost;
}

void SessionMonitor::session_start_steps()
{
    emit session_started();
    session_.session_start = svc_.clock.now();
    svc_.tray.set_image(platform::TrayImage::Online);
    library_.forget_told_tariff_failure();
    const QString name = identify_active_connection();
    modem_page_.show_session_provider(name);
    // The panel follows the session's provider; without one, no provider's buttons may act for it.
    if (session_.current_provider != 0) {
        modem_page_.show_provider(session_.current_provider);
    } else {
        modem_page_.select_entry_of(0);
        modem_page_.enable_panel(false);
    }
    files_.write_all_records();
    // A session without a provider is never priced.
    session_holds_library_ = session_.current_provider != 0 && library_.loaddll();
}

void SessionMonitor::show_balloon_forecast(const QString &title, bool error)
{
    svc_.tray.show_balloon(title, tr("Прогноз отключения") + mail_page_.mail_status(),
                           error ? platform::BalloonIcon::Error : platform::BalloonIcon::Information, 10);
}

void SessionMonitor::update_session()
{
    using namespace datastore;
    const int p = session_.current_provider;
    const Formats &f = Formats::russian();
    // The counters vanish with the link, usually a tick before the monitor sees it gone: a failed
    // read keeps the session's last figures. Only a session never read has none.
    if (const auto stats = svc_.dialup.statistics(session_.conn_handle)) {
        session_.session_bytes_in = stats->bytes_in;
        session_.session_bytes_out = stats->bytes_out;
        session_.session_speed = static_cast<std::int32_t>(std::min<std::int64_t>(stats->speed_bps, INT32_MAX));
        statistics_seen_ = true;
    } else if (!statistics_seen_) {
        session_.session_bytes_in = 0;
        session_.session_bytes_out = 0;
        session_.session_speed = 0;
    }
    modem_page_.show_traffic(session_.session_bytes_in, session_.session_bytes_out);
    session_.session_now = svc_.clock.now();
    session_.session_duration = shown_session_time(session_.session_start, session_.session_now);
    if (p < 1 || p > kSlots) {
        modem_page_.show_times(session_.session_duration, session_.session_duration);
        mail_page_.check_mail_in_session();
        return;
    }

    ProviderRecord &providers = data_.providers;
    const bool month = provider_flags(providers, p).show_month_bill != 0;
    double earlier = 0;
    float base = 0;
    if (month) {
        now_month(providers, data_.calls, p, svc_.clock.now());
        earlier = f.parse_time(provider_texts(providers, p).month_time.text()).value_or(0);
        base = provider_numbers(providers, p).month_cost;
    } else {
        const int calls = call_count(providers, p);
        earlier = calls > 0 ? total_time(data_.calls, p, calls) : 0;
        base = provider_numbers(providers, p).balance;
    }
    modem_page_.show_times(session_.session_duration, session_.session_duration + earlier);

    const bool hints = settings().clock_hint == 1 && session_.clock_hint_active;
    if (settings().live_calc == 1) {
        const float cost = price_now(p, 0, session_.session_start, session_.session_now);
        const bool credit = provider_flags(providers, p).credit != 0;
        const auto remaining = static_cast<float>(credit ? base + cost : base - cost);
        modem_page_.show_balance(tr("Сумма на счете - %1").arg(QString::number(remaining, 'f', 3)));
        // On a holiday the library charges row 8 and names no row, so the row it named last (a
        // weekday's or a weekend's) is not the price in force. A row the pricing could not name
        // has no price: show 0 and no forecast.
        const std::uint8_t row = session_.current_row;
        const float price = holiday_span(data_.tariff, p, session_.session_start, session_.session_now)
                                ? hour_price(data_.tariff, p, 8)
                                : (row >= 1 && row <= kTariffRows ? hour_price(data_.tariff, p, row) : 0);
        modem_page_.show_rate(price);
        const float hours = price != 0 ? remaining / price : 0;
        const int ms = decode_time(svc_.clock.now()).msec;
        if (credit) {
            const Forecast forecast = hour_pay(hours);
            if (ms < 100 && hints)
                show_balloon_forecast(forecast.text, false);
        } else if (hours > 0) {
            const Forecast forecast = hour_pay(hours);
            modem_page_.show_forecast(forecast.text);
            const double five = encode_time({0, 5, 0, 0});
            const double ten = encode_time({0, 10, 0, 0});
            if (settings().warn_5min == 1 && forecast.days == 0 && forecast.time == five && ms < 100) {
                notices_.inform(tr("Возможно до отключения осталось менее 5 минут!"),
                                platform::MessageIcon::Information);
            }
            if (ms < 100 && hints && forecast.time != ten)
                show_balloon_forecast(forecast.text, forecast.time < ten);
        }
    } else {
        modem_page_.show_provider(p);
        modem_page_.show_balance(realtostr(3, provider_numbers(providers, p).balance));
    }
    mail_page_.check_mail_in_session();
}


void SessionMonitor::session_end_steps()
{
    if (std::exchange(session_holds_library_, false))
        library_.unloaddll();
    restore_hang_up_button();
    emit session_ended();
    mail_page_.mail_session_ended();
    modem_page_.show_no_session();
    svc_.tray.set_image(platform::TrayImage::Idle);
    end_session();
}

void SessionMonitor::reset_session_state()
{
    session_.online = false;
    session_.session_bytes_in = 0;
    session_.session_bytes_out = 0;
    session_.session_speed = 1000000;
    session_.session_start = 10.0;
    session_.session_now = 1.0;
    statistics_seen_ = false;
    ++sessions_ended_;
}

// The session is over before anything here can wait in a box: a handler that runs meanwhile (a
// power-off, the exit) finds no session left to end a second time.
void SessionMonitor::end_session()
{
    svc_.tray.hide_balloon();
    const RunningSession &s = session_;
    const EndedCall call{s.current_provider,
                         {s.session_start, s.session_now, s.session_bytes_in, s.session_bytes_out, s.session_speed}};
    reset_session_state();
    if (call.provider < 1 || call.provider > datastore::kSlots) {
        modem_page_.reset_session_labels();
        modem_page_.enable_panel(true);
        session_.current_provider = 1;
        modem_page_.show_provider(session_.current_provider);
        return;
    }
    if (call.figures.speed == 0)
        return;
    modem_page_.reset_session_labels();
    files_.change_library_records([this, call] { log_ended_call(call); });
}

void SessionMonitor::log_ended_call(const EndedCall &call)
{
    const int p = call.provider;
    notices_.hold();
    const LoggedCall entry = next_log_entry(data_.providers, p);
    if (entry.limit_warning) {
        notices_.inform(tr("Необходимо сохранение информации о модемах! Достигнут предел базы"),
                        platform::MessageIcon::Information);
    }
    // The hang-up pricing loads the library once more; without it the call is logged at no cost.
    files_.write_all_records();
    float cost = 0;
    if (library_.loaddll()) {
        cost = price_now(p, static_cast<std::uint8_t>(entry.entry), call.figures.start, call.figures.end);
        library_.unloaddll();
    }
    log_call(data_.providers, data_.calls, p, entry.entry, call.figures, cost);
    modem_page_.show_provider(p);
    // The balance moves on disk only with the call that moved it. What stays in memory is saved
    // with the next save of all the files, at the latest at exit.
    if (const auto why_not = files_.save_call_and_prov()) {
        notices_.inform(tr("Звонок не записан в журнал: %1\rНи журнал, ни счет провайдера на диске не изменены; "
                           "программа запишет их вместе при следующем сохранении или при выходе.")
                            .arg(*why_not),
                        platform::MessageIcon::Error);
    }
    notices_.release();
}
