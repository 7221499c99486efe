// The library as the program loads it: by full path, entries by name, data in the current folder.
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>

#include <QApplication>
#include <QDateTime>
#include <QDialog>
#include <QTemporaryDir>
#include <QTimer>

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "datastore/data_files.h"
#include "datastore/qt_time.h"
#include "kolvane/file_sets.h"
#include "kolvane/maintenance.h"
#include "support/child.h"
#include "support/file_state.h"
#include "support/kills.h"
#include "support/qt_print.h"

namespace fs = std::filesystem;
using namespace datastore;

namespace {

using MoneyOnTime = float (*)(std::uint8_t, std::uint8_t, std::uint8_t *, double, double);
using ChangeRecord = void (*)(std::uint8_t, const std::uint8_t *);
using LastError = std::int32_t (*)(char *, std::int32_t);

class Exports : public ::testing::Test {
protected:
    void SetUp() override
    {
        handle_ = ::dlopen(VELMORA_BIN_DIR "/Kolvane.so", RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(handle_, nullptr) << ::dlerror();
        money_on_time = reinterpret_cast<MoneyOnTime>(::dlsym(handle_, "money_on_time"));
        change_record = reinterpret_cast<ChangeRecord>(::dlsym(handle_, "change_record"));
        last_error = reinterpret_cast<LastError>(::dlsym(handle_, "kolvane_last_error"));
        ASSERT_TRUE(money_on_time && change_record && last_error && ::dlsym(handle_, "show_tarif_form"));
        old_dir_ = fs::current_path();
        fs::current_path(folder());
    }
    void TearDown() override
    {
        fs::current_path(old_dir_);
        if (handle_ != nullptr)
            ::dlclose(handle_);
    }
    fs::path folder() const { return dir_.path().toStdString(); }

    // Slot 1 named A with the whole day at 30 per hour, slot 2 named B.
    void write_files()
    {
        auto d = make_data_set();
        provider_texts(d->providers, 1).name.assign_bytes("A");
        provider_texts(d->providers, 2).name.assign_bytes("B");
        d->providers.slot_map[0] = 1;
        d->providers.slot_map[1] = 2;
        provider_numbers(d->providers, 2).balance = 7.5f;
        hour_price(d->tariff, 1, 1) = 30;
        row_end(d->tariff, 1, 1) = encode_time({23, 59, 59, 0});
        d->settings.provider_count = 2;
        std::memset(d->settings.reserved, 0x77, 3);
        ASSERT_TRUE(save_all(*d, folder()).empty());
    }
    std::string error_text()
    {
        char text[512];
        last_error(text, sizeof text);
        return text;
    }

    MoneyOnTime money_on_time = nullptr;
    ChangeRecord change_record = nullptr;
    LastError last_error = nullptr;

private:
    QTemporaryDir dir_;
    fs::path old_dir_;
    void *handle_ = nullptr;
};

std::vector<std::uint8_t> names_block(const std::vector<std::string> &names)
{
    std::vector<std::uint8_t> block(459, 0);
    for (std::size_t i = 0; i < names.size(); ++i) {
        block[51 * i] = static_cast<std::uint8_t>(names[i].size());
        std::memcpy(block.data() + 51 * i + 1, names[i].data(), names[i].size());
    }
    return block;
}

// The library takes "now" from the clock, and the weekday search dates its rows by it: these cases
// run on fixed clocks (the test command starts them under faketime, once on the day of their span
// and once days later), so each run takes the same path through the search whatever day it is.
// Started without a fixed clock they still hold, on whichever path today gives.
class ExportsOnAFixedClock : public Exports {
protected:
    void SetUp() override
    {
        Exports::SetUp();
        const char *fixed = std::getenv("VELMORA_FIXED_CLOCK");
        if (fixed == nullptr)
            return;
        const QDateTime expected = QDateTime::fromString(QString::fromLatin1(fixed), Qt::ISODate);
        ASSERT_TRUE(expected.isValid()) << fixed;
        const qint64 drift = expected.secsTo(QDateTime::currentDateTime());
        ASSERT_TRUE(drift >= 0 && drift < 60) << "the clock is not held at " << fixed;
    }
};

} // namespace

TEST_F(ExportsOnAFixedClock, PricesASpanFromTheFilesAndSeesTheirChanges)
{
    write_files();
    std::uint8_t row = 0;
    const double start = compose({2026, 12, 8}, {10, 0, 0, 0});
    EXPECT_FLOAT_EQ(money_on_time(1, 0, &row, start, start + 0.5 / 24), 15.0f);
    EXPECT_EQ(row, 1);
    EXPECT_EQ(last_error(nullptr, 0), 0);

    auto tariff = std::make_unique<TariffRecord>();
    ASSERT_FALSE(load_record_strict(*tariff, folder()).has_value());
    hour_price(*tariff, 1, 1) = 60;
    ASSERT_FALSE(save_record(*tariff, folder()).has_value());
    EXPECT_FLOAT_EQ(money_on_time(1, 0, &row, start, start + 0.5 / 24), 30.0f);
}

// The weekday search dates the rows by today, the day the pricing runs: a night that ended today
// is found at its night row, one that ended days ago is not and falls back to the day row. Both
// whatever day the test runs on, since no weekend day is ticked.
TEST_F(Exports, TheWeekdaySearchDatesItsRowsByToday)
{
    write_files();
    auto tariff = std::make_unique<TariffRecord>();
    ASSERT_FALSE(load_record_strict(*tariff, folder()).has_value());
    row_start(*tariff, 1, 1) = encode_time({8, 0, 0, 0});
    row_end(*tariff, 1, 1) = encode_time({19, 59, 59, 0});
    row_start(*tariff, 1, 2) = encode_time({20, 0, 0, 0});
    row_end(*tariff, 1, 2) = encode_time({7, 59, 59, 0});
    hour_price(*tariff, 1, 2) = 15;
    row_flag(*tariff, 1, row_on_flag(2)) = 1;
    ASSERT_FALSE(save_record(*tariff, folder()).has_value());

    const double today = date_of(to_tdatetime(QDateTime::currentDateTime()));
    const double an_hour = 1.0 / 24;
    const struct {
        const char *what;
        double end_day;
        float cost;
        int row;
    } cases[] = {{"a night that ended today", today, 15.0f, 2}, {"a night that ended two days ago", today - 2, 30.0f, 1}};
    for (const auto &c : cases) {
        std::uint8_t row = 0;
        const double end = c.end_day + an_hour / 2;
        EXPECT_FLOAT_EQ(money_on_time(1, 0, &row, end - an_hour, end), c.cost) << c.what;
        EXPECT_EQ(row, c.row) << c.what;
    }
}

TEST_F(Exports, AMissingTariffFileIsNamedAndCostsNothing)
{
    write_files();
    fs::remove(folder() / "Тариф.dat");
    std::uint8_t row = 5;
    EXPECT_EQ(money_on_time(1, 0, &row, 46364.4, 46364.5), 0.0f);
    EXPECT_EQ(row, 5);
    EXPECT_NE(error_text().find("Тариф.dat"), std::string::npos) << error_text();
    EXPECT_NE(error_text().find("No such file or directory"), std::string::npos);
    const std::int32_t full = last_error(nullptr, 0);
    char cut[8];
    EXPECT_EQ(last_error(cut, sizeof cut), full);
    EXPECT_EQ(std::strlen(cut), 7u);
}

TEST_F(Exports, RefusesSlotsAndCountsOutsideTheRecords)
{
    write_files();
    const FileState before = file_state(folder() / "Провайдер инфо.dat");
    std::uint8_t row = 4;
    EXPECT_EQ(money_on_time(10, 0, &row, 46364.4, 46364.5), 0.0f);
    EXPECT_EQ(row, 4);
    EXPECT_GT(last_error(nullptr, 0), 0);
    const auto block = names_block({"A"});
    change_record(0, block.data());
    EXPECT_GT(last_error(nullptr, 0), 0);
    change_record(10, block.data());
    EXPECT_EQ(file_state(folder() / "Провайдер инфо.dat"), before) << "nothing written";
}

TEST_F(Exports, ChangeRecordRebuildsTheSlotsAndKeepsTheSettingsBytes)
{
    write_files();
    const auto block = names_block({"B", "A", "C"});
    change_record(3, block.data());
    EXPECT_EQ(last_error(nullptr, 0), 0) << error_text();
    auto data = make_data_set();
    ASSERT_TRUE(load_all(*data, folder()).empty());
    EXPECT_EQ(provider_texts(data->providers, 1).name.bytes(), "B");
    EXPECT_EQ(provider_numbers(data->providers, 1).balance, 7.5f);
    EXPECT_EQ(hour_price(data->tariff, 2, 1), 30.0f);
    EXPECT_EQ(data->settings.provider_count, 3);
    EXPECT_EQ(data->settings.reserved[0], 0x77);
    EXPECT_EQ(fs::file_size(folder() / "Настройки.ini"), 60u);
}

TEST_F(Exports, TheEditorIsModalCaptionedAndGoneWhenItReturns)
{
    write_files();
    auto providers = std::make_unique<ProviderRecord>();
    ASSERT_FALSE(load_record_strict(*providers, folder()).has_value());
    provider_texts(*providers, 2).name.assign(QString(50, u'Ж'));
    ASSERT_FALSE(save_record(*providers, folder()).has_value());

    using ShowTarifForm = std::int32_t (*)(std::intptr_t, std::uint8_t);
    auto show = reinterpret_cast<ShowTarifForm>(::dlsym(::dlopen(VELMORA_BIN_DIR "/Kolvane.so", RTLD_NOW), "show_tarif_form"));
    QWidget owner;
    QString caption;
    QTimer::singleShot(200, [&] {
        QWidget *editor = QApplication::activeModalWidget();
        ASSERT_NE(editor, nullptr);
        caption = editor->windowTitle();
        editor->close(); // the title bar's close box
    });
    EXPECT_EQ(show(reinterpret_cast<std::intptr_t>(&owner), 2), 2);
    EXPECT_EQ(caption, QString(QStringLiteral("Настройки провайдера ") + QString(50, u'Ж')));
    EXPECT_EQ(caption.size(), 71);
    EXPECT_TRUE(owner.findChildren<QDialog *>().isEmpty()) << "no window outlives the call";
}

TEST_F(Exports, AFailedWriteLeavesEveryFileAsItWas)
{
    write_files();
    const auto before = folder_bytes(folder());
    const auto block = names_block({"A", "B", "C"});
    // A file-size limit between the small files and the call log.
    EXPECT_TRUE(in_child_with_file_limit(100000, [&] {
        change_record(3, block.data());
        char text[512];
        last_error(text, sizeof text);
        return std::strstr(text, "Соединения.dat") != nullptr;
    })) << "the error names the call log";
    EXPECT_EQ(folder_bytes(folder()), before) << "no file of the rebuild, nor a temporary, is left";
}

// The rebuild moves each provider's name, prices, balance and calls to new slots in five files: a
// kill after any of its steps, and the library's next entry (here the pricing), leave each
// provider whole in one slot.
TEST_F(Exports, AKillDuringARebuildLeavesEachProviderWholeInOneSlot)
{
    write_files();
    {
        auto d = make_data_set();
        ASSERT_TRUE(load_all(*d, folder()).empty());
        call_cost(d->calls, 1, 1) = 'A';
        call_cost(d->calls, 2, 1) = 'B';
        ASSERT_TRUE(save_all(*d, folder()).empty());
    }
    const auto block = names_block({"Z", "A", "B"}); // a new entry first: every slot moves
    std::uint8_t row = 0;
    expect_each_kill_leaves_before_or_after(
        folder(),
        [&] {
            // What change_record runs, from the logic linked here: the kill watches its write steps.
            auto d = make_data_set();
            if (!kolvane::read_all_files(*d)) {
                kolvane::change_record(*d, kolvane::phonebook_list(3, block.data()));
                kolvane::write_all_files(*d);
            }
        },
        [&] { money_on_time(1, 0, &row, 46000.0, 46000.01); },
        [&](int) {
            auto d = make_data_set();
            ASSERT_TRUE(load_all(*d, folder()).empty());
            int seen = 0;
            for (int p = 1; p <= 3; ++p) {
                const std::string name(provider_texts(d->providers, p).name.bytes());
                SCOPED_TRACE("slot " + std::to_string(p) + " named " + name);
                if (name == "A") {
                    EXPECT_EQ(hour_price(d->tariff, p, 1), 30.0f);
                    EXPECT_EQ(call_cost(d->calls, p, 1), 'A');
                    ++seen;
                } else if (name == "B") {
                    EXPECT_EQ(provider_numbers(d->providers, p).balance, 7.5f);
                    EXPECT_EQ(call_cost(d->calls, p, 1), 'B');
                    ++seen;
                }
            }
            EXPECT_EQ(seen, 2);
        });
}

// A damaged "Тариф.dat" must not turn into credit on the balance: a price no tariff can hold
// refuses the call and names its row; a garbage price in a row that is never charged does not.
TEST_F(ExportsOnAFixedClock, APriceNoTariffCanHoldIsRefusedNamingItsRow)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        const char *what;
        int row;
        float price;
        int flag;     // switched on besides, -1: none
        bool refused;
    } cases[] = {
        {"negative first row", 1, -1176.8f, -1, true},
        {"NaN in a switched-on weekday row", 2, nan, row_on_flag(2), true},
        {"NaN in an off row below a switched-on one", 2, nan, row_on_flag(3), true},
        {"minus infinity in the weekend row", 6, -inf, -1, true},
        {"infinity in the holiday row, holidays on", 8, inf, kHolidaysOnFlag, true},
        {"NaN in a weekday row never reached", 3, nan, -1, false},
        {"negative second weekend row, switched off", 7, -4.18e25f, -1, false},
        {"negative holiday row, holidays off", 8, -1, -1, false},
        {"minus zero", 1, -0.0f, -1, false},
    };
    const double start = compose({2026, 12, 8}, {10, 0, 0, 0});
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        write_files();
        auto tariff = std::make_unique<TariffRecord>();
        ASSERT_FALSE(load_record_strict(*tariff, folder()).has_value());
        hour_price(*tariff, 1, c.row) = c.price;
        if (c.flag >= 0)
            row_flag(*tariff, 1, c.flag) = 1;
        ASSERT_FALSE(save_record(*tariff, folder()).has_value());
        std::uint8_t row = 5;
        const float cost = money_on_time(1, 0, &row, start, start + 0.5 / 24);
        if (c.refused) {
            EXPECT_EQ(cost, 0.0f);
            EXPECT_EQ(row, 5);
            EXPECT_NE(error_text().find("Тариф.dat"), std::string::npos) << error_text();
            EXPECT_NE(error_text().find("строки " + std::to_string(c.row) + " "), std::string::npos) << error_text();
        } else {
            EXPECT_EQ(last_error(nullptr, 0), 0) << error_text();
            EXPECT_FLOAT_EQ(cost, c.row == 1 ? 0.0f : 15.0f);
        }
    }

    // Each price a single, their cost none.
    {
        SCOPED_TRACE("3e38 an hour for two hours");
        write_files();
        auto tariff = std::make_unique<TariffRecord>();
        ASSERT_FALSE(load_record_strict(*tariff, folder()).has_value());
        hour_price(*tariff, 1, 1) = 3e38f;
        ASSERT_FALSE(save_record(*tariff, folder()).has_value());
        std::uint8_t row = 5;
        EXPECT_EQ(money_on_time(1, 0, &row, start, start + 2.0 / 24), 0.0f);
        EXPECT_NE(error_text().find("слишком велика"), std::string::npos) << error_text();
    }

    // A new installation's tariff: every byte zero, nothing charged and nothing wrong.
    ASSERT_FALSE(save_record(*std::make_unique<TariffRecord>(), folder()).has_value());
    std::uint8_t row = 5;
    EXPECT_EQ(money_on_time(1, 0, &row, start, start + 0.5 / 24), 0.0f);
    EXPECT_EQ(last_error(nullptr, 0), 0) << error_text();
}
