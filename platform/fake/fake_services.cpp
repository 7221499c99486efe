/*
 * Records what the code under test asks of each fake service and answers from fields a test set
 * beforehand. The POP3 fake drives a Pop3Dialogue through its scripted replies, either one reply
 * per event-loop turn or all at once, and reports the end through the caller's `done`. The tariff
 * and report fakes unpack the 51-byte name slots they are handed into byte arrays a test can
 * compare.
 */
#include "fake_services.h"

#include <algorithm>

namespace platform {
namespace {

// The first `count` of the nine 51-byte name slots a host passes.
std::vector<QByteArray> name_slots(const std::uint8_t *names, int count)
{
    std::vector<QByteArray> list;
    // At most nine slots are read whatever `count` says; zero or a negative count gives an empty
    // list.
    for (int i = 0; i < count && i < 9; ++i) {
        const std::uint8_t *slot = names + 51 * i;
        // The first byte is the length and the name follows it; a length above 50 is cut to 50, so
        // a slot with 60 in its first byte yields its 50 name bytes.
        list.emplace_back(reinterpret_cast<const char *>(slot + 1), std::min<int>(slot[0], 50));
    }
    return list;
}

} // namespace

void FakeClock::wait(int ms)
{
    waits.push_back(ms);
    // Nothing blocks: the wait is recorded and the clock moves on by exactly that many
    // milliseconds.
    advance_ms(ms);
}

std::optional<std::uint32_t> FakeRegistry::read(const QString &key, const QString &value)
{
    const auto it = values.find({key, value});
    if (it == values.end())
        return std::nullopt;
    return it->second;
}

bool FakeRegistry::write(const QString &key, const QString &value, std::uint32_t data)
{
    // A failing write leaves the stored values as they were.
    if (fail_writes)
        return false;
    values[{key, value}] = data;
    return true;
}

ConnectionHandle FakeDialup::first_link(ConnectionHandle c)
{
    const auto it = links.find(c);
    // A connection with no entry in `links` is its own first link.
    return it == links.end() ? c : it->second;
}

std::optional<IpProjection> FakeDialup::ip_projection(ConnectionHandle c)
{
    const auto it = projections.find(c);
    if (it == projections.end())
        return std::nullopt;
    return it->second;
}

std::optional<LinkStatistics> FakeDialup::statistics(ConnectionHandle c)
{
    const auto it = stats.find(c);
    if (it == stats.end())
        return std::nullopt;
    return it->second;
}

std::optional<QString> FakeDialup::hang_up(ConnectionHandle link)
{
    // Every hang-up is recorded, also one that is answered with `hang_up_error`.
    hang_ups.push_back(link);
    return hang_up_error;
}

bool FakeDialup::is_valid_new_entry_name(const QString &name)
{
    return !name.isEmpty() && !name.contains(u'/') && name != QStringLiteral(".") && name != QStringLiteral("..") &&
           std::find(entries.begin(), entries.end(), name) == entries.end();
}

std::optional<QString> FakeDialup::rename_entry(const QString &old_name, const QString &new_name)
{
    // A refused rename records nothing and leaves the entries as they were.
    if (rename_error)
        return rename_error;
    renames.emplace_back(old_name, new_name);
    std::replace(entries.begin(), entries.end(), old_name, new_name);
    return std::nullopt;
}

bool FakeDialup::edit_entry(const QString &name)
{
    edited.push_back(name);
    return dialogs_work;
}

bool FakeDialup::create_entry()
{
    ++created;
    return dialogs_work;
}

FakePop3Client::FakePop3Client()
{
    next_turn_.setSingleShot(true);
    next_turn_.setInterval(0);
    // Each timeout answers one reply and starts the timer again while the conversation goes on.
    QObject::connect(&next_turn_, &QTimer::timeout, &next_turn_, [this] {
        if (answer())
            next_turn_.start();
    });
}

void FakePop3Client::run(const Pop3Endpoint &endpoint, Pop3Dialogue &dialogue,
                         std::function<void(const QString &)> done)
{
    // Recorded before the busy check, so a refused run shows up too.
    endpoints.push_back(endpoint);
    if (busy()) {
        // A second conversation is refused at once through its own `done`; the running one goes on
        // untouched.
        done(QStringLiteral("идет другая проверка почты"));
        return;
    }
    dialogue_ = &dialogue;
    done_ = std::move(done);
    if (!synchronous) {
        next_turn_.start();
        return;
    }
    // Every reply is answered here, so `done` has run before `run` returns.
    while (answer()) {
    }
}

bool FakePop3Client::answer()
{
    if (dialogue_ == nullptr)
        return false;
    // A connection error ends the conversation before any reply is taken, so the script stays for
    // the next one.
    if (!connect_error.isEmpty()) {
        finish(connect_error);
        return false;
    }
    if (replies.empty()) {
        finish(QStringLiteral("the script ended"));
        return false;
    }
    const Pop3Reply reply = replies.front();
    replies.erase(replies.begin());
    Pop3Step step = dialogue_->on_reply(reply);
    // A StartTls step is answered at once by tls_started, taking no reply from the script.
    if (step.action == Pop3Step::StartTls)
        step = dialogue_->tls_started();
    if (step.action == Pop3Step::Send) {
        sent.push_back(step.command);
        return true;
    }
    // Finished counts as success and reaches `done` as an empty error; any other step ends with
    // its own error.
    finish(step.action == Pop3Step::Finished ? QString() : step.error);
    return false;
}

void FakePop3Client::cancel()
{
    finish(QStringLiteral("проверка прервана"));
}

void FakePop3Client::finish(const QString &error)
{
    next_turn_.stop();
    // With no conversation running, only the timer is stopped.
    if (dialogue_ == nullptr)
        return;
    // Cleared first, so busy() is false while `done` runs.
    dialogue_ = nullptr;
    // `done` may start the next conversation.
    const auto done = std::move(done_);
    // Emptied explicitly, since a moved-from function need not be empty; a `done_` set by a run
    // inside `done` is then the one kept.
    done_ = nullptr;
    done(error);
}

bool FakeTariffLibrary::load()
{
    ++loads;
    // Each load is counted; it succeeds only while `loadable` is set.
    loaded_ = loadable;
    return loaded_;
}

std::int32_t FakeTariffLibrary::show_tarif_form(std::intptr_t, std::uint8_t provider)
{
    tarif_forms.push_back(provider);
    if (during_call)
        during_call();
    return 1;
}

void FakeTariffLibrary::change_record(std::uint8_t count, const std::uint8_t *names)
{
    name_lists.push_back(name_slots(names, count));
    if (during_call)
        during_call();
}

float FakeTariffLibrary::money_on_time(std::uint8_t provider, std::uint8_t call, std::uint8_t *row, double start,
                                       double end)
{
    // The row is recorded as it came in, before `pricing` may write another through the pointer;
    // without `pricing` every call costs 0.
    const TariffCall c{provider, call, *row, start, end};
    pricing_calls.push_back(c);
    return pricing ? pricing(c, row) : 0.0f;
}

void FakeReportLibrary::show_report_form(std::intptr_t, const std::uint8_t *names, const QByteArray &card1,
                                         const QByteArray &card2)
{
    // Always nine slots, as the report form is handed no count.
    calls.push_back({name_slots(names, 9), card1, card2});
}

} // namespace platform
