// The report's work that a user waits for: listing a full call log and a full card store, and
// writing each listing as HTML and as CSV.
#include <filesystem>

#include <QDateEdit>
#include <QListWidget>

#include <benchmark/benchmark.h>

#include "platform/fake/fake_dialogs.h"
#include "platform/fake/fake_services.h"
#include "report/report_window.h"

#include "report/csv_report.h"
#include "report/html_report.h"
#include "report/listing.h"

using namespace datastore;

namespace {

// Provider 1 gets 497 calls, call b starting at 46000 + b·0.5 and lasting 0.02 (call 1: 46000.5 to
// 46000.52), each costing 1.25 with 123456789 bytes in; card 1 gets kReadings readings spaced the
// same way, reading k counting 1.5·k. The next-call mark is set to 498, one past the last call
// written.
std::unique_ptr<DataSet> full_data()
{
    auto d = make_data_set();
    provider_texts(d->providers, 1).name.assign(QStringLiteral("Домашний интернет"));
    for (int b = 1; b <= 497; ++b) {
        call_start(d->calls, 1, b) = 46000 + b * 0.5;
        call_end(d->calls, 1, b) = 46000 + b * 0.5 + 0.02;
        call_duration(d->calls, 1, b) = 0.02;
        call_cost(d->calls, 1, b) = 1.25f;
        bytes_in(d->calls, 1, b) = 123456789;
    }
    set_next_call(d->providers, 1, 498);
    for (int k = 1; k <= kReadings; ++k) {
        reading_time(d->adapters, 1, k) = 46000 + k * 0.5;
        reading_ip(d->adapters, 1, k).assign(QStringLiteral("192.168.1.10"));
        reading_in_kb(d->adapters, 1, k) = 1.5f * static_cast<float>(k);
    }
    set_reading_count(d->adapters, 1, kReadings);
    return d;
}

// One range shared by every listing here, from 2000-01-01 to 2100-01-01.
const report::Range kAll = report::day_range({2000, 1, 1}, {2100, 1, 1});

void BM_ProviderListing(benchmark::State &state)
{
    const auto d = full_data();
    // provider_listing writes its sum into total, which the loop does not read.
    float total = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(report::provider_listing(d->providers, d->calls, 1, kAll, total));
}

void BM_CardListing(benchmark::State &state)
{
    const auto d = full_data();
    for (auto _ : state)
        benchmark::DoNotOptimize(report::card_listing(d->adapters, 1, kAll));
}

void BM_Export(benchmark::State &state)
{
    const auto d = full_data();
    float total = 0;
    // The listing is built once, before the loop, so only the writing is timed; range(0) picks the
    // provider listing (0) or the card listing (1), range(1) HTML (0) or CSV (1).
    const report::Listing listing = state.range(0) == 0 ? report::provider_listing(d->providers, d->calls, 1, kAll, total)
                                                        : report::card_listing(d->adapters, 1, kAll);
    // The heading is used only for HTML; for the card listing total stays 0.
    const report::ReportHeading heading{report::ReportHeading::Provider, QStringLiteral("Домашний интернет"),
                                        {2026, 1, 1}, {2026, 12, 31}, false, total};
    for (auto _ : state) {
        if (state.range(1) == 0)
            benchmark::DoNotOptimize(report::html_report(heading, listing));
        else
            benchmark::DoNotOptimize(report::csv_report(listing));
    }
}

// What the user waits for in the window: the listing, the table filled and the chart drawn.
void BM_WindowListing(benchmark::State &state)
{
    namespace fs = std::filesystem;
    std::string tmpl = (fs::temp_directory_path() / "velmora-bench-XXXXXX").string();
    const fs::path folder = ::mkdtemp(tmpl.data());
    save_all(*full_data(), folder);
    const fs::path old = fs::current_path();
    fs::current_path(folder);
    platform::FakeDialogs dialogs;
    report::ReportInputs inputs;
    // Every name but the first is a dash, and the first matches provider 1's name in the saved
    // data.
    inputs.names.fill(QStringLiteral("-"));
    inputs.names[0] = QStringLiteral("Домашний интернет");
    platform::FakeClock clock;
    report::ReportWindow window(nullptr, inputs, dialogs, clock, [](const QString &) { return true; });
    window.read_files();
    window.show_start_state();
    // The start date is moved back to 2000-01-01, as in kAll.
    window.findChild<QDateEdit *>(QStringLiteral("DTP11"))->setDate({2000, 1, 1});
    auto *names = window.findChild<QListWidget *>(QStringLiteral("Prov_spis"));
    for (auto _ : state) {
        // Selecting row 0 before each click gives on_provider_clicked the provider to list.
        names->setCurrentRow(0);
        window.on_provider_clicked();
    }
    // The working directory is restored before the folder is removed.
    fs::current_path(old);
    fs::remove_all(folder);
}

} // namespace

BENCHMARK(BM_WindowListing)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProviderListing)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CardListing)->Unit(benchmark::kMillisecond);
// {provider, card} x {HTML, CSV}
BENCHMARK(BM_Export)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond);
