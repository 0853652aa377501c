#pragma once
// The options of a run: what the user asked for on the command line (or in
// the menu), read before the compilation begins and handed to it whole.
// Nothing changes them during the run; the names the run works out from
// them are files::FileNames.
#include "diagnostics/diagnostics.h"

#include <optional>
#include <string>
#include <vector>

namespace files {

// Names hold at most 254 characters.
inline constexpr std::size_t max_name_length = 254;

// A -d option. The options before it decide how it is taken: only after -i
// is its name checked as in internal mode, and what it reports shows as -q
// and --error-format had set the console when it was read.
struct Definition {
  // The text after "-d" exactly as given, blanks and all: each file of
  // multi-file mode takes it whole.
  std::string text;
  bool internal_forced = false;
  bool quiet = false;
  std::optional<diagnostics::Rendering> error_format;
};

struct Options {
  // As given, without their quotes.
  std::string source_name;
  std::string output_name;
  std::string map_name;
  std::string editor_name;
  std::vector<Definition> definitions;  // in the order given
  // --depfile: a make rule of the outputs and the files read; without a
  // name it goes beside the first output, with the extension ".d".
  std::string dependency_file_name;

  bool burn_in = false;
  bool separate_files = false;
  bool no_prompting = false;
  bool map = false;
  bool show_usage = false;
  bool debug_info = false;
  bool quiet = false;
  bool internal_forced = false;
  bool builtin_source = false;
  bool configuration_unmarked = false;
  bool alternate_area_mark = false;
  bool dependency_file = false;
  // --error-format, when given: the last one counts. The gnu form is passed
  // on to each file of multi-file mode.
  std::optional<diagnostics::Rendering> error_format;
  // --jobs=N: the files multi-file mode compiles at once; 0 for as many as
  // the process may use cores.
  int jobs = 0;
  // One file of multi-file mode: its name is a plain name, so that a list
  // that names itself, or a name with "*" or "?" in it, starts no
  // collection of its own.
  bool collection_member = false;
  // The "@" list that named this file of multi-file mode, as the user gave
  // it: the last prerequisite of the file's make rule.
  std::string list_file_name;
  // Inputs must be ordinary files: a check inside an editor's language
  // server must not wait on a device or pipe, least of all on its own
  // standard input.
  bool ordinary_inputs_only = false;

  bool gnu_diagnostics() const { return error_format == diagnostics::Rendering::gnu; }
};

}  // namespace files
