#include "platform/clock.h"

#include "platform/win32_system.h"

namespace platform {
namespace {

CalendarTime from_system_time(const SYSTEMTIME& parts) {
  return CalendarTime{parts.wYear, parts.wMonth, parts.wDay, parts.wHour, parts.wMinute, parts.wSecond};
}

}  // namespace

CalendarTime local_time(std::int64_t seconds) {
  // File times count 100-nanosecond steps from 1601.
  ULARGE_INTEGER steps;
  steps.QuadPart = static_cast<ULONGLONG>(seconds + 11644473600LL) * 10000000ULL;
  FILETIME moment{steps.LowPart, steps.HighPart};
  SYSTEMTIME utc, local;
  // The time zone's rule for that date, so that a summer time is seen as one
  // also in winter.
  if (seconds < -11644473600LL || !FileTimeToSystemTime(&moment, &utc) ||
      !SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local))
    return CalendarTime{};
  return from_system_time(local);
}

std::optional<CalendarTime> current_utc_time() {
  SYSTEMTIME now;
  GetSystemTime(&now);
  return from_system_time(now);
}

}  // namespace platform
