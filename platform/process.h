#pragma once
// The process: its identity, ending it, and starting the program itself
// again for multi-file mode.
#include <string>
#include <vector>

namespace platform {

int process_id();

// The path of the running program's own executable; argument zero is the
// fallback where the system cannot tell.
std::string own_executable_path(const std::string& argument_zero);

// Starts the program at path with the argument vector (argument zero
// included) and waits until it ends. Returns 0, or the system's error number
// when it could not be started.
int run_and_wait(const std::string& path, const std::vector<std::string>& arguments);

// Gives the processor to other processes for a moment.
void yield_processor();

[[noreturn]] void exit_process(int code);

}  // namespace platform
