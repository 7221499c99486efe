/*
 * Lists the modems ModemManager exports by asking its object manager, with a blocking call bounded
 * by kModemManagerWaitMs, for every managed object and keeping those that carry the Modem
 * interface. Each one becomes a device named from its Manufacturer and Model, with PrimaryPort as
 * its port. A disconnected bus, a failed or late call, or an empty reply gives an empty list.
 */
#include "mm_modems.h"

#include <map>

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusObjectPath>

#include "nm_bus.h"

namespace platform {
namespace {

// A start-up question: a ModemManager that does not answer by then is taken as none.
constexpr int kModemManagerWaitMs = 2000;

const QString kModemInterface = QStringLiteral("org.freedesktop.ModemManager1.Modem");

} // namespace

std::vector<ModemDevice> ModemManagerModems::list()
{
    std::vector<ModemDevice> devices;
    if (!bus_.isConnected())
        return devices;
    const QDBusMessage reply = bus_.call(
        QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.ModemManager1"),
                                       QStringLiteral("/org/freedesktop/ModemManager1"),
                                       QStringLiteral("org.freedesktop.DBus.ObjectManager"),
                                       QStringLiteral("GetManagedObjects")),
        QDBus::Block, kModemManagerWaitMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return devices;
    // a{oa{sa{sv}}}: object → interface → properties.
    const QDBusArgument objects = reply.arguments().at(0).value<QDBusArgument>();
    // Keyed by object path, so devices come out sorted by path whatever order the reply used.
    std::map<QString, QVariantMap> modems;
    objects.beginMap();
    while (!objects.atEnd()) {
        QDBusObjectPath path;
        // nm::Settings has the same interface → properties shape as each object's entry.
        nm::Settings interfaces;
        objects.beginMapEntry();
        objects >> path >> interfaces;
        objects.endMapEntry();
        if (interfaces.contains(kModemInterface))
            modems[path.path()] = interfaces.value(kModemInterface);
    }
    objects.endMap();
    for (const auto &[path, properties] : modems) {
        const QString maker_and_model = properties.value(QStringLiteral("Manufacturer")).toString() + u' ' +
                                        properties.value(QStringLiteral("Model")).toString();
        // simplified() trims and collapses whitespace: with both properties empty the join is " ",
        // which becomes empty and takes the fallback name; with only a model "X" it gives "X"
        // without a leading space.
        const QString name = maker_and_model.simplified();
        devices.push_back({name.isEmpty() ? QStringLiteral("Mobile broadband modem") : name,
                           properties.value(QStringLiteral("PrimaryPort")).toString()});
    }
    return devices;
}

} // namespace platform
