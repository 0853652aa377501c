#pragma once
// The process: its identity, how its command line marks options, how many
// cores it may use, and ending it.
#include <string>

namespace platform {

int process_id();

// True when a command-line argument is an option. On POSIX that is an
// argument beginning with "-", or exactly "/?" (which the usage text
// offers), since any other argument beginning with "/" is an absolute path.
// On Windows an option begins with "-" or "/".
bool is_option_argument(const std::string& argument);

// The processors this process may run on (its affinity), at least 1.
unsigned usable_cores();

[[noreturn]] void exit_process(int code);

}  // namespace platform
