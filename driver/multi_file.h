#pragma once
// Multi-file mode: one child process per source named by a wild-card
// pattern or listed in an "@" file.
#include <string>
#include <vector>

namespace driver {

// The source names of a wild-card pattern: every ordinary file that
// matches, with "." appended to a name without extension so that the child
// adds none.
std::vector<std::string> files_matching(const std::string& pattern);

// The argument vector of the child that compiles one entry.
std::vector<std::string> child_arguments(const std::string& program, const std::string& entry);

void run_multi_file(const std::string& argument_zero);

}  // namespace driver
