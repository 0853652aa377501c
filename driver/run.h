#pragma once
#include "files/options.h"

#include <string>
#include <vector>

namespace driver {

// A whole run, as a compilation of its own: the command line (or the menu)
// decides between the usage text, multi-file mode and one compilation;
// every way ends in termination, whose exit level it returns.
int run(const std::vector<std::string>& arguments);

// The same run with its console text appended to `console` instead of
// written to standard output; runs like this one can go on at once on
// threads of their own.
int run_capturing(const std::vector<std::string>& arguments, std::string& console);

// One file of multi-file mode: a compilation of the options made for it,
// whose console text is appended to `console`.
int run_collection_member(const files::Options& options, std::string& console);

}  // namespace driver
