// Keeping the provider list in step with the phonebook, and identifying a new connection.
#include <QCoreApplication>
#include <QTimer>

#include "drovik/monitor/modem_page.h"
#include "drovik/monitor/provider_identity.h"
#include "drovik/monitor/running_session.h"
#include "drovik/monitor/session_monitor.h"
#include "drovik/shell/data_files.h"
#include "drovik/shell/library_binding.h"
#include "drovik/shell/notices.h"

namespace {

// Made before the catalogue is loaded: translated where it is shown.
const char *const kHangUpRefused = QT_TRANSLATE_NOOP("SessionMonitor", "Не удалось разорвать связь: ");

} // namespace

void SessionMonitor::check_phonebook()
{
    const std::vector<QString> entries = svc_.dialup.phonebook_entries();
    // NetworkManager restarting, or slow to answer, is no change of the phonebook: the panel
    // keeps the last whole list until there is one again.
    if (!svc_.dialup.phonebook_known())
        return;
    modem_page_.show_entries(entries);
    if (entries.empty()) {
        modem_page_.show_panel(false);
        modem_page_.tell_phonebook_notice();
        return;
    }
    modem_page_.show_panel(true);

    // The slots hold nine entries; a longer phonebook must not look changed on every check.
    const int count = slot_count(entries.size());
    const int known = settings().provider_count;
    if (known < count && settings().foreign_call_guard == 1) {
        svc_.dialogs.message(
            tr("VELMORA XP! Отключите защиту от левого звонка!\rИначе Вы не сможете подключиться!"),
            platform::MessageIcon::Confirmation, platform::MessageButtons::Yes);
    }
    // The tariff window is the one writing the slots now; the next check after it rebuilds them.
    if (count != known && known != 0 && !files_.tariff_window_open()) {
        const auto table = names_table(entries);
        files_.write_all_records();
        if (library_.loaddll()) {
            svc_.tariff_library.change_record(static_cast<std::uint8_t>(count), table.data());
            library_.tell_tariff_failure();
            library_.unloaddll();
        }
        files_.load();
        // Slot 1 as before, unless a session holds the panel on its provider; the buttons then act
        // on what is shown.
        if (!session_.online)
            session_.current_provider = 1;
        modem_page_.show_provider(session_.current_provider);
    }
}

QString SessionMonitor::server_address()
{
    const auto projection = svc_.dialup.ip_projection(session_.conn_handle);
    return projection ? projection->server_ip : QString();
}

QString SessionMonitor::identify_active_connection()
{
    const std::vector<platform::ActiveConnection> connections = svc_.dialup.active_connections();
    if (connections.empty())
        return {};
    const QString entry = connections.front().entry_name;
    session_.conn_handle = connections.front().handle;
    session_.link_handle = svc_.dialup.first_link(session_.conn_handle);
    svc_.clock.wait(2000);
    const QString server = server_address();

    int slot = slot_of_name(data_.providers, entry);
    if (slot == 0) {
        check_phonebook();
        slot = slot_of_name(data_.providers, entry);
    }
    session_.current_provider = static_cast<std::uint8_t>(slot);
    if (server == QStringLiteral("127.0.0.1")) {
        if (const auto refused = svc_.dialup.hang_up(session_.link_handle))
            notices_.inform(QCoreApplication::translate("SessionMonitor", kHangUpRefused) + *refused,
                            platform::MessageIcon::Error);
        return {};
    }
    // A name no slot can hold is ordinary on Linux (any UTF-8, any length, any number of
    // connections): the session is watched without a provider, and the user told how to price it.
    if (slot == 0) {
        notices_.inform(no_slot_notice(entry, settings().provider_count, modem_page_.shown_entries()),
                        platform::MessageIcon::Information);
        return entry;
    }
    const auto remember = [this, slot, server] {
        datastore::provider_texts(data_.providers, slot).server_ip.assign(server);
    };
    const QString stored = datastore::provider_texts(data_.providers, slot).server_ip.text();
    if (settings().foreign_call_guard == 1 && !same_network(server, stored)) {
        // A refused hang-up (NetworkManager: "Not authorized") leaves the line up: say so.
        const auto refused = svc_.dialup.hang_up(session_.link_handle);
        const QString outcome =
            refused ? QString(QCoreApplication::translate("SessionMonitor", kHangUpRefused) + *refused)
                    : tr("Соединение разорвано!");
        const platform::Answer answer = svc_.dialogs.message(
            tr("Осторожно! Неизвестный IP адрес сервера! %1\r\nЗапомнить его?").arg(outcome),
            platform::MessageIcon::Error, platform::MessageButtons::YesNo);
        if (answer == platform::Answer::Yes)
            files_.change_library_records(remember);
        return {};
    }
    files_.change_library_records(remember);
    return entry;
}

void SessionMonitor::hang_up()
{
    const std::vector<platform::ActiveConnection> connections = svc_.dialup.active_connections();
    if (connections.empty())
        return;
    session_.conn_handle = connections.front().handle;
    session_.link_handle = svc_.dialup.first_link(session_.conn_handle);
    // The line takes seconds to drop (pppd says goodbye to the peer, NetworkManager may ask for
    // rights): the press is acknowledged at once, until the session ends or the layer refuses.
    emit hang_up_pending(true);
    // Taken before the hang-up: NetworkManager's answer is awaited in an event loop, where a tick
    // may already end this session.
    const std::uint64_t session = sessions_ended_;
    if (const auto refused = svc_.dialup.hang_up(session_.link_handle)) {
        restore_hang_up_button();
        svc_.dialogs.message(QCoreApplication::translate("SessionMonitor", kHangUpRefused) + *refused,
                             platform::MessageIcon::Error, platform::MessageButtons::Ok);
        return;
    }
    if (sessions_ended_ == session)
        hang_up_patience_->start();
}

void SessionMonitor::restore_hang_up_button()
{
    hang_up_patience_->stop();
    emit hang_up_pending(false);
}
