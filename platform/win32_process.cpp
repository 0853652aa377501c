/*
 * Windows answers for the process id, option arguments and usable cores, taken from the affinity
 * mask or else the processor count.
 */
#include "platform/process.h"

#include "platform/win32_system.h"

#include <bit>
#include <cstdint>

namespace platform {

int process_id() { return static_cast<int>(GetCurrentProcessId()); }

bool is_option_argument(const std::string& argument) {
  return !argument.empty() && (argument[0] == '-' || argument[0] == '/');
}

unsigned usable_cores() {
  DWORD_PTR process_mask = 0;
  DWORD_PTR system_mask = 0;
  // Each set bit of the process mask is a processor it may use: mask 0b1011 gives 3. A failed call
  // or an empty mask falls back to the system count, at least 1.
  if (GetProcessAffinityMask(GetCurrentProcess(), &process_mask, &system_mask) && process_mask != 0)
    return static_cast<unsigned>(std::popcount(static_cast<std::uint64_t>(process_mask)));
  SYSTEM_INFO info;
  GetSystemInfo(&info);
  return info.dwNumberOfProcessors > 0 ? static_cast<unsigned>(info.dwNumberOfProcessors) : 1u;
}

}  // namespace platform
