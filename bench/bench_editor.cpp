// Opening the tariff window as a user does: the files read, the controls built and filled, the
// window shown and painted.
#include <filesystem>

#include <QCoreApplication>


#include <benchmark/benchmark.h>

#include "datastore/data_files.h"
#include "kolvane/tariff_window.h"
#include "platform/fake/fake_dialogs.h"

namespace fs = std::filesystem;

namespace {

// Each iteration builds a new window for provider 1, fills it from the files, shows and paints it
// and runs pending events, so all of it is timed.
void BM_OpenTariffWindow(benchmark::State &state)
{
    std::string tmpl = (fs::temp_directory_path() / "velmora-bench-XXXXXX").string();
    const fs::path folder = ::mkdtemp(tmpl.data());
    auto data = datastore::make_data_set();
    // Provider 1 gets a name and one holiday, with its holidays flag set, so the window has values
    // to fill.
    datastore::provider_texts(data->providers, 1).name.assign(QStringLiteral("Домашний интернет"));
    datastore::row_flag(data->tariff, 1, datastore::kHolidaysOnFlag) = 1;
    datastore::holiday(data->tariff, 1, 1) = datastore::encode_date({2027, 1, 1});
    datastore::save_all(*data, folder);
    const fs::path old = fs::current_path();
    // The window is given no folder, so the saved files are reached through the current directory,
    // which is put back afterwards.
    fs::current_path(folder);
    platform::FakeDialogs dialogs;
    for (auto _ : state) {
        kolvane::TariffWindow window(nullptr, 1, dialogs);
        if (!window.fill_from_files())
            state.SkipWithError("the files could not be read");
        window.show();
        window.repaint();
        QCoreApplication::processEvents();
    }
    fs::current_path(old);
    fs::remove_all(folder);
}

} // namespace

BENCHMARK(BM_OpenTariffWindow)->Unit(benchmark::kMillisecond);
