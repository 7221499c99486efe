#pragma once

#include <deque>
#include <optional>
#include <vector>

#include <QByteArray>

namespace platform {

// One reply of a POP3 server: its status line and, for a command answered in several lines,
// those lines without the closing "." and with the dot-stuffing removed.
struct Pop3Reply {
    bool ok = false;
    QByteArray text; // the status line after "+OK" or "-ERR"
    std::vector<QByteArray> lines;
};

// Turns the bytes a POP3 server sends, in whatever pieces they arrive, into replies. The client
// says for each command it sends whether the answer comes in several lines (RFC 1939: a "+OK"
// then lines up to a lone "."; a "-ERR" is always one line).
class Pop3ReplyReader {
public:
    void expect(bool multi_line) { expected_.push_back(multi_line); }
    void feed(const QByteArray &bytes);
    // The next whole reply, in the order the commands were sent.
    std::optional<Pop3Reply> next();
    // A line longer than any server sends: the stream is broken.
    bool broken() const { return broken_; }

private:
    void take_line(QByteArray line);

    QByteArray buffer_;
    std::deque<bool> expected_;
    std::optional<Pop3Reply> open_block_;
    std::deque<Pop3Reply> ready_;
    bool broken_ = false;
};

} // namespace platform
