#pragma once
// The process: its identity, how its command line marks options, ending it,
// and starting the program itself again for multi-file mode.
#include <string>
#include <vector>

namespace platform {

int process_id();

// True when a command-line argument is an option. On POSIX that is an
// argument beginning with "-", or exactly "/?" (which the usage text
// offers), since any other argument beginning with "/" is an absolute path.
// On Windows an option begins with "-" or "/".
bool is_option_argument(const std::string& argument);

// The path of the running program's own executable; argument zero is the
// fallback where the system cannot tell.
std::string own_executable_path(const std::string& argument_zero);

// Starts the program at path with the argument vector (argument zero
// included) as a child of multi-file mode and waits until it ends. Returns 0,
// or the system's error number when it could not be started; exit_code gets
// the child's exit code, or 128 plus the number of the signal that ended it.
int run_and_wait(const std::string& path, const std::vector<std::string>& arguments, int& exit_code);

// True in a process that run_and_wait started: such a child compiles one
// file and never starts children of its own. The mark is the environment
// variable OMLC_MULTI_FILE_CHILD holding the parent's process id, which
// counts only in a process whose parent has that id: a value a user sets,
// or one left in an environment a child hands on, marks no run.
bool is_multi_file_child();

[[noreturn]] void exit_process(int code);

}  // namespace platform
