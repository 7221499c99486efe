// The start-up reading and the exit save of all five data files, each beside the plain system
// calls that move the same bytes, so their overhead can be read off one run; and the date texts
// that every row of a report carries.
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include "datastore/data_files.h"
#include "datastore/formats.h"

namespace fs = std::filesystem;
using namespace datastore;

namespace {

struct Folder {
    fs::path path;
    Folder()
    {
        std::string tmpl = (fs::temp_directory_path() / "velmora-bench-XXXXXX").string();
        path = ::mkdtemp(tmpl.data());
        auto data = make_data_set();
        save_all(*data, path);
    }
    ~Folder() { fs::remove_all(path); }
};

const std::array<std::pair<const char *, std::size_t>, 5> kFiles = {{
    {RecordFile<ProviderRecord>::name, sizeof(ProviderRecord)},
    {RecordFile<TariffRecord>::name, sizeof(TariffRecord)},
    {RecordFile<SettingsRecord>::name, sizeof(SettingsRecord)},
    {RecordFile<CallLogRecord>::name, sizeof(CallLogRecord)},
    {RecordFile<AdapterStatsRecord>::name, sizeof(AdapterStatsRecord)},
}};

void BM_LoadAll(benchmark::State &state)
{
    Folder folder;
    auto data = make_data_set();
    for (auto _ : state) {
        load_all(*data, folder.path);
        benchmark::DoNotOptimize(data->calls);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(sizeof(DataSet)));
}

void BM_PlainRead(benchmark::State &state)
{
    Folder folder;
    std::vector<char> buffer(sizeof(DataSet));
    for (auto _ : state) {
        for (const auto &[name, size] : kFiles) {
            const int fd = ::open((folder.path / name).c_str(), O_RDONLY);
            benchmark::DoNotOptimize(::read(fd, buffer.data(), size));
            ::close(fd);
        }
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(sizeof(DataSet)));
}

// The exit save: the five files as one commit (temporaries written, then synced together, the
// commit record, the renames, one sync of the folder).
void BM_SaveAll(benchmark::State &state)
{
    Folder folder;
    auto data = make_data_set();
    for (auto _ : state)
        benchmark::DoNotOptimize(save_all(*data, folder.path));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(sizeof(DataSet)));
}

// The same five writes each on its own, as during a run: each syncs the folder after its rename.
void BM_SaveEachOnItsOwn(benchmark::State &state)
{
    Folder folder;
    auto data = make_data_set();
    for (auto _ : state) {
        benchmark::DoNotOptimize(save_record(data->settings, folder.path));
        benchmark::DoNotOptimize(save_record(data->calls, folder.path));
        benchmark::DoNotOptimize(save_record(data->providers, folder.path));
        benchmark::DoNotOptimize(save_record(data->tariff, folder.path));
        benchmark::DoNotOptimize(save_record(data->adapters, folder.path));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(sizeof(DataSet)));
}

// The bare system calls of five durable writes; with argument 1 also the one folder sync that
// makes the renames last, so BM_SaveAll's own overhead is its distance from /1.
void BM_PlainDurableWrite(benchmark::State &state)
{
    Folder folder;
    std::vector<char> buffer(sizeof(DataSet));
    const bool sync_folder = state.range(0) != 0;
    for (auto _ : state) {
        for (const auto &[name, size] : kFiles) {
            const fs::path target = folder.path / name;
            const fs::path temp = folder.path / (std::string(".") + name + ".tmp");
            const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            benchmark::DoNotOptimize(::write(fd, buffer.data(), size));
            ::fsync(fd);
            ::close(fd);
            ::rename(temp.c_str(), target.c_str());
        }
        if (sync_folder) {
            const int dir = ::open(folder.path.c_str(), O_RDONLY | O_DIRECTORY);
            ::fsync(dir);
            ::close(dir);
        }
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(sizeof(DataSet)));
}

// A call's start as the report and the panel show it, a second apart each time.
void BM_DateTimeText(benchmark::State &state)
{
    const Formats &formats = Formats::russian();
    double t = 46000.5;
    for (auto _ : state) {
        benchmark::DoNotOptimize(formats.date_time_text(t));
        t += 1.0 / 86400;
    }
}

} // namespace

BENCHMARK(BM_LoadAll);
BENCHMARK(BM_PlainRead);
BENCHMARK(BM_SaveAll)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveEachOnItsOwn)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainDurableWrite)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DateTimeText);

BENCHMARK_MAIN();
