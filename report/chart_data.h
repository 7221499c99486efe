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

// A provider: per day with listed calls, their cost and their online hours.
ChartData provider_chart(const datastore::ProviderRecord &providers, const datastore::CallLogRecord &calls, int p,
                         Range range);
// A card: the megabytes received and sent since the reading before each listed one. A reading
// holds the interface's counters since it came up, so a drop means a restart: the new value is
// all that moved.
ChartData card_chart(const datastore::AdapterStatsRecord &adapters, int n, Range range);

} // namespace report
