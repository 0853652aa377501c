#include "files/termination.h"

#include "diagnostics/console.h"
#include "diagnostics/diagnostics.h"
#include "diagnostics/formatter.h"
#include "files/dependency_file.h"
#include "files/file_names.h"
#include "files/file_table.h"
#include "files/options.h"
#include "platform/console.h"
#include "platform/output_files.h"
#include "platform/process.h"
#include "platform/thread_binding.h"

#include <string>

namespace files {
namespace {

TerminationState& state() { return platform::bound<TerminationState>(); }

// A file this run read is a source, not a stale output: the run was refused
// for naming it as its output.
void remove_stale_file(const std::string& name) {
  if (is_input_file(name)) return;
  if (platform::remove_output_file(name) || platform::last_error_was_not_found()) return;
  diagnostics::report_without_position(312, diagnostics::format_message("Error erasing file '%s'", {name}));
}

// The C source and its header go together: neither survives alone.
void remove_stale_output() {
  if (output_state().outputs_begun || !state().main_source_opened || options().burn_in) return;
  if (diagnostics::diagnostics_state().exit_level != 2) return;
  const FileNames& names = file_names();
  remove_stale_file(names.output);
  if (options().builtin_source && !names.header.empty()) remove_stale_file(names.header);
}

void abandon_outputs() {
  for (FileRecord& record : file_table_state().records)
    if (record.is_output) record.delete_mark = true;
}

}  // namespace

TerminationState& termination_state() { return state(); }

int terminate_run() {
  if (state().done) return diagnostics::diagnostics_state().exit_level;
  state().done = true;
  diagnostics::begin_run_end();
  // The console first: a run whose text could not all be written has
  // failed, and keeps none of its outputs.
  diagnostics::end_pending_line();
  if (!diagnostics::flush_console()) abandon_outputs();
  // Every record, not only those below the open-file count: an output
  // file opened above it must still lose its delete-marked remains.
  for (int record = record_count - 1; record >= 0; --record) close(record);
  remove_stale_output();
  // The rule names outputs that are all in place.
  if (state().main_source_opened && diagnostics::diagnostics_state().exit_level < 2) write_dependency_file();
  diagnostics::flush_console();  // what closing the files reported
  return diagnostics::diagnostics_state().exit_level;
}

}  // namespace files
