#pragma once

#include <functional>

#include <QString>

namespace platform {

class Pop3Dialogue;

struct MailHeaders {
    QString to;           // the first recipient's address
    QString from_address;
    QString from_name;
    QString sender;       // empty when the message has none
    QString subject;
};

enum class Pop3Security {
    Implicit, // TLS from the first byte (POP3S, port 995)
    StartTls, // upgraded with STLS when the server offers it, plain only where it offers nothing
};

struct Pop3Endpoint {
    QString host;
    int port = 110;
    Pop3Security security = Pop3Security::StartTls;
    int timeout_ms = 36000;       // to connect and log in
    int reply_timeout_ms = 36000; // then the most silence while a reply is awaited
};

// One POP3 conversation at a time, without blocking the window: the server's replies go to the
// dialogue, which says what to send. Certificates are checked against the system's authorities.
class Pop3Client {
public:
    virtual ~Pop3Client() = default;
    // `done` runs once, with an empty text on success, else the reason. The dialogue must live
    // until then.
    virtual void run(const Pop3Endpoint &endpoint, Pop3Dialogue &dialogue, std::function<void(const QString &error)> done) = 0;
    // Drops a running conversation without QUIT; `done` runs with the reason.
    virtual void cancel() = 0;
    virtual bool busy() const = 0;
};

} // namespace platform
