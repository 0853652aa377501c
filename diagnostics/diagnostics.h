#pragma once
// Numbered diagnostics: notes (1..99), warnings (100..199), errors
// (200..299) and fatal errors (300 and up), printed at once in a fixed
// layout, counted, and raising the exit level. A fatal error stops the run
// from inside the report: it unwinds to whoever runs the compilation, which
// then terminates it.
#include "diagnostics/diagnostic_record.h"
#include "platform/thread_binding.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace diagnostics {


inline constexpr int warning_row_count = 17;

// The console's own layout; one line "FILE:LINE:COLUMN: error: TEXT [2335]"
// per record, as editors and build tools read them; nothing.
enum class Rendering { console, gnu, none };

struct DiagnosticsState {
  int total_count = 0;
  int error_count = 0;
  int exit_level = 0;
  int last_named_file = 0;
  bool error_downgrade = false;
  // Termination has begun: what it reports can no longer stop the run.
  bool run_ending = false;
  // Every diagnostic of the run, in the order reported (at most 257).
  std::vector<Diagnostic> records;
  // How each record reaches the user as it is reported; a caller that reads
  // the records itself shows nothing.
  Rendering rendering = Rendering::console;
  std::array<bool, warning_row_count> warning_switches = [] {
    std::array<bool, warning_row_count> on{};
    on.fill(true);
    return on;
  }();
};

inline DiagnosticsState& diagnostics_state() { return platform::bound<DiagnosticsState>(); }

// What the diagnostics ask of the folders above them, handed over at
// start-up: where the current token and the reader stand, the name of a
// source file by its number, and the include lines that lead to the file
// being read. Until then positions are 0, names empty and chains empty.
// Plain functions: the current token's position is asked for at every
// jump the compiler emits.
struct DiagnosticsHooks {
  SourcePosition (*current_token_position)() = nullptr;
  SourcePosition (*reader_position)() = nullptr;
  std::string (*file_name)(int file_number) = nullptr;
  std::vector<SourcePosition> (*include_chain)(int file_number) = nullptr;
  std::string (*given_file_name)(int file_number) = nullptr;
};
void set_diagnostics_hooks(DiagnosticsHooks hooks);

// The start of the current token, where report() reports; for records that
// are reported on later (jumps whose target may never be placed).
SourcePosition current_position();

// At the start of the current token.
void report(int number, std::string_view text);
void report_at(int number, std::string_view text, SourcePosition position);
// Line and column 0 in the file named last: file and command-line problems.
void report_without_position(int number, std::string_view text);
void internal_error(std::string_view text);

void raise_exit_level(int level);

// What a stopped run throws. The caller of the compilation catches it and
// terminates the run, which closes the files and gives the exit level.
struct RunStopped {};

// Ends the run now, unless termination has already begun (then it returns):
// after a fatal diagnostic, or where a step decides that nothing more may
// follow.
void stop_run();
// Termination has begun: from now on stop_run returns.
void begin_run_end();

// A write to standard output failed: the run ends at once with exit level
// 2, as after a fatal diagnostic, but with nothing printed.
void end_run_after_lost_output();

// Prints "File: " and the file's name on a line of its own, left pending.
void name_file(int file_number);

// Switches the warning-table row with that name (any letter case); false
// when there is no such row.
bool set_warning_switch(std::string_view name, bool on);
// Whether a warning-table row has that name (any letter case): the name is
// checked before the value that switches it is read.
bool is_warning_name(std::string_view name);

// Fixed-text shortcuts shared by many declaration compilers.
void report_type_mismatch();
void report_type_mismatch_at(SourcePosition position);
void report_out_of_memory();
void report_macro_too_long();
void report_string_truncated(SourcePosition position);
void report_duplicate_identifier(std::string_view name, SourcePosition position);
void report_duplicate_key(SourcePosition position);
void report_reserved_keyword(std::string_view name, SourcePosition position);
void report_redeclaration(std::string_view name, SourcePosition position);
void report_undefined_symbol_at(std::string_view name, SourcePosition position);
// 326 for a construct that began at (line, column) and met the end of input;
// reported where the reader stands, not at the token.
void report_end_of_file_in(std::string_view construct, int line, int column);

}  // namespace diagnostics
