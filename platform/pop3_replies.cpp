/*
 * Turns bytes from the server into replies, in the order the commands were sent. expect() queues
 * the shape of each awaited reply and feed() adds bytes; both then run read_lines(), which cuts
 * whole lines for take_line() to turn into status replies or block lines. next() hands out the
 * finished replies first in, first out. Once a fault is set, no more lines are read.
 */
#include "pop3_replies.h"

namespace platform {

namespace {

// RFC 1939 allows 512 octets; headers folded into one line by a careless server may be longer.
constexpr qsizetype kLongestLine = 64 * 1024;

} // namespace

void Pop3ReplyReader::expect(bool multi_line, qsizetype limit)
{
    expected_.push_back({multi_line, limit});
    // Bytes that came before this command was expected are read now.
    read_lines();
}

void Pop3ReplyReader::feed(const QByteArray &bytes)
{
    buffer_ += bytes;
    read_lines();
}

void Pop3ReplyReader::read_lines()
{
    qsizetype start = 0;
    qsizetype end = 0;
    // Only as far as the replies asked for: what follows waits, and is stray if nothing asks.
    while (fault_ == Fault::None && (open_block_ || !expected_.empty()) && (end = buffer_.indexOf('\n', start)) >= 0) {
        QByteArray line = buffer_.mid(start, end - start);
        start = end + 1;
        if (line.endsWith('\r'))
            line.chop(1);
        take_line(std::move(line));
    }
    // An unfinished line stays in the buffer until more bytes arrive.
    buffer_.remove(0, start);
    if (fault_ == Fault::None && buffer_.size() > kLongestLine)
        fault_ = Fault::NotPop3;
}

void Pop3ReplyReader::take_line(QByteArray line)
{
    if (open_block_) {
        if (line == ".") {
            ready_.push_back(std::move(*open_block_));
            open_block_.reset();
            return;
        }
        // For example, the line "abc" costs 3 + 64 = 67 toward the limit.
        open_cost_ += line.size() + kLineCost;
        if (open_cost_ > open_limit_) {
            fault_ = Fault::TooLong;
            open_block_.reset();
            return;
        }
        if (line.startsWith('.'))
            line.remove(0, 1);
        open_block_->lines.push_back(std::move(line));
        return;
    }
    Pop3Reply reply;
    reply.ok = line.startsWith("+OK");
    if (!reply.ok && !line.startsWith("-ERR")) {
        fault_ = Fault::NotPop3;
        return;
    }
    reply.text = line.mid(reply.ok ? 3 : 4).trimmed();
    const Expected expected = expected_.front();
    expected_.pop_front();
    // A "-ERR" ends the reply even when several lines were expected.
    if (reply.ok && expected.multi_line) {
        open_block_ = std::move(reply);
        open_limit_ = expected.limit;
        open_cost_ = 0;
    } else {
        ready_.push_back(std::move(reply));
    }
}

std::optional<Pop3Reply> Pop3ReplyReader::next()
{
    if (ready_.empty())
        return std::nullopt;
    Pop3Reply reply = std::move(ready_.front());
    ready_.pop_front();
    return reply;
}

} // namespace platform
