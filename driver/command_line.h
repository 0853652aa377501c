#pragma once
// Reading the command line into the run settings.
#include <string>
#include <vector>

namespace driver {

enum class RunMode { menu, compile, multi_file, invalid };

// Reads the options and positional arguments (arguments[0] is the program
// itself) and removes the quotes from the names.
RunMode read_command_line(const std::vector<std::string>& arguments);

// What -dSym[=Val] defines: the name (at most 65 characters) and its value.
struct DefinedSymbol {
  std::string name;
  int value = 1;
};

// -d symbols in command-line order, for the symbol table to enter.
const std::vector<DefinedSymbol>& command_line_symbols();
void reset_command_line();

void show_usage();

}  // namespace driver
