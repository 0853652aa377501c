#pragma once
// Reading the command line into the run settings.
#include <string>
#include <vector>

namespace driver {

enum class RunMode { menu, compile, multi_file, invalid };

// Reads the options and positional arguments (arguments[0] is the program
// itself) and removes the quotes from the names.
RunMode read_command_line(const std::vector<std::string>& arguments);

void show_usage();

}  // namespace driver
