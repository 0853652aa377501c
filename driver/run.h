#pragma once
#include <string>
#include <vector>

namespace driver {

// A whole run: the command line (or the menu) decides between the usage
// text, multi-file mode and one compilation; every way ends in termination,
// whose exit level it returns.
int run(const std::vector<std::string>& arguments);

// Clears the state of every module, as at the start of a process, and
// hands the lower folders the functions of the upper ones they call.
void reset_all();

}  // namespace driver
