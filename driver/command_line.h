#pragma once
// Reading the command line into the run settings.
#include <string>
#include <vector>

namespace driver {

enum class RunMode { menu, compile, multi_file, invalid, help, version };

// Reads the options and positional arguments (arguments[0] is the program
// itself) and removes the quotes from the names.
RunMode read_command_line(const std::vector<std::string>& arguments);

void show_usage();
// --help: the usage text and the long options.
void show_help();
// --version: the banner's first line alone.
void show_version();

}  // namespace driver
