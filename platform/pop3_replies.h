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
// then lines up to a lone "."; a "-ERR" is always one line) and how much of it may be kept.
// Bytes are read only as replies to commands already sent: a server answers nothing it was not
// asked, so whatever comes beyond is stray and never taken for the answer to a later command.
class Pop3ReplyReader {
public:
    enum class Fault {
        None,
        NotPop3, // a line no server sends, or longer than any server sends
        TooLong, // a multi-line reply past the limit its command gave
    };
    // What keeping one line of a reply costs beyond its text: its entry in the reply and its
    // allocation. Counting it bounds the memory of a reply of many short lines, not only its text.
    static constexpr qsizetype kLineCost = 64;

    // `limit`: the most a multi-line reply may take, each line counted as its text and kLineCost.
    void expect(bool multi_line, qsizetype limit = 64 * 1024);
    void feed(const QByteArray &bytes);
    // The next whole reply, in the order the commands were sent.
    std::optional<Pop3Reply> next();
    Fault fault() const { return fault_; }
    bool broken() const { return fault_ != Fault::None; }
    // Bytes have come that no command sent so far asked for.
    bool stray() const { return !buffer_.isEmpty() && expected_.empty() && !open_block_; }

private:
    struct Expected {
        bool multi_line;
        qsizetype limit;
    };
    void read_lines();
    void take_line(QByteArray line);

    QByteArray buffer_;
    std::deque<Expected> expected_;
    std::optional<Pop3Reply> open_block_;
    qsizetype open_limit_ = 0;
    qsizetype open_cost_ = 0;
    std::deque<Pop3Reply> ready_;
    Fault fault_ = Fault::None;
};

} // namespace platform
