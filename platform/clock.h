#pragma once
// Calendar time, for file times and the current time.
#include <cstdint>
#include <optional>

namespace platform {

struct CalendarTime {
  int year = 1980;  // full year
  int month = 1;    // 1..12
  int day = 1;      // 1..31
  int hour = 0;
  int minute = 0;
  int second = 0;
};

// A moment in seconds since 1970 (UTC) as local calendar time.
CalendarTime local_time(std::int64_t seconds);

// The current time in UTC; none when the system clock cannot be read.
std::optional<CalendarTime> current_utc_time();

}  // namespace platform
