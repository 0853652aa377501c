#pragma once
#include <string>
#include <vector>

namespace driver {

// A whole run, as a compilation of its own: the command line (or the menu)
// decides between the usage text, multi-file mode and one compilation;
// every way ends in termination, whose exit level it returns.
int run(const std::vector<std::string>& arguments);

// One file of multi-file mode, a compilation of its own: its source name is
// a plain name, and its console text is appended to `console` instead of
// being written, so that the caller shows the files' blocks in order.
int run_collection_member(const std::vector<std::string>& arguments, std::string& console);

}  // namespace driver
