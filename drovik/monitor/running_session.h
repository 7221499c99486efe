#pragma once

#include <cstdint>

#include "datastore/tdatetime.h"
#include "platform/dialup.h"

// The watched dial-up session as the monitor keeps it; the pages read it, and the mail page
// switches the forecast from boxes to balloons.
struct RunningSession {
    bool online = false;
    // The provider slot the session is priced by, 0 for none.
    std::uint8_t current_provider = 0;
    // A mobile-broadband or PPPoE session passes 2 GiB in an evening.
    std::int64_t session_bytes_in = 0;
    std::int64_t session_bytes_out = 0;
    std::int32_t session_speed = 1000000;
    datastore::TDateTime session_start = 10.0;
    datastore::TDateTime session_now = 1.0;
    // The forecast and the mail count go to a balloon by the clock instead of boxes.
    bool clock_hint_active = false;
    // The tariff row the session is charged by.
    std::uint8_t current_row = 0;
    platform::ConnectionHandle conn_handle = 0;
    platform::ConnectionHandle link_handle = 0;
    datastore::TDateTime session_duration = 0;
};
