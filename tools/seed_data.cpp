// seed-data [--start-in-tray] [--balloons] [--demo-data] FOLDER [NAME...]: writes a data folder that this
// machine takes for its own (no first-run question) with providers calibrated to the given
// phonebook names and the machine's network interfaces assigned to the two cards. With
// --demo-data the first provider has a day and a night row, weekend rows and two holidays, and
// card 1 has a reading a day for the last week. With --mail=PORT the mail page reaches the mailbox
// "user" (password "secret") of a POP3 server on this machine's loopback at PORT. With --balloons
// a session's forecast is shown in a balloon, or as the desktop's notification.
#include <cstdio>
#include <filesystem>

#include <QCoreApplication>
#include <QDate>
#include <QStringList>

#include "datastore/data_files.h"
#include "datastore/scramble.h"
#include "drovik/adapters/card_logic.h"
#include "drovik/monitor/provider_calibration.h"
#include "platform/linux/linux_netifaces.h"
#include "platform/linux/linux_volume.h"
#include "platform/linux/sysroot.h"

namespace {

void add_demo_readings(datastore::DataSet &d)
{
    using namespace datastore;
    const QDate today = QDate::currentDate();
    float in = 0;
    float out = 0;
    for (int k = 1; k <= 7; ++k) {
        const QDate day = today.addDays(k - 7);
        in += 150000.0f * static_cast<float>(k % 3 + 1);
        out += 20000.0f * static_cast<float>(k % 2 + 1);
        reading_time(d.adapters, 1, k) = compose({day.year(), day.month(), day.day()}, {21, 0, 0, 0});
        reading_ip(d.adapters, 1, k).assign(QStringLiteral("192.168.1.10"));
        reading_in_kb(d.adapters, 1, k) = in;
        reading_out_kb(d.adapters, 1, k) = out;
        reading_speed(d.adapters, 1, k) = 1000;
        reading_cost_in(d.adapters, 1, k) = in / 1024 * 0.05f;
        reading_cost_out(d.adapters, 1, k) = out / 1024 * 0.05f;
    }
    set_reading_count(d.adapters, 1, 7);
    card_exit_costs(d.adapters, 1) = {in / 1024 * 0.05f, out / 1024 * 0.05f};
}

void add_demo_tariff(datastore::DataSet &d)
{
    using namespace datastore;
    TariffRecord &t = d.tariff;
    auto row = [&](int n, TimeOfDay from, TimeOfDay to, float price) {
        row_start(t, 1, n) = encode_time(from);
        row_end(t, 1, n) = encode_time(to);
        hour_price(t, 1, n) = price;
    };
    row(1, {8, 0, 0, 0}, {19, 59, 59, 0}, 30);
    row(2, {20, 0, 0, 0}, {7, 59, 59, 0}, 15);
    row(6, {0, 0, 0, 0}, {11, 59, 59, 0}, 10);
    row(7, {12, 0, 0, 0}, {23, 59, 59, 0}, 12);
    row(8, {0, 0, 0, 0}, {23, 59, 59, 0}, 5);
    row_flag(t, 1, row_on_flag(2)) = 1;
    row_flag(t, 1, kWeekendOnFlag) = 1;
    row_flag(t, 1, kRow7OnFlag) = 1;
    row_flag(t, 1, kHolidaysOnFlag) = 1;
    holiday(t, 1, 1) = encode_date({2027, 1, 1});
    holiday(t, 1, 2) = encode_date({2027, 1, 7});
    provider_flags(d.providers, 1).saturday = 1;
    provider_flags(d.providers, 1).sunday = 1;
    provider_numbers(d.providers, 1).balance = 250;
    provider_numbers(d.providers, 1).price_mb_in = 0.5f;
    provider_numbers(d.providers, 1).price_mb_out = 0.25f;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments();
    bool start_in_tray = false;
    bool balloons = false;
    bool demo_data = false;
    QString mail_port;
    while (args.size() > 1 && args[1].startsWith(QStringLiteral("--"))) {
        start_in_tray = start_in_tray || args[1] == QStringLiteral("--start-in-tray");
        balloons = balloons || args[1] == QStringLiteral("--balloons");
        demo_data = demo_data || args[1] == QStringLiteral("--demo-data");
        if (args[1].startsWith(QStringLiteral("--mail=")))
            mail_port = args[1].mid(7);
        args.removeAt(1);
    }
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: seed-data [--start-in-tray] [--balloons] [--demo-data] [--mail=PORT] FOLDER [PHONEBOOK-NAME...]\n");
        return 2;
    }
    const std::filesystem::path folder = args[1].toStdString();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);

    auto data = datastore::make_data_set();
    const QString identity = platform::LinuxVolume(platform::default_sysroot()).identity(folder);
    datastore::machine_id(data->providers)
        .assign_bytes(datastore::scramble(datastore::to_cp1251(identity), "817", datastore::ScrambleDirection::Forward));
    data->settings.pop3_port.assign(QStringLiteral("110"));
    data->settings.live_calc = 1;
    data->settings.start_in_tray = start_in_tray ? 1 : 0;
    data->settings.clock_hint = balloons ? 1 : 0;

    std::vector<std::string> names;
    for (qsizetype i = 2; i < args.size(); ++i)
        names.push_back(datastore::to_cp1251(args[i]));
    if (!names.empty())
        calibrate_providers(data->providers, data->tariff, data->settings, names);

    if (demo_data && !names.empty())
        add_demo_tariff(*data);

    assign_cards(data->adapters, make_snapshot(platform::LinuxNetInterfaces(platform::default_sysroot()).list()));

    if (demo_data)
        add_demo_readings(*data);
    if (!mail_port.isEmpty()) {
        // The mailbox "user"/"secret" of a private server on this machine, reached by hand.
        datastore::pop3_server(data->providers).assign(QStringLiteral("127.0.0.1"));
        datastore::pop3_user(data->providers).assign(QStringLiteral("user"));
        datastore::pop3_password(data->providers)
            .assign_bytes(datastore::scramble("secret", "947", datastore::ScrambleDirection::Forward));
        datastore::mail_address(data->providers).assign(QStringLiteral("user@localhost"));
        data->settings.pop3_port.assign(mail_port);
        data->settings.mail_via_lan = 1;
    }

    const auto errors = datastore::save_all(*data, folder);
    for (const auto &error : errors)
        std::fprintf(stderr, "%s\n", qUtf8Printable(error.text()));
    return errors.empty() ? 0 : 1;
}
