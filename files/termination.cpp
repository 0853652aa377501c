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

#include <string>

namespace files {
namespace {

// A file this run read is a source, not a stale output: the run was refused
// for naming it as its output.
void remove_stale_file(const FileTableState& table, const std::string& name) {
  if (is_input_file(table, name)) return;
  if (platform::remove_output_file(name) || platform::last_error_was_not_found()) return;
  diagnostics::report_without_position(312, diagnostics::format_message("Error erasing file '%s'", {name}));
}

// The C source and its header go together: neither survives alone.
void remove_stale_output(const RunFiles& files) {
  if (files.output.outputs_begun || !files.termination.main_source_opened || files.options.burn_in) return;
  if (diagnostics::diagnostics_state().exit_level != 2) return;
  const FileNames& names = files.names;
  remove_stale_file(files.table, names.output);
  if (files.options.builtin_source && !names.header.empty()) remove_stale_file(files.table, names.header);
}

void abandon_outputs(FileTableState& table) {
  for (FileRecord& record : table.records)
    if (record.is_output) record.delete_mark = true;
}

}  // namespace

int terminate_run(const RunFiles& files) {
  TerminationState& termination = files.termination;
  if (termination.done) return diagnostics::diagnostics_state().exit_level;
  termination.done = true;
  diagnostics::begin_run_end();
  // The console first: a run whose text could not all be written has
  // failed, and keeps none of its outputs.
  diagnostics::end_pending_line();
  if (!diagnostics::flush_console()) abandon_outputs(files.table);
  // Every record, not only those below the open-file count: an output
  // file opened above it must still lose its delete-marked remains.
  for (int record = record_count - 1; record >= 0; --record) close(files.table, record);
  remove_stale_output(files);
  // The rule names outputs that are all in place.
  if (termination.main_source_opened && diagnostics::diagnostics_state().exit_level < 2) write_dependency_file(files);
  diagnostics::flush_console();  // what closing the files reported
  return diagnostics::diagnostics_state().exit_level;
}

}  // namespace files
