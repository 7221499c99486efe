/*
 * Builds on FormTest a window whose data is written to the folder before start. That data has two
 * providers, each with a balance of 20, and an hourly price of 30 for the second. SetUp then makes
 * the fakes report dial-up entries, traffic and a clock, starts the window and stops Timer1, so
 * that ticks come only from tick(). connect_line makes the fakes report a connection under
 * kHandle, and minutes() moves the fake clock between ticks. Subclasses change the data through
 * extra, and on_disk reads the folder back to check what the window saved.
 */
#pragma once

#include <QLabel>
#include <QTimer>

#include "form_fixture.h"

// The window over two providers, "Дом" and "Работа" (30 per hour), with a line that can be
// connected to "Работа" and a tick driven by hand.
inline constexpr platform::ConnectionHandle kHandle = 7;

class Monitor : public FormTest {
protected:
    void SetUp() override
    {
        auto data = datastore::make_data_set();
        datastore::provider_texts(data->providers, 1).name.assign(QStringLiteral("Дом"));
        datastore::provider_texts(data->providers, 2).name.assign(QStringLiteral("Работа"));
        datastore::provider_texts(data->providers, 2).server_ip.assign(QStringLiteral("195.34.10.7"));
        data->providers.slot_map[0] = 1;
        data->providers.slot_map[1] = 2;
        datastore::provider_numbers(data->providers, 1).balance = 20;
        datastore::provider_numbers(data->providers, 2).balance = 20;
        datastore::hour_price(data->tariff, 2, 1) = 30;
        data->settings.provider_count = 2;
        data->settings.live_calc = 1;
        // extra runs after every default above and before the save, so an override can replace any
        // of them.
        extra(*data);
        ASSERT_TRUE(datastore::save_all(*data, folder()).empty());

        fakes.dialup.entries = {QStringLiteral("Дом"), QStringLiteral("Работа")};
        fakes.dialup.projections[kHandle] = {QStringLiteral("10.0.0.2"), QStringLiteral("195.34.10.9")};
        fakes.dialup.stats[kHandle] = {2 * 1048576, 1048576, 115200};
        fakes.clock.time = datastore::compose({2026, 12, 8}, {10, 0, 0, 50});
        // 30 per hour for the span, and row 1.
        fakes.tariff_library.pricing = [](const platform::TariffCall &c, std::uint8_t *row) {
            *row = 1;
            // The span times 24 is taken as hours, so a span of 1/24 costs 1 * 30 = 30.
            return static_cast<float>((c.end - c.start) * 24 * 30);
        };
        child<QTimer>(start(), "Timer1")->stop();
    }
    virtual void extra(datastore::DataSet &) {}

    void connect_line() { fakes.dialup.connections = {{QStringLiteral("Работа"), kHandle}}; }
    void tick() { form->monitor().tick(); }
    // Minutes become milliseconds for the fake clock; for example, 1.5 becomes 90000.
    void minutes(double m) { fakes.clock.advance_ms(m * 60000); }
    QString text(const char *name) { return form->findChild<QLabel *>(QLatin1String(name))->text(); }
    std::unique_ptr<datastore::DataSet> on_disk()
    {
        auto d = datastore::make_data_set();
        EXPECT_TRUE(datastore::load_all(*d, folder()).empty());
        return d;
    }
};
