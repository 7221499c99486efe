#include "pop3_replies.h"

namespace platform {

namespace {

// RFC 1939 allows 512 octets; headers folded into one line by a careless server may be longer.
constexpr qsizetype kLongestLine = 64 * 1024;

} // namespace

void Pop3ReplyReader::feed(const QByteArray &bytes)
{
    buffer_ += bytes;
    qsizetype end = 0;
    while (!broken_ && (end = buffer_.indexOf('\n')) >= 0) {
        QByteArray line = buffer_.left(end);
        buffer_.remove(0, end + 1);
        if (line.endsWith('\r'))
            line.chop(1);
        take_line(std::move(line));
    }
    if (buffer_.size() > kLongestLine)
        broken_ = true;
}

void Pop3ReplyReader::take_line(QByteArray line)
{
    if (open_block_) {
        if (line == ".") {
            ready_.push_back(std::move(*open_block_));
            open_block_.reset();
        } else {
            if (line.startsWith('.'))
                line.remove(0, 1);
            open_block_->lines.push_back(std::move(line));
        }
        return;
    }
    Pop3Reply reply;
    reply.ok = line.startsWith("+OK");
    if (!reply.ok && !line.startsWith("-ERR")) {
        broken_ = true;
        return;
    }
    reply.text = line.mid(reply.ok ? 3 : 4).trimmed();
    const bool multi_line = !expected_.empty() && expected_.front();
    if (!expected_.empty())
        expected_.pop_front();
    if (reply.ok && multi_line)
        open_block_ = std::move(reply);
    else
        ready_.push_back(std::move(reply));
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
