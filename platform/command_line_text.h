#pragma once
// The single command line that Windows hands a new process, built from an
// argument vector (the tests start the programs with it).
#include <string>
#include <vector>

namespace platform {

// Each argument as the C runtime's command-line reader gives it back:
// arguments with blanks, tabs or double quotes (and empty ones) are put in
// double quotes, with a backslash before each quote they hold and the
// backslashes before such a quote doubled. Whatever an argument holds, the
// process started receives exactly that argument. Argument zero, the program's name,
// is read by simpler rules (up to the next quote, no escapes): it is always
// put in quotes and any quotes it holds are left out, as no file name has
// any.
std::string command_line_text(const std::vector<std::string>& arguments);

}  // namespace platform
