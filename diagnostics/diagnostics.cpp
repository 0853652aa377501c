/*
 * Turns a numbered diagnostic into a record, keeps it in the thread's DiagnosticsState and shows
 * it as the chosen rendering asks. report_at drops switched-off warnings, picks the class offset,
 * raises the exit level, appends the record, renders it and then counts it. A fatal number ends
 * the run through stop_run by throwing RunStopped, unless error_downgrade is set or termination
 * has begun. File names, positions and include chains come from the function pointers that
 * set_diagnostics_hooks installs; while a pointer is null, its field stays empty. Once 256
 * diagnostics have been reported, the next one is flagged as stopping the run and is handled as
 * number 324.
 */
#include "diagnostics/diagnostics.h"

#include "diagnostics/console.h"
#include "diagnostics/formatter.h"
#include "platform/thread_binding.h"
#include "vocabulary/name_order.h"

#include <string>
#include <utility>

namespace diagnostics {
namespace {

DiagnosticsState& state() { return diagnostics_state(); }
DiagnosticsHooks& hooks() { return platform::bound<DiagnosticsHooks>(); }

struct WarningRow {
  std::string_view name;
  int number;
};

// A row's index is also its index in DiagnosticsState::warning_switches, so the two arrays must
// keep the same order and length. Notes (numbers below 100) are switched through the same rows as
// warnings.
constexpr std::array<WarningRow, warning_row_count> warning_table = {{
    {"DeclaredButNeverUsed", 1},
    {"AssignedButNeverUsed", 2},
    {"InfiniteLoop", 3},
    {"MenuWidthTooLarge", 4},
    {"ORVKeyName", 5},
    {"CreateLoadableMacros", 6},
    {"MessageDirective", 7},
    {"UsedBeforeInitialization", 101},
    {"NotInitialized", 102},
    {"DivideByZero", 103},
    {"ReturnValueExpected", 104},
    {"StringTruncated", 105},
    {"DuplicateKeyDefined", 106},
    {"TooManyElementsInArray", 107},
    {"NotUsed", 108},
    {"WarnDirective", 109},
    {"LineNumberTooLarge", 110},
}};

constexpr int first_error = 200;
constexpr int first_fatal = 300;
// The next report after this many gets stopped_run and is handled as 324, which is at or above
// first_fatal, so the check at the end of report_at stops the run.
constexpr int diagnostics_before_stop = 256;
constexpr int too_many_diagnostics = 324;

int warning_row_of(int number) {
  for (int row = 0; row < warning_row_count; ++row)
    if (warning_table[row].number == number) return row;
  return -1;
}

int warning_row_named(std::string_view name) {
  for (int row = 0; row < warning_row_count; ++row)
    if (vocabulary::same_name(warning_table[row].name, name)) return row;
  return -1;
}

// The offset picks the class that is shown: 35 gives 0 (a note), 105 gives 1000, and 335 gives
// 2000. With error_downgrade set, both errors and fatal errors get 1000 and are shown as warnings.
int class_offset(int number) {
  if (number < 100) return 0;
  if (number < first_error || state().error_downgrade) return 1000;
  return 2000;
}

// The word is padded to 7 characters, and the last four digits of 10000 + number + offset keep
// leading zeros. For example, (335, 2000) gives "Error   2335 " and (5, 0) gives "Note    0005 ".
std::string label(int number, int offset) {
  std::string word = offset == 0 ? "Note" : offset == 1000 ? "Warning" : "Error";
  word.resize(7, ' ');
  std::string digits = std::to_string(10000 + number + offset);
  return word + " " + digits.substr(digits.size() - 4) + " ";
}

std::string position_field(int line, int column) {
  std::string field = " (" + std::to_string(line) + "," + std::to_string(column) + ")";
  field.resize(12, ' ');
  return field;
}

// The offset decides the class, so a downgraded fatal number becomes a warning. Only an offset of
// 2000 together with a number of 300 or more gives fatal.
Severity severity_of(int number, int offset) {
  if (offset == 0) return Severity::note;
  if (offset == 1000) return Severity::warning;
  return number >= first_fatal ? Severity::fatal : Severity::error;
}

// The stored number combines the class digit and the message number: 335 with offset 2000 is
// stored as 2335. With a downgrade, it is stored as 1335 with the warning severity.
Diagnostic make_record(int number, int offset, std::string_view text, SourcePosition position) {
  Diagnostic record;
  record.severity = severity_of(number, offset);
  record.number = number + offset;
  record.text = visible_text(text);
  record.position = position;
  // Command-line symbols carry file -1: they come from no file.
  if (position.file >= 0 && hooks().file_name) record.file_name = hooks().file_name(position.file);
  if (hooks().include_chain && position.file >= 0) record.include_chain = hooks().include_chain(position.file);
  if (hooks().given_file_name && position.file >= 0) record.given_file_name = hooks().given_file_name(position.file);
  return record;
}

// The console names a file on a line of its own before the first
// diagnostic in it, and again whenever the file changes.
void render_on_console(const Diagnostic& record) {
  if (record.position.file >= 0 && record.position.file != state().last_named_file) name_file(record.position.file);
  // This recovers the class from the stored number: 2335 / 1000 * 1000 = 2000, which leaves 335
  // for label.
  int offset = record.number / 1000 * 1000;
  begin_line(label(record.number - offset, offset));
  write_text(position_field(record.position.line, record.position.column));
  write_line(record.text);
  console_state().pending_line = false;
  if (record.stopped_run) write_line("Too many warnings/errors");
}

constexpr std::string_view program_name = "omlc";

std::string_view severity_word(Severity severity) {
  switch (severity) {
    case Severity::note: return "note";
    case Severity::warning: return "warning";
    case Severity::error: return "error";
    case Severity::fatal: return "fatal error";
  }
  return "error";
}

// "FILE:LINE:COLUMN: ", leaving out a line or column of 0 (no position); the
// program's name where no file is concerned (a command-line symbol, or a
// problem before the main source was opened).
std::string gnu_location(const Diagnostic& record) {
  std::string location = record.given_file_name.empty() ? std::string(program_name) : record.given_file_name;
  if (!record.given_file_name.empty() && record.position.line > 0) {
    location += ":" + std::to_string(record.position.line);
    if (record.position.column > 0) location += ":" + std::to_string(record.position.column);
  }
  return location + ": ";
}

// Every line names its file, so no "File: " line is written; the file is
// still taken as named for the diagnostics that follow without a position.
void render_in_gnu_form(const Diagnostic& record) {
  if (record.position.file >= 0) state().last_named_file = record.position.file;
  // The same last-four-digits rule as label: 2335 becomes "12335" and is shown as "2335", and a
  // note 5 is shown as "0005".
  std::string digits = std::to_string(10000 + record.number);
  begin_line(gnu_location(record));
  write_text(std::string(severity_word(record.severity)) + ": ");
  // A text that ends its own line (an invalid option) ends it here alone.
  std::string_view text = record.text;
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
  write_line(std::string(text) + " [" + digits.substr(digits.size() - 4) + "]");
  console_state().pending_line = false;
  if (record.stopped_run) write_line(std::string(program_name) + ": fatal error: Too many warnings/errors");
}

}  // namespace

void set_diagnostics_hooks(DiagnosticsHooks given) { hooks() = std::move(given); }

SourcePosition current_position() {
  return hooks().current_token_position ? hooks().current_token_position() : SourcePosition{};
}


void raise_exit_level(int level) {
  if (level > state().exit_level) state().exit_level = level;
}

// While run_ending is set, this returns, so a report made during termination cannot throw out of
// it.
void stop_run() {
  if (state().run_ending) return;
  throw RunStopped{};
}

void begin_run_end() { state().run_ending = true; }

void end_run_after_lost_output() {
  raise_exit_level(2);
  stop_run();
}

void name_file(int file_number) {
  begin_line("File: ");
  if (hooks().file_name) write_text(visible_text(hooks().file_name(file_number)));
  set_line_pending();
  state().last_named_file = file_number;
}

void report_at(int number, std::string_view text, SourcePosition position) {
  // Every number below 200, notes included, must have a warning-table row. An unknown number is
  // first reported as internal error 347, which throws unless a downgrade or termination is under
  // way; otherwise the original report continues.
  if (number < first_error) {
    int row = warning_row_of(number);
    if (row < 0) {
      internal_error("Warning index out of range");
    } else if (!state().warning_switches[row]) {
      return;
    }
  }
  int offset = class_offset(number);
  raise_exit_level(offset / 1000);
  Diagnostic& record = state().records.emplace_back(make_record(number, offset, text, position));
  // total_count does not yet include this report, so the 257th report is the one flagged. This
  // keeps records at no more than 257.
  if (state().total_count >= diagnostics_before_stop) {
    record.stopped_run = true;
    number = too_many_diagnostics;
    // A run cut short has failed, whatever the class of its last diagnostic.
    if (!state().error_downgrade) raise_exit_level(2);
  }
  // The record is kept under every rendering; with Rendering::none it is only stored, for a caller
  // that reads the records.
  if (state().rendering == Rendering::console) render_on_console(record);
  if (state().rendering == Rendering::gnu) render_in_gnu_form(record);
  // The line is rendered before the throw, so a fatal diagnostic is shown first. The counters are
  // raised after stop_run, so a report that throws is not counted.
  if (number >= first_fatal && !state().error_downgrade) stop_run();
  if (number >= first_error) ++state().error_count;
  ++state().total_count;
}

void report(int number, std::string_view text) { report_at(number, text, current_position()); }

void report_without_position(int number, std::string_view text) {
  // last_named_file starts at 0 and is updated by name_file and by each gnu-form record that has a
  // file.
  report_at(number, text, SourcePosition{state().last_named_file, 0, 0});
}

// 347 is at or above first_fatal, so an internal error stops the run unless a downgrade or
// termination is under way.
void internal_error(std::string_view text) { report(347, text); }

bool is_warning_name(std::string_view name) { return warning_row_named(name) >= 0; }

bool set_warning_switch(std::string_view name, bool on) {
  int row = warning_row_named(name);
  if (row < 0) return false;
  state().warning_switches[row] = on;
  return true;
}

void report_type_mismatch() { report(302, "type mismatch error"); }
void report_type_mismatch_at(SourcePosition position) { report_at(302, "type mismatch error", position); }
void report_out_of_memory() { report_without_position(304, "Out of Memory"); }
void report_macro_too_long() { report(332, "Macro too long"); }
void report_string_truncated(SourcePosition position) { report_at(105, "String truncated", position); }

void report_duplicate_identifier(std::string_view name, SourcePosition position) {
  report_at(327, format_message("duplicate identifier '%fs'", {name}), position);
}

void report_duplicate_key(SourcePosition position) {
  report_at(106, "Duplicate key defined... ignored", position);
}

void report_reserved_keyword(std::string_view name, SourcePosition position) {
  report_at(342, format_message("Reserved keyword '%s'", {name}), position);
}

void report_redeclaration(std::string_view name, SourcePosition position) {
  report_at(217, format_message("Error in redeclaration of '%s'", {name}), position);
}

void report_undefined_symbol_at(std::string_view name, SourcePosition position) {
  report_at(335, format_message("Undefined symbol '%s' encountered", {name}), position);
}

void report_end_of_file_in(std::string_view construct, int line, int column) {
  SourcePosition where = hooks().reader_position ? hooks().reader_position() : SourcePosition{};
  report_at(326, format_message("Unexpected end of file in %s started at (%d,%d)", {construct, line, column}),
            where);
}

}  // namespace diagnostics
