// Listing 300 messages from a local Dovecot through the POP3 client, as the mail page does:
// over STLS, over POP3 with TLS from the first byte, and in plain text.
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

} // namespace

// 0: STLS, 1: implicit TLS, 2: plain
BENCHMARK(BM_ListMailbox)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(5);
