#pragma once

#include <vector>

#include <QDateTime>
#include <QString>

#include "report/listing.h"

namespace report {

// What the chart under a listing draws: a few named series of points.
struct ChartSeries {
    QString name;
    std::vector<std::pair<QDateTime, double>> points;
    bool right_axis = false; // drawn against the axis on the right
};

struct ChartData {
    QString left_title;
    QString right_title; // empty: no right axis
    std::vector<ChartSeries> series;
};

// The date axis of a chart over whole days: from the first day's start to a later midnight, its
// ticks a whole number of days apart, so that each label names one day.
struct DayAxis {
    QDateTime from;
    QDateTime to;
    int ticks = 2;
};
DayAxis day_axis(QDate first, QDate last);

// A provider: per day with listed calls, their cost and their online hours.
ChartData provider_chart(const datastore::ProviderRecord &providers, const datastore::CallLogRecord &calls, int p,
                         Range range);
// A card: the megabytes received and sent since the reading before each listed one. A reading
// holds the interface's 32-bit counters, so a drop means they wrapped at 4 GiB.
ChartData card_chart(const datastore::AdapterStatsRecord &adapters, int n, Range range);

} // namespace report
