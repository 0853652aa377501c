#pragma once
// A diagnostic as the compilation collects it. The console's lines are one
// rendering of these records; a language server or an editor's error list
// reads the same records in its own form.
#include <string>
#include <vector>

namespace diagnostics {

struct SourcePosition {
  int file = 0;    // number in the file name list; -1 for a command-line symbol
  int line = 0;
  int column = 0;
};

enum class Severity { note, warning, error, fatal };

struct Diagnostic {
  Severity severity = Severity::note;
  int number = 0;            // as shown: the class digit and the message number (1103, 2335)
  std::string text;
  SourcePosition position;
  std::string file_name;     // as the console names the file; empty when there is none
  // As the user named it: the main source as the command line gave it, an
  // include as its directive wrote it; for editors and build tools.
  std::string given_file_name;
  // Where each including file stood when it opened the next, innermost
  // first: the #include lines that lead to the diagnostic's file.
  std::vector<SourcePosition> include_chain;
  bool stopped_run = false;  // the last one a run takes ("Too many warnings/errors")
};

}  // namespace diagnostics
