#pragma once
// The run settings: file names and option flags, filled from the command
// line (or the menu) before any file is opened and read everywhere after.
#include <string>
#include <vector>

namespace files {

// Names hold at most 254 characters.
inline constexpr std::size_t max_name_length = 254;

struct RunSettings {
  std::string source_name;
  std::string output_name;
  std::string header_name;
  std::string map_name;
  std::string editor_name;
  // Every -d option as it was given ("-dSym=Val"), in order: each is passed
  // on to each file of multi-file mode as one argument, blanks and all.
  std::vector<std::string> definitions;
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
  bool gnu_diagnostics = false;  // --error-format=gnu, passed on to each file of multi-file mode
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

};

RunSettings& run_settings();

}  // namespace files
