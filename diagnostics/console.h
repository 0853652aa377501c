#pragma once
// Console output with the pending-line rule: progress dots, "Compiling..."
// and "File: " lines stay open until the next line begins, so no label ever
// starts in the middle of a line. The banner precedes the first output.
#include "platform/thread_binding.h"
#include <cstddef>
#include <string>
#include <string_view>

namespace diagnostics {

struct ConsoleState {
  bool quiet = false;         // -q has been read: no banner
  bool banner_shown = false;
  bool pending_line = false;  // a partial line is open
  bool output_lost = false;   // a write to standard output failed
  // Nothing is written: the caller reads the records and standard output
  // belongs to it (a language server speaks its protocol there).
  bool silent = false;
  // Where the text goes instead of standard output: a file of multi-file
  // mode keeps its block until the files before it are shown.
  std::string* captured = nullptr;
};

inline ConsoleState& console_state() { return platform::bound<ConsoleState>(); }

void write_text(std::string_view text);
void end_line();
void write_line(std::string_view text);
void begin_line(std::string_view text);
void say(std::string_view text);
void progress_dot();
// The banner's first line on a line of its own, and no banner before it.
void write_version_line();
void set_line_pending();
void end_pending_line();
// Writes out what is buffered; a run whose console text was lost has failed
// (see end_run_after_lost_output). True when nothing was lost.
bool flush_console();

// Writes the question, flushes, and reads the answer: at most
// buffer_size - 1 characters, trailing line-end characters removed. End of
// input gives an empty answer.
std::string ask(std::string_view question, std::size_t buffer_size);

}  // namespace diagnostics
