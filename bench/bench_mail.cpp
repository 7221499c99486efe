// Listing 300 messages from a local Dovecot through the POP3 client, as the mail page does:
// over STLS, over POP3 with TLS from the first byte, and in plain text. Reading a header block
// near its cap as it arrives from the network, in pieces. And the memory the mail page takes to
// show a listing of 200,000 tiny messages.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include <QAbstractItemView>
#include <QApplication>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

#include "drovik/main_window.h"
#include "drovik/mail/mail_page.h"
#include "platform/fake/fake_services.h"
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

// A mailbox of tiny messages whose server has no UIDL (with it, 200,000 would not fit the
// listing's budget), answering at once: only what the page keeps is measured, not a script.
class GeneratedMailbox : public platform::Pop3Client {
public:
    explicit GeneratedMailbox(int count) : count_(count) {}
    void run(const platform::Pop3Endpoint &, platform::Pop3Dialogue &dialogue,
             std::function<void(const QString &)> done) override
    {
        platform::Pop3Step step = dialogue.on_reply({true, "ready", {}});
        while (step.action == platform::Pop3Step::Send)
            step = dialogue.on_reply(answer(step.command));
        done(step.action == platform::Pop3Step::Finished ? QString() : step.error);
    }
    void cancel() override {}
    bool busy() const override { return false; }

private:
    platform::Pop3Reply answer(const QByteArray &command) const
    {
        const QList<QByteArray> words = command.split(' ');
        if (words[0] == "STAT")
            return {true, QByteArray::number(count_) + " " + QByteArray::number(count_ * 100LL), {}};
        if (words[0] == "UIDL")
            return {false, "unknown command", {}};
        if (words[0] == "TOP")
            return {true, {}, {"From: a@b.ru", "To: user@localhost", "Subject: " + words[1]}};
        if (words[0] == "LIST")
            return {true, words[1] + " 100", {}};
        return {true, {}, {}};
    }
    int count_;
};

// A line of /proc/self/status in megabytes.
double status_mb(const std::string &field)
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind(field + ":", 0) == 0)
            return std::stod(line.substr(field.size() + 1)) / 1024.0;
    }
    return 0;
}

// The window over fakes, its mail page in front, checking a mailbox of 200,000 tiny messages:
// the memory before, at the peak of the check and with the listing shown.
void BM_ListingMemory(benchmark::State &state)
{
    platform::FakeServices fakes;
    GeneratedMailbox mailbox(static_cast<int>(state.range(0)));
    QTemporaryDir folder;
    MainWindow form(fakes.services({.pop3 = &mailbox}), folder.path().toStdString());
    form.findChild<QTimer *>(QStringLiteral("Timer1"))->stop();
    datastore::pop3_server(form.data().providers).assign(QStringLiteral("pop.home.ru"));
    datastore::pop3_user(form.data().providers).assign(QStringLiteral("user"));
    datastore::mail_address(form.data().providers).assign(QStringLiteral("user@localhost"));
    form.settings().pop3_port.assign(QStringLiteral("110"));
    form.settings().mail_via_lan = 1;
    form.show();
    form.findChild<QTabWidget *>(QStringLiteral("PageControl1"))
        ->setCurrentWidget(form.findChild<QWidget *>(QStringLiteral("suiTabSheet5")));
    QApplication::processEvents();
    auto *list = form.findChild<QAbstractItemView *>(QStringLiteral("MailLV"));
    double before = 0;
    for (auto _ : state) {
        before = status_mb("VmRSS");
        std::ofstream("/proc/self/clear_refs") << "5"; // the peak starts again from here
        form.findChild<QPushButton *>(QStringLiteral("suiButton16"))->click();
        QApplication::processEvents(); // drawn once
        if (list->model()->rowCount() != state.range(0))
            state.SkipWithError("the listing was incomplete");
    }
    state.counters["rss_before_MB"] = before;
    state.counters["peak_MB"] = status_mb("VmHWM");
    state.counters["rss_after_MB"] = status_mb("VmRSS");
}

} // namespace

BENCHMARK(BM_ListingMemory)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ReadHeaderBlock)->Arg(1460)->Arg(64 * 1024)->Unit(benchmark::kMillisecond);

// 0: STLS, 1: implicit TLS, 2: plain
BENCHMARK(BM_ListMailbox)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(5);
