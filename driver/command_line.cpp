/*
 * Reads the argument list into a CommandLine: options first, then the source and an optional
 * output name, from which the run mode follows. Diagnostics are not reported while reading; the
 * invalid option or message is only stored. report_command_line later enters each -d definition,
 * applies -q and --error-format, and then reports what the reading stored. The usage, help and
 * version texts are written through the console.
 */
#include "driver/command_line.h"

#include "compiler/context.h"
#include "diagnostics/console.h"
#include "diagnostics/diagnostics.h"
#include "diagnostics/formatter.h"
#include "driver/compilation_state.h"
#include "files/file_names.h"
#include "files/options.h"
#include "platform/process.h"
#include "vocabulary/number_value.h"
#include "symbols/symbol_table.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace driver {
namespace {

// A -d symbol name is cut to this many characters.
constexpr std::size_t max_symbol_name = 65;
constexpr int max_jobs = 256;

constexpr std::array<std::string_view, 22> usage_lines = {
    "",
    "Syntax:  OMLC [options] <source> [<macro>]",
    "",
    "source      - Macro source or interface filename.",
    "              If standalone macro, default extension is '.s'",
    "              If burning in a new configuration, default extension is '.ui'",
    "macro       - Optional macro filename. Default is <source> with .mac extension",
    "",
    "                               Options",
    "",
    "-b[Editor]  - Burn-in new interface into the editor",
    "              [Editor] is optional filename of ORV executable",
    "              Default is 'orved.exe'",
    "-s[Path]    - Same as -b, except the interface is written to disk",
    "              [Path] is optional path of where to write the interface",
    "-m[Mapfile] - Generate map file",
    "              [Mapfile] is optional name of map file",
    "              Default is <source> with '.map' extension",
    "-dSym[=Val] - Define symbol Sym and optionally define to constant value Val",
    "-v          - Generate macro debugger information",
    "-!          - No prompting",
    "-? or /?    - Show Syntax",
};

// Long options begin with "--"; every other argument that begins an option
// is read by its letter as before.
constexpr std::array<std::string_view, 12> long_option_lines = {
    "",
    "                            Long options",
    "",
    "--help              - Show this text",
    "--version           - Show the version",
    "--error-format=gnu  - Write diagnostics as FILE:LINE:COLUMN: error: TEXT [NUMBER]",
    "--depfile[=Depfile] - Write a make rule: the outputs, then every file read",
    "                      [Depfile] is optional name of the rule's file",
    "                      Default is <macro> with '.d' extension",
    "                      In multi-file mode only the default is taken",
    "--jobs=N            - Compile N files of multi-file mode at once (1 to 256)",
    "                      Default is the number of cores omlc may use",
};

enum class LongOption { taken, help, version, invalid };

// Lowers ASCII letters only; every other byte is returned unchanged.
char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// How a report shows as far as the options read so far ask: -q leaves the
// banner out, --error-format picks the form of the diagnostics.
void show_console_as(bool quiet, std::optional<diagnostics::Rendering> error_format) {
  diagnostics::console_state().quiet = quiet;
  if (error_format) diagnostics::diagnostics_state().rendering = *error_format;
}

// Each definition is reported with the -q and --error-format values that had been read when its -d
// was read. For example, "-dN=x" reports 205 and still defines N with the value the reader
// returned. "-dN" alone defines N as 1.
void define_symbol(compiler::Context& cx, const files::Definition& definition) {
  show_console_as(definition.quiet, definition.error_format);
  const std::string& value = definition.text;
  std::size_t equals = value.find('=');
  // Without '=', find gives npos, so the min keeps the first 65 characters of the whole text.
  std::string name = value.substr(0, std::min(equals, max_symbol_name));
  std::int32_t number = 1;
  if (equals != std::string::npos) {
    vocabulary::NumberValue read = vocabulary::signed_number_value(std::string_view(value).substr(equals + 1));
    if (!read.complete) diagnostics::report_without_position(205, "invalid number");
    number = read.value;
  }
  symbols::define_command_line_symbol(cx.symbols, name, number, definition.internal_forced);
}

void report_invalid_option(const std::string& argument) {
  // The text ends with a line feed; the gnu form removes it before appending the number.
  diagnostics::report_without_position(201, diagnostics::format_message("Invalid option '%s'\n", {argument}));
}

// "--jobs=N" with N from 1 to 256 in decimal digits; none for any other
// argument.
std::optional<int> jobs_count(std::string_view argument) {
  constexpr std::string_view prefix = "--jobs=";
  if (!argument.starts_with(prefix)) return std::nullopt;
  std::string_view digits = argument.substr(prefix.size());
  // Allowing at most three digits keeps stoi from overflowing. "--jobs=064" gives 64, while
  // "--jobs=0064", "--jobs=0" and "--jobs=300" are all rejected.
  if (digits.empty() || digits.size() > 3 || digits.find_first_not_of("0123456789") != std::string_view::npos)
    return std::nullopt;
  int count = std::stoi(std::string(digits));
  if (count < 1 || count > max_jobs) return std::nullopt;
  return count;
}

// Names are taken exactly, in lower case, as other programs take them.
LongOption long_option(const std::string& argument, files::Options& options) {
  constexpr std::string_view depfile = "--depfile";
  if (argument == "--help") return LongOption::help;
  if (argument == "--version") return LongOption::version;
  if (argument == "--error-format=gnu" || argument == "--error-format=console") {
    // Only the gnu spelling ends in 'u', so the last byte tells the two accepted forms apart.
    options.error_format = argument.back() == 'u' ? diagnostics::Rendering::gnu : diagnostics::Rendering::console;
    return LongOption::taken;
  }
  // "--depfile" alone leaves the name empty, so the default name is used. "--depfile=x" names x,
  // and a bare "--depfile=" falls through to the invalid case.
  if (argument == depfile || (argument.starts_with("--depfile=") && argument.size() > depfile.size() + 1)) {
    options.dependency_file = true;
    options.dependency_file_name = argument.substr(std::min(argument.size(), depfile.size() + 1));
    return LongOption::taken;
  }
  if (std::optional<int> jobs = jobs_count(argument)) {
    options.jobs = *jobs;
    return LongOption::taken;
  }
  return LongOption::invalid;
}

// False for an unknown option, -?, --help or --version, which end the reading.
bool read_option(const std::string& argument, CommandLine& line) {
  files::Options& options = line.options;
  if (argument.starts_with("--")) {
    switch (long_option(argument, options)) {
      case LongOption::taken: return true;
      case LongOption::help: line.mode = RunMode::help; return false;
      case LongOption::version: line.mode = RunMode::version; return false;
      case LongOption::invalid:
        line.mode = RunMode::invalid;
        line.invalid_option = argument;
        return false;
    }
  }
  // Whatever character introduces an option, it is ignored here; only the second one picks it, in
  // any case. A one-character argument gets '\0' and is invalid.
  char letter = argument.size() > 1 ? lower(argument[1]) : '\0';
  std::string value = argument.size() > 2 ? argument.substr(2) : std::string();
  switch (letter) {
    case 'b':
      options.burn_in = true;
      if (!value.empty()) options.editor_name = value;
      return true;
    case 's':
      options.burn_in = true;
      options.separate_files = true;
      if (!value.empty()) options.editor_name = value;
      return true;
    case 'm':
      options.map = true;
      if (!value.empty()) options.map_name = value;
      return true;
    case 'd':
      // The definition records -i, -q and --error-format as read so far, so "-i -dX" forces
      // internal mode for X while "-dX -i" does not.
      options.definitions.push_back({value, options.internal_forced, options.quiet, options.error_format});
      return true;
    case 'v': options.debug_info = true; return true;
    case '!': options.no_prompting = true; return true;
    case 'q': options.quiet = true; return true;
    case 'i': options.internal_forced = true; return true;
    case 'a': options.builtin_source = true; return true;
    case 'c': options.configuration_unmarked = true; return true;
    case '~': options.alternate_area_mark = true; return true;
    // -x is accepted and has no effect.
    case 'x': return true;
    case '?':
      // -? ends the reading as invalid but names no invalid option, so only the usage is shown.
      options.show_usage = true;
      line.mode = RunMode::invalid;
      return false;
    default:
      line.mode = RunMode::invalid;
      line.invalid_option = argument;
      return false;
  }
}

void remove_quotes_from_names(files::Options& options) {
  for (std::string* name : {&options.source_name, &options.output_name, &options.map_name, &options.editor_name})
    *name = files::remove_quotes(*name);
}

RunMode mode_for_source(const std::string& source_name) {
  // A leading '@' or a wildcard makes the source a collection of files rather than a single file.
  if (!source_name.empty() && source_name[0] == '@') return RunMode::multi_file;
  if (source_name.find_first_of("*?") != std::string::npos) return RunMode::multi_file;
  return RunMode::compile;
}

CommandLine invalid(CommandLine line, std::string message) {
  line.mode = RunMode::invalid;
  line.message = std::move(message);
  return line;
}

}  // namespace

CommandLine read_command_line(const std::vector<std::string>& arguments) {
  CommandLine line;
  if (arguments.size() <= 1) return line;
  files::Options& options = line.options;
  std::size_t next = 1;
  // Only leading arguments are options: the first one that is not an option ends the reading, so
  // anything after it counts as a positional name.
  for (; next < arguments.size() && platform::is_option_argument(arguments[next]); ++next)
    if (!read_option(arguments[next], line)) return line;
  std::size_t positional = arguments.size() - next;
  if (positional == 0) return invalid(std::move(line), "No source file specified");
  if (positional > 2) return invalid(std::move(line), "Too many parameters");
  options.source_name = arguments[next];
  if (positional == 2) options.output_name = arguments[next + 1];
  remove_quotes_from_names(options);
  // The mode is taken after quotes are removed, so a quoted wildcard still selects multi-file
  // mode.
  line.mode = mode_for_source(options.source_name);
  // Each file of the collection writes its own rule; one name cannot hold them all.
  if (line.mode == RunMode::multi_file && !options.dependency_file_name.empty()) {
    line.mode = RunMode::invalid;
    line.invalid_option = "--depfile=" + options.dependency_file_name;
  }
  return line;
}

void enter_definitions(compiler::Context& cx) {
  const files::Options& options = cx.options;
  for (const files::Definition& definition : options.definitions) define_symbol(cx, definition);
  // This runs after every definition has been entered, so later reports follow the final -q and
  // --error-format.
  show_console_as(options.quiet, options.error_format);
}

void report_command_line(compiler::Context& cx, const CommandLine& line) {
  // Definitions come first, so -q and --error-format are in force before an invalid option or a
  // message is reported.
  enter_definitions(cx);
  if (line.invalid_option) report_invalid_option(*line.invalid_option);
  if (line.message) diagnostics::say(*line.message);
}

void show_usage() {
  for (std::string_view line : usage_lines) diagnostics::say(line);
}

void show_help() {
  show_usage();
  // The long options are listed after the usage lines.
  for (std::string_view line : long_option_lines) diagnostics::say(line);
}

void show_version() { diagnostics::write_version_line(); }

}  // namespace driver
