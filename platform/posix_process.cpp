/*
 * POSIX answers for the process's id, which arguments are options, and how many cores the process
 * may use.
 */
#include "platform/process.h"

#include <sched.h>
#include <algorithm>
#include <thread>
#include <unistd.h>

namespace platform {

int process_id() { return static_cast<int>(getpid()); }

bool is_option_argument(const std::string& argument) {
  return (!argument.empty() && argument[0] == '-') || argument == "/?";
}

unsigned usable_cores() {
#if defined(__linux__)
  cpu_set_t allowed;
  // A failed affinity query or a zero count falls through to the hardware count, raised to 1 when
  // that is unknown (0).
  if (sched_getaffinity(0, sizeof allowed, &allowed) == 0 && CPU_COUNT(&allowed) > 0)
    return static_cast<unsigned>(CPU_COUNT(&allowed));
#endif
  return std::max(1u, std::thread::hardware_concurrency());
}

}  // namespace platform
