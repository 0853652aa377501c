#pragma once
// The omlc_reference command line: the folder to write the reference pages
// into.
#include <string>
#include <vector>

namespace reference {

// The arguments after the program name; writes to the console and returns
// the exit code: 0 when every page was written, 2 otherwise.
int run_program(const std::vector<std::string>& arguments);

}  // namespace reference
