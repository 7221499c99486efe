/*
 * Builds the report window's listings from the data files, with each row's numeric-cell bits and
 * an optional time span kept beside it. provider_listing keeps only the calls of slot p that lie
 * wholly inside the range. It sums their duration, cost and bytes, then appends an empty row and
 * four total rows. card_listing keeps the readings whose time falls in the range, then appends the
 * card's stored exit costs. day_range and previous_month supply the range both use.
 */
#include "listing.h"

#include <QCoreApplication>

#include "datastore/formats.h"

namespace report {
namespace {

using namespace datastore;

const Formats &formats() { return Formats::russian(); }

QString date_time(TDateTime value) { return formats().date_time_text(value); }

// Megabytes of a byte count summed in singles, and what they cost at a price per megabyte.
Listing::Row traffic_row(const QString &what, float bytes, float price)
{
    // Megabytes are bytes divided twice by 1024, so 1048576 bytes give 1; the cost cell is price
    // times megabytes, worked in double.
    const auto mb = static_cast<float>(bytes / 1024.0f / 1024.0f);
    return {QString(), what, realtostr(3, mb), formats().float_text(price) + kPriceMark,
            realtostr(2, static_cast<double>(price) * mb), QString(), QString()};
}

// A speed at the field's top stands for any faster one: shown, and written to a file, as a bound.
QString speed_text(std::uint16_t speed)
{
    // Only the top value gains the "≥" prefix, which leaves that cell text rather than a plain
    // number.
    return speed == kTopCallSpeed ? QStringLiteral("≥") + QString::number(speed) : QString::number(speed);
}

} // namespace

Listing::Row provider_captions()
{
    return {QCoreApplication::translate("Listing", "Начало сеанса"),
            QCoreApplication::translate("Listing", "Окончание сеанса"),
            QCoreApplication::translate("Listing", "Время"),
            QCoreApplication::translate("Listing", "Стоимость"),
            QCoreApplication::translate("Listing", "Скорость"),
            QCoreApplication::translate("Listing", "Принято байт"),
            QCoreApplication::translate("Listing", "Отправлено байт")};
}

Listing::Row card_captions()
{
    return {QCoreApplication::translate("Listing", "Дата и время"),
            QCoreApplication::translate("Listing", "IP адрес"),
            QCoreApplication::translate("Listing", "Принято Kb"),
            QCoreApplication::translate("Listing", "Отправлено Kb"),
            QCoreApplication::translate("Listing", "Скорость"),
            QCoreApplication::translate("Listing", "Стоимость In"),
            QCoreApplication::translate("Listing", "Стоимость Out")};
}

Range day_range(QDate first, QDate last)
{
    // Both ends are included, so choosing the same day twice still lists that whole day, from
    // midnight to its last second.
    return {compose({first.year(), first.month(), first.day()}, {0, 0, 0, 0}),
            compose({last.year(), last.month(), last.day()}, {23, 59, 59, 0})};
}

Listing provider_listing(const ProviderRecord &providers, const CallLogRecord &calls, int p, Range range,
                         float &cost_total)
{
    Listing listing{provider_captions(), {}, {}};
    double duration = 0;
    float cost = 0;
    float in = 0;
    float out = 0;
    // The log's own count, held within its 500 entries whatever the file says.
    const int n = call_count(providers, p);
    for (int b = 1; b <= n; ++b) {
        // A call that starts before the range or ends after it is skipped whole, even when most of
        // it lies inside.
        if (call_start(calls, p, b) < range.from || call_end(calls, p, b) > range.to)
            continue;
        const std::uint16_t speed = call_speed(calls, p, b);
        // 0b1111000 marks cells 3 to 6 as numbers; at the top speed bit 4 is cleared, because the
        // "≥" text is no number. Cell 2 carries the call's duration as a span.
        listing.add({date_time(call_start(calls, p, b)), date_time(call_end(calls, p, b)),
                     formats().time_text(call_duration(calls, p, b)), realtostr(3, call_cost(calls, p, b)),
                     speed_text(speed), formats().float_text(bytes_in(calls, p, b)),
                     formats().float_text(bytes_out(calls, p, b))},
                    speed == kTopCallSpeed ? 0b1101000 : 0b1111000, Listing::Span{2, call_duration(calls, p, b)});
        duration += call_duration(calls, p, b);
        cost += call_cost(calls, p, b);
        in += bytes_in(calls, p, b);
        out += bytes_out(calls, p, b);
    }
    const ProviderNumbers &numbers = provider_numbers(providers, p);
    listing.add({});
    listing.add({QString(), QCoreApplication::translate("Listing", "Потрачено времени:"), formats().time_text(duration)},
                0, Listing::Span{2, duration});
    // Bit 2 alone: the summed cost in cell 2.
    listing.add({QString(), QCoreApplication::translate("Listing", "Потрачено средств:"), realtostr(3, cost)}, 0b100);
    // Cells 2 to 4: megabytes, the price (with kPriceMark appended) and its cost.
    listing.add(traffic_row(QCoreApplication::translate("Listing", "   Принято Мбайт:"), in, numbers.price_mb_in), 0b11100);
    listing.add(traffic_row(QCoreApplication::translate("Listing", "Отправлено Мбайт:"), out, numbers.price_mb_out),
                0b11100);
    // The summed call cost replaces whatever cost_total held before.
    cost_total = cost;
    return listing;
}

QString speed_unit()
{
    return QCoreApplication::translate("Listing", " Мб/с");
}

Listing card_listing(const AdapterStatsRecord &adapters, int n, Range range)
{
    Listing listing{card_captions(), {}, {}};
    const QString unit = speed_unit();
    const int count = reading_count(adapters, n);
    for (int k = 1; k <= count; ++k) {
        const TDateTime when = reading_time(adapters, n, k);
        if (when < range.from || when > range.to)
            continue;
        // 0b1111100 marks cells 2 to 6 as numbers; the speed cell carries the unit from
        // speed_unit.
        listing.add({date_time(when), reading_ip(adapters, n, k).text(), realtostr(3, reading_in_kb(adapters, n, k)),
                     realtostr(3, reading_out_kb(adapters, n, k)),
                     QString::number(static_cast<std::uint16_t>(reading_speed(adapters, n, k))) + unit,
                     realtostr(3, reading_cost_in(adapters, n, k)), realtostr(3, reading_cost_out(adapters, n, k))},
                    0b1111100);
    }
    const CardExitCosts &totals = card_exit_costs(adapters, n);
    listing.add({});
    // Bits 5 and 6: the two stored exit costs sit under the "In" and "Out" cost columns.
    listing.add({QString(), QString(), QString(), QString(), QCoreApplication::translate("Listing", "Потрачено средств:"),
                 realtostr(3, totals.exit_cost_in), realtostr(3, totals.exit_cost_out)},
                0b1100000);
    return listing;
}

std::pair<QDate, QDate> previous_month(QDate today)
{
    // For any day in March, first is 1 February and last is that day plus daysInMonth − 1, so the
    // 28th or 29th.
    const QDate first = QDate(today.year(), today.month(), 1).addMonths(-1);
    return {first, first.addDays(first.daysInMonth() - 1)};
}

} // namespace report
