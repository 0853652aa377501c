#pragma once
// Reading the command line into the options of a run, before the
// compilation that they are handed to is constructed.
#include "compiler/context.h"
#include "files/options.h"

#include <optional>
#include <string>
#include <vector>

namespace driver {

enum class RunMode { menu, compile, multi_file, invalid, help, version };

// What the command line asks for. Reading it touches no compilation: what it
// finds wrong is reported by the compilation it starts (report_command_line).
struct CommandLine {
  RunMode mode = RunMode::menu;
  files::Options options;
  // What ended the reading as invalid: an unknown option (error 201), or a
  // line about the names.
  std::optional<std::string> invalid_option;
  std::optional<std::string> message;
};

// Reads the options and positional arguments (arguments[0] is the program
// itself) and removes the quotes from the names.
CommandLine read_command_line(const std::vector<std::string>& arguments);

// The start of a compilation from its options: the -d symbols entered, each
// reported on with the console as it stood when it was read, then the
// console as all the options ask (-q, --error-format).
void enter_definitions(compiler::Context& cx);
// The same, then what ended the reading as invalid, in the order the
// command line was read.
void report_command_line(compiler::Context& cx, const CommandLine& line);

void show_usage();
// --help: the usage text and the long options.
void show_help();
// --version: the banner's first line alone.
void show_version();

}  // namespace driver
