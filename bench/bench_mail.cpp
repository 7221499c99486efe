// Listing 300 messages from a local Dovecot through the POP3 client, as the mail page does:
// over STLS, over POP3 with TLS from the first byte, and in plain text. And reading a header
// block near its cap as it arrives from the network, in pieces.
#include <benchmark/benchmark.h>

#include "platform/linux/linux_pop3.h"
#include "support/dovecot.h"
#include "support/wait.h"

namespace {

void BM_ListMailbox(benchmark::State &state)
{
    PrivateDovecot server;
    if (!server.ok()) {
        state.SkipWithError("no private Dovecot (dovecot-pop3d)");
        return;
    }
    for (int i = 1; i <= 300; ++i)
        server.deliver("From: a@b.ru\r\nTo: user@localhost\r\nSubject: " + QByteArray::number(i) + "\r\n\r\nx\r\n");
    platform::LinuxPop3Client client(server.trust_root());
    const bool tls = state.range(0) != 2;
    const platform::Pop3Endpoint endpoint{QStringLiteral("localhost"), state.range(0) == 1 ? server.tls_port() : server.port(),
                                          state.range(0) == 1 ? platform::Pop3Security::Implicit
                                                              : platform::Pop3Security::StartTls,
                                          30000};
    for (auto _ : state) {
        auto listing = platform::Pop3Dialogue::listing("user", "secret", tls);
        std::optional<QString> result;
        client.run(endpoint, listing, [&](const QString &error) { result = error; });
        wait_until([&] { return result.has_value(); }, 30000);
        if (listing.messages().size() != 300)
            state.SkipWithError("the listing was incomplete");
    }
}

// A header block near its cap (7000 lines of 80 octets), fed in pieces of `range(0)` octets.
void BM_ReadHeaderBlock(benchmark::State &state)
{
    const QByteArray line = QByteArray("X-Header: ").append(QByteArray(68, 'x')).append("\r\n");
    const QByteArray block = QByteArray("+OK\r\n").append(line.repeated(7000)).append(".\r\n");
    const qsizetype piece = state.range(0);
    for (auto _ : state) {
        platform::Pop3ReplyReader reader;
        reader.expect(true, 1 << 20);
        for (qsizetype at = 0; at < block.size(); at += piece)
            reader.feed(block.mid(at, piece));
        auto reply = reader.next();
        if (!reply || reply->lines.size() != 7000)
            state.SkipWithError("the block was not read whole");
        benchmark::DoNotOptimize(reply);
    }
    state.SetBytesProcessed(state.iterations() * block.size());
}

} // namespace

BENCHMARK(BM_ReadHeaderBlock)->Arg(1460)->Arg(64 * 1024)->Unit(benchmark::kMillisecond);

// 0: STLS, 1: implicit TLS, 2: plain
BENCHMARK(BM_ListMailbox)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(5);
