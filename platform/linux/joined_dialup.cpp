/*
 * Merges two dial-up sources, pppd peers and NetworkManager profiles, behind one Dialup. Session
 * listings are concatenated. Each per-connection call goes to the source whose handle range the
 * handle falls in. Each per-name call goes to the first source that lists the name, pppd before
 * NetworkManager. A new name must pass both sources' checks, and creation prefers NetworkManager
 * when it is present.
 */
#include "joined_dialup.h"

#include <algorithm>

namespace platform {

Dialup &JoinedDialup::owner_of_handle(ConnectionHandle handle)
{
    // Handles at or above NetworkManagerDialup::kFirstHandle are NetworkManager's; every lower one
    // goes to pppd.
    if (handle >= NetworkManagerDialup::kFirstHandle)
        return nm_;
    return pppd_;
}

Dialup *JoinedDialup::owner_of_name(const QString &name)
{
    // pppd is asked first, so a name that both sources list resolves to the peer.
    for (Dialup *source : {static_cast<Dialup *>(&pppd_), static_cast<Dialup *>(&nm_)}) {
        const auto names = source->phonebook_entries();
        if (std::find(names.begin(), names.end(), name) != names.end())
            return source;
    }
    return nullptr;
}

std::vector<ActiveConnection> JoinedDialup::active_connections()
{
    auto connections = pppd_.active_connections();
    for (ActiveConnection &c : nm_.active_connections())
        connections.push_back(std::move(c));
    return connections;
}

std::optional<IpProjection> JoinedDialup::ip_projection(ConnectionHandle connection)
{
    return owner_of_handle(connection).ip_projection(connection);
}

std::optional<LinkStatistics> JoinedDialup::statistics(ConnectionHandle connection)
{
    return owner_of_handle(connection).statistics(connection);
}

std::optional<QString> JoinedDialup::hang_up(ConnectionHandle link)
{
    return owner_of_handle(link).hang_up(link);
}

std::vector<QString> JoinedDialup::phonebook_entries()
{
    auto names = pppd_.phonebook_entries();
    for (QString &name : nm_.phonebook_entries())
        names.push_back(std::move(name));
    // Sorting first lets std::unique drop adjacent exact duplicates, so a name both sources list
    // appears once, while "Home" and "home" both stay.
    std::stable_sort(names.begin(), names.end(), entry_order);
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

bool JoinedDialup::is_valid_new_entry_name(const QString &name)
{
    return pppd_.is_valid_new_entry_name(name) && nm_.is_valid_new_entry_name(name);
}

std::optional<QString> JoinedDialup::rename_entry(const QString &old_name, const QString &new_name)
{
    // The new name is checked before the owner is looked up, so an invalid name is refused even
    // when the old name is unknown.
    if (!is_valid_new_entry_name(new_name))
        return tr("недопустимое имя подключения");
    Dialup *owner = owner_of_name(old_name);
    if (owner == nullptr)
        return tr("нет подключения %1").arg(old_name);
    return owner->rename_entry(old_name, new_name);
}

bool JoinedDialup::edit_entry(const QString &name)
{
    Dialup *owner = owner_of_name(name);
    return owner != nullptr && owner->edit_entry(name);
}

bool JoinedDialup::create_entry()
{
    return nm_.present() ? nm_.create_entry() : pppd_.create_entry();
}

std::optional<QString> JoinedDialup::take_phonebook_notice()
{
    // When NetworkManager has a notice, pppd's is not asked for on this call.
    if (auto notice = nm_.take_phonebook_notice())
        return notice;
    return pppd_.take_phonebook_notice();
}

} // namespace platform
