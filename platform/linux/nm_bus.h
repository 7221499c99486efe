/*
 * Holds the D-Bus names NetworkManager is reached by, and helpers that turn the loosely typed
 * QVariants of replies and signals into strings, lists and maps. Each helper first strips one
 * QDBusVariant wrapping. It then demarshals a QDBusArgument if that is what arrived, and otherwise
 * falls back on QVariant's own conversion or an empty result. No helper reports failure: a value
 * of an unexpected type yields an empty string, list or map.
 */
#pragma once

// Names and value unpacking for NetworkManager's and ModemManager's D-Bus interfaces.
#include <vector>

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QMap>
#include <QStringList>
#include <QVariantMap>

namespace platform::nm {

// A profile's settings as GetSettings gives them and Update takes them: setting → key → value.
using Settings = QMap<QString, QVariantMap>;

inline const QString kService = QStringLiteral("org.freedesktop.NetworkManager");
inline const QString kManagerPath = QStringLiteral("/org/freedesktop/NetworkManager");
inline const QString kManagerInterface = QStringLiteral("org.freedesktop.NetworkManager");
inline const QString kSettingsPath = QStringLiteral("/org/freedesktop/NetworkManager/Settings");
inline const QString kSettingsInterface = QStringLiteral("org.freedesktop.NetworkManager.Settings");
inline const QString kProfileInterface = QStringLiteral("org.freedesktop.NetworkManager.Settings.Connection");
inline const QString kActiveInterface = QStringLiteral("org.freedesktop.NetworkManager.Connection.Active");
inline const QString kDeviceInterface = QStringLiteral("org.freedesktop.NetworkManager.Device");
inline const QString kIp4Interface = QStringLiteral("org.freedesktop.NetworkManager.IP4Config");
inline const QString kPropertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");

// NM_ACTIVE_CONNECTION_STATE_ACTIVATED
constexpr unsigned kActivated = 2;

// A value that may still be wrapped as a D-Bus variant.
inline QVariant unwrapped(const QVariant &value)
{
    return value.userType() == qMetaTypeId<QDBusVariant>() ? value.value<QDBusVariant>().variant() : value;
}

inline QString path_of(const QVariant &value)
{
    const QVariant v = unwrapped(value);
    // Object paths arrive as QDBusObjectPath; anything else, such as a plain string, goes through
    // toString(), which gives an empty string for a type it cannot convert.
    return v.userType() == qMetaTypeId<QDBusObjectPath>() ? v.value<QDBusObjectPath>().path() : v.toString();
}

inline QStringList paths_of(const QVariant &value)
{
    const QVariant v = unwrapped(value);
    QStringList paths;
    // Only an array still in marshalled form is read; any other type gives an empty list.
    if (v.userType() == qMetaTypeId<QDBusArgument>()) {
        for (const QDBusObjectPath &p : qdbus_cast<QList<QDBusObjectPath>>(v.value<QDBusArgument>()))
            paths << p.path();
    }
    return paths;
}

inline QVariantMap map_of(const QVariant &value)
{
    const QVariant v = unwrapped(value);
    if (v.userType() == qMetaTypeId<QDBusArgument>())
        return qdbus_cast<QVariantMap>(v.value<QDBusArgument>());
    // A value already demarshalled into a map passes through toMap().
    return v.toMap();
}

// An array of dictionaries (aa{sv}), such as an address list.
inline std::vector<QVariantMap> maps_of(const QVariant &value)
{
    const QVariant v = unwrapped(value);
    std::vector<QVariantMap> maps;
    if (v.userType() != qMetaTypeId<QDBusArgument>())
        return maps;
    const QDBusArgument argument = v.value<QDBusArgument>();
    // beginArray and endArray bracket the loop; each element is read as one whole a{sv}
    // dictionary.
    argument.beginArray();
    while (!argument.atEnd()) {
        QVariantMap map;
        argument >> map;
        maps.push_back(map);
    }
    argument.endArray();
    return maps;
}

inline Settings settings_of(const QDBusMessage &reply)
{
    const QVariant v = reply.arguments().value(0);
    // Only the first argument is read; a reply with no arguments gives an invalid QVariant from
    // value(0), and so empty settings.
    return v.userType() == qMetaTypeId<QDBusArgument>() ? qdbus_cast<Settings>(v.value<QDBusArgument>()) : Settings();
}

} // namespace platform::nm
