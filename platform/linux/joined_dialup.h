#pragma once

#include <QCoreApplication>

#include "platform/linux/linux_dialup.h"
#include "platform/linux/nm_dialup.h"

namespace platform {

// pppd's peers and NetworkManager's dial-up profiles as one phonebook and one list of sessions.
// A name that is both a peer and a profile is listed once and is one provider; the actions on that
// name (rename, edit) go to the peer. New entries are made with NetworkManager's tools where it
// runs, else with pppconfig.
class JoinedDialup : public Dialup {
    Q_DECLARE_TR_FUNCTIONS(JoinedDialup)

public:
    JoinedDialup(LinuxDialup &pppd, NetworkManagerDialup &network_manager) : pppd_(pppd), nm_(network_manager) {}

    std::vector<ActiveConnection> active_connections() override;
    ConnectionHandle first_link(ConnectionHandle connection) override { return connection; }
    std::optional<IpProjection> ip_projection(ConnectionHandle connection) override;
    std::optional<LinkStatistics> statistics(ConnectionHandle connection) override;
    std::optional<QString> hang_up(ConnectionHandle link) override;

    std::vector<QString> phonebook_entries() override;
    bool phonebook_known() override { return pppd_.phonebook_known() && nm_.phonebook_known(); }
    QString phonebook_path() override { return pppd_.phonebook_path(); }
    bool is_valid_new_entry_name(const QString &name) override;
    std::optional<QString> rename_entry(const QString &old_name, const QString &new_name) override;
    bool edit_entry(const QString &name) override;
    bool create_entry() override;
    std::optional<QString> take_phonebook_notice() override;

private:
    Dialup &owner_of_handle(ConnectionHandle handle);
    Dialup *owner_of_name(const QString &name);

    LinuxDialup &pppd_;
    NetworkManagerDialup &nm_;
};

} // namespace platform
