#pragma once
#include <string>
#include <vector>

namespace driver {

// A whole run, as a compilation of its own: the command line (or the menu)
// decides between the usage text, multi-file mode and one compilation;
// every way ends in termination, whose exit level it returns.
int run(const std::vector<std::string>& arguments);

}  // namespace driver
