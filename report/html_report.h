#pragma once

#include <optional>

#include <QByteArray>
#include <QDate>

#include "report/listing.h"

namespace report {

// What the saved report says besides the listing.
struct ReportHeading {
    enum Kind { Nothing, Provider, Card };
    Kind kind = Nothing;
    QString name;      // the provider's name or the card's text
    QDate from;
    QDate to;
    // From the window's last provider listing; nothing when no provider was listed.
    std::optional<bool> credit;
    float listed_cost_total = 0; // what a provider on credit must pay
    float balance = 0;           // what is left on a provider's account without credit
};

// The report file: Windows-1251 text, lines ended by CR LF, every text escaped for HTML.
QByteArray html_report(const ReportHeading &heading, const Listing &listing);

} // namespace report
