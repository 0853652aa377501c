#pragma once
// Multi-file mode: each source named by a wild-card pattern or listed in an
// "@" file compiled as a compilation of its own, several at once, with only
// the command line's -d definitions, -q and long options.
#include <string>
#include <vector>

namespace driver {

// The source names of a wild-card pattern: every ordinary file that
// matches, with "." appended to a name without extension so that the child
// adds none.
std::vector<std::string> files_matching(const std::string& pattern);

// The command line that compiles one entry, as a program of its own would
// be started for it.
std::vector<std::string> child_arguments(const std::string& program, const std::string& entry);

void run_multi_file(const std::string& argument_zero);

}  // namespace driver
