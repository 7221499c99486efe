/*
 * Matches phonebook entry names to provider slots and builds the names the slots and the libraries
 * receive. Names are stored and compared as Windows-1251 bytes cut to 50, and fits_a_slot decides
 * whether a name survives that form unchanged. slot_of_name, names_table and no_slot_notice each
 * test it first, so a cut or altered name never matches a slot or fills one. Server addresses are
 * compared only by their first three dotted parts.
 */
#include "provider_identity.h"

#include <algorithm>
#include <cstring>

#include <QCoreApplication>
#include <QStringList>

#include "datastore/cp1251.h"

QString network_key(const QString &address)
{
    // A part counts only when a full stop ends it: "a.b.c" gives "a.b.", a bare name "..".
    const QStringList parts = address.split(u'.');
    auto part = [&](int i) { return i + 1 < parts.size() ? parts[i] : QString(); };
    return part(0) + u'.' + part(1) + u'.' + part(2);
}

bool same_network(const QString &a, const QString &b)
{
    return network_key(a) == network_key(b);
}

std::string stored_name(const QString &entry)
{
    return datastore::to_cp1251(entry).substr(0, 50);
}

bool fits_a_slot(const QString &name)
{
    const std::string bytes = datastore::to_cp1251(name);
    // The round trip catches characters the encoding could not represent: any replaced one makes
    // the decoded text differ from the name. The size is counted in bytes, one per character in
    // Windows-1251.
    return bytes.size() <= 50 && datastore::from_cp1251(bytes) == name;
}

QString no_slot_notice(const QString &entry, int provider_count, const std::vector<QString> &phonebook)
{
    const QString calibrate =
        QCoreApplication::translate("ProviderIdentity", "«Калибровка провайдров» на странице «Настройки»");
    QString why;
    // Found by exact name; only the third case uses the position.
    const auto position = std::find(phonebook.begin(), phonebook.end(), entry);
    // The name first: a calibration refuses a phonebook with such a name in it.
    if (!fits_a_slot(entry)) {
        why = QCoreApplication::translate("ProviderIdentity",
                                          "Имя подключения длиннее 50 знаков или содержит знаки не из русского и "
                                          "латинского алфавитов: переименуйте подключение и повторите калибровку (%1).")
                  .arg(calibrate);
    } else if (provider_count == 0) {
        why = QCoreApplication::translate("ProviderIdentity", "Провайдеры ещё не откалиброваны: нажмите %1.")
                  .arg(calibrate);
    } else if (position != phonebook.end() && position - phonebook.begin() >= datastore::kSlots) {
        why = QCoreApplication::translate("ProviderIdentity",
                                          "Провайдерами могут быть только первые девять подключений списка: удалите "
                                          "лишние подключения и повторите калибровку (%1).")
                  .arg(calibrate);
    } else {
        // The name fits, providers exist, and the entry is among the first slots or not in the
        // list at all.
        why = QCoreApplication::translate("ProviderIdentity", "Повторите калибровку: %1.").arg(calibrate);
    }
    return QCoreApplication::translate("ProviderIdentity",
                                       "Подключение «%1» не связано ни с одним провайдером: время и байты сеанса видны "
                                       "на странице «Модем», но сеанс не оплачивается и не записывается в журнал "
                                       "звонков.\r\n%2")
        .arg(entry, why);
}

int slot_of_name(const datastore::ProviderRecord &providers, const QString &entry)
{
    // Cut or with characters replaced, the name would match another entry's slot too.
    if (!fits_a_slot(entry))
        return 0;
    const std::string name = stored_name(entry);
    int slot = 0;
    for (int p = 1; p <= datastore::kSlots; ++p) {
        // The name passed fits_a_slot, so stored_name holds its whole encoding, not a cut one.
        if (datastore::provider_texts(providers, p).name.bytes() == name)
            slot = p;
    }
    return slot;
}

std::array<std::uint8_t, 459> names_table(const std::vector<QString> &entries, std::string_view empty)
{
    std::array<std::uint8_t, 459> table{};
    for (int i = 0; i < datastore::kSlots; ++i) {
        const bool held = i < slot_count(entries.size()) && fits_a_slot(entries[static_cast<std::size_t>(i)]);
        const std::string name = held ? stored_name(entries[static_cast<std::size_t>(i)]) : std::string(empty);
        // Each slot takes 51 bytes: a length byte at 51*i, then the name. For example, slot index
        // 1 has its length at byte 51 and its name from byte 52. The unused bytes stay zero from
        // the value-initialised table.
        table[static_cast<std::size_t>(51 * i)] = static_cast<std::uint8_t>(name.size());
        std::memcpy(table.data() + 51 * i + 1, name.data(), name.size());
    }
    return table;
}
