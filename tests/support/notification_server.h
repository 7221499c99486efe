#pragma once

// The desktop's notification server as python-dbusmock's template plays it, on a private bus:
// what it was asked (its recorded calls), and the click a user would make on a notice.
#include <vector>

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusReply>

#include "private_bus.h"

struct NotificationCall {
    QString method;
    QVariantList args;
};

class NotificationServer : public MockBus {
public:
    static inline const QString kService = QStringLiteral("org.freedesktop.Notifications");
    static inline const QString kPath = QStringLiteral("/org/freedesktop/Notifications");

    void start_server() { start_template(kService, QStringLiteral("notification_daemon")); }
    // A connection of the program's side, its own so that it gets its own signals.
    QDBusConnection program_bus() const
    {
        return QDBusConnection::connectToBus(address, QStringLiteral("program ") + address);
    }

    std::vector<NotificationCall> calls_made() const
    {
        const QDBusMessage reply = probe().call(mock_control(kService, kPath, QStringLiteral("GetCalls")));
        std::vector<NotificationCall> calls;
        if (reply.type() != QDBusMessage::ReplyMessage)
            return calls;
        const auto list = reply.arguments().at(0).value<QDBusArgument>();
        list.beginArray();
        while (!list.atEnd()) {
            qulonglong at = 0;
            NotificationCall call;
            list.beginStructure();
            list >> at >> call.method >> call.args;
            list.endStructure();
            calls.push_back(std::move(call));
        }
        list.endArray();
        return calls;
    }
    // The calls of one method, waiting up to `ms` for there to be `count` of them.
    std::vector<NotificationCall> wait_for(const QString &method, std::size_t count, int ms = 5000) const
    {
        std::vector<NotificationCall> found;
        (void)QTest::qWaitFor(
            [&] {
                found.clear();
                for (NotificationCall &c : calls_made()) {
                    if (c.method == method)
                        found.push_back(std::move(c));
                }
                return found.size() >= count;
            },
            ms);
        return found;
    }
    // A signal of the server, as it sends one when a user acts on a notice or it closes one.
    void server_sends(const QString &name, const QString &signature, const QVariantList &args) const
    {
        QDBusMessage emit_signal = mock_control(kService, kPath, QStringLiteral("EmitSignal"));
        emit_signal << kService << name << signature << args;
        const QDBusMessage reply = probe().call(emit_signal);
        EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    }
    // Whatever the server sent the program's connection so far, delivered: a call on that
    // connection is answered after it, and what arrived before the answer waits in the event queue.
    void deliver_sent() const
    {
        program_bus().call(
            QDBusMessage::createMethodCall(kService, kPath, kService, QStringLiteral("GetCapabilities")));
        QCoreApplication::processEvents();
    }
    // The user's click on notice `id`: on its body ("default"), or on one of its buttons.
    void click(uint id, const QString &action = QStringLiteral("default")) const
    {
        server_sends(QStringLiteral("ActionInvoked"), QStringLiteral("us"), {QVariant::fromValue(id), action});
    }

    // Arguments of a recorded call, as the mock gives them back.
    static QStringList strings(const QVariant &v) { return qdbus_cast<QStringList>(v); }
    static QVariantMap map(const QVariant &v) { return qdbus_cast<QVariantMap>(v); }
};
