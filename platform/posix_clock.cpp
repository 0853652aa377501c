/*
 * Turns seconds since 1970 into local calendar fields, and reads the present moment as UTC fields,
 * through the reentrant C time calls.
 */
#include "platform/clock.h"

#include <ctime>

namespace platform {
namespace {

CalendarTime from_tm(const std::tm& parts) {
  // std::tm counts years from 1900 and months from 0, so a tm_mon of 0 becomes month 1.
  return CalendarTime{parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday,
                      parts.tm_hour,        parts.tm_min,     parts.tm_sec};
}

}  // namespace

CalendarTime local_time(std::int64_t seconds) {
  std::time_t moment = static_cast<std::time_t>(seconds);
  std::tm parts{};
  // A time the system cannot convert gives a default CalendarTime, not an error.
  if (!localtime_r(&moment, &parts)) return CalendarTime{};
  return from_tm(parts);
}

std::optional<CalendarTime> current_utc_time() {
  std::time_t now = std::time(nullptr);
  std::tm parts{};
  if (now == static_cast<std::time_t>(-1) || !gmtime_r(&now, &parts)) return std::nullopt;
  return from_tm(parts);
}

}  // namespace platform
