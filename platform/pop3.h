#pragma once

#include <algorithm>
#include <functional>
#include <limits>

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

// The slow line a whole conversation must fit: a 28.8 kbit/s modem, ten bits to a byte with the
// start and stop bits.
constexpr qint64 kSlowLineBytesPerSecond = 28800 / 10;
// The most one listed message brings over it: a header block as large as real ones grow (long
// Received chains), its UIDL and LIST lines and the two commands.
constexpr qint64 kListedMessageBytes = 16 * 1024 + 256;
// TOP and LIST each wait a round trip of a dial-up line.
constexpr qint64 kDialUpRoundTripMs = 300;

// The longest one conversation may take in all. Each reply has its own limit of silence, but a
// server sending a byte now and then keeps within it for ever, and the page takes no other check
// meanwhile. Long enough for a real mailbox over the slow line.
struct Pop3Ceiling {
    qint64 fixed_ms = 120000; // connecting and logging in (36 s of it), a TLS handshake, STAT and QUIT
    qint64 per_message_ms =
        (kListedMessageBytes * 1000 + kSlowLineBytesPerSecond - 1) / kSlowLineBytesPerSecond + 2 * kDialUpRoundTripMs;

    // For a mailbox of `count` messages (none known before STAT), no longer than a timer holds.
    qint64 for_count(int count) const
    {
        return std::min<qint64>(fixed_ms + count * per_message_ms, std::numeric_limits<int>::max());
    }
};

struct Pop3Endpoint {
    QString host;
    int port = 110;
    Pop3Security security = Pop3Security::StartTls;
    int timeout_ms = 36000;       // to connect and log in
    int reply_timeout_ms = 36000; // then the most silence while a reply is awaited
    Pop3Ceiling ceiling{};        // and the most the whole conversation takes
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
