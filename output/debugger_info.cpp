/*
 * Builds the macro debugger's bytes: a header, a summary record, one record per source file
 * numbered from 1, one per procedure, then the variable records grouped by owner with the globals
 * last, then the line records. owned_variables gives each procedure the count and the starting
 * position of its variable records. These numbers hold only because append_variables writes
 * procedures 1, 2, … in that same order before the globals. write_debugger_information_file writes
 * these bytes alone into the output file and clears its delete mark after writing.
 */
#include "output/debugger_info.h"

#include "compiler/context.h"
#include "diagnostics/diagnostics.h"
#include "file_format/debugger_records.h"
#include "files/file_names.h"
#include "files/file_table.h"
#include "symbols/symbol.h"

#include <algorithm>

namespace output {
namespace {

using file_format::append_debugger_record;

// Variable records per owner, and how many records of the owners before
// it are written first.
struct Owned {
  // count[i] is the number of variable records owned by procedure i; count[0] stays 0, since
  // globals are not counted.
  std::vector<int> count;
  // before[i] is the number of records of procedures 1 to i-1: counts 0, 2, 3, 1 give before 0, 0,
  // 2, 5.
  std::vector<int> before;
};

Owned owned_variables(const DebuggerRecords& records) {
  // Both vectors have procedures + 1 entries, so procedure indexes 1 to procedures address them
  // directly.
  Owned owned{std::vector<int>(static_cast<std::size_t>(records.procedures) + 1),
              std::vector<int>(static_cast<std::size_t>(records.procedures) + 1)};
  for (const compiler::VariableRecord& record : records.variables)
    if (record.owner >= 1 && record.owner <= records.procedures) ++owned.count[static_cast<std::size_t>(record.owner)];
  // Starting at 2 leaves before[1] at 0: the first procedure's variables come first.
  for (std::size_t index = 2; index < owned.count.size(); ++index)
    owned.before[index] = owned.before[index - 1] + owned.count[index - 1];
  return owned;
}

void append_procedures(std::vector<std::uint8_t>& out, const DebuggerRecords& records) {
  const Owned owned = owned_variables(records);
  for (const compiler::ProcedureRecord& procedure : records.procedure_records) {
    const auto index = static_cast<std::size_t>(procedure.index);
    append_debugger_record(out, file_format::procedure_record(
                                    {procedure.file, procedure.index, procedure.address, procedure.end_address,
                                     owned.count[index], owned.before[index], procedure.type,
                                     static_cast<int>(symbols::Kind::procedure), procedure.name}));
  }
}

// The variables of procedure 1, 2, ... and then the globals (owner 0).
void append_variables(std::vector<std::uint8_t>& out, const DebuggerRecords& records) {
  // One list per owner 0 to procedures, each keeping its records in their given order.
  std::vector<std::vector<const compiler::VariableRecord*>> by_owner(static_cast<std::size_t>(records.procedures) + 1);
  for (const compiler::VariableRecord& record : records.variables)
    if (record.owner >= 0 && record.owner <= records.procedures)
      by_owner[static_cast<std::size_t>(record.owner)].push_back(&record);
  // Rotating left by one moves the globals' list to the end: [globals, p1, p2] becomes [p1, p2,
  // globals], matching the before offsets.
  std::rotate(by_owner.begin(), by_owner.begin() + 1, by_owner.end());
  for (const auto& owned : by_owner)
    for (const compiler::VariableRecord* record : owned)
      append_debugger_record(out, file_format::variable_record(
                                      {record->file, record->address, record->type, record->size, record->name}));
}

}  // namespace

std::vector<std::uint8_t> debugger_information_bytes(const DebuggerRecords& records) {
  std::vector<std::uint8_t> out;
  // Without -v the vector stays empty, so appending it after the code adds nothing.
  if (!records.present) return out;
  file_format::append_debugger_header(out);
  append_debugger_record(out, file_format::summary_record({records.procedures, records.local_declarations,
                                                           records.global_declarations,
                                                           static_cast<std::int64_t>(records.lines.size()),
                                                           static_cast<std::int64_t>(records.files.size())}));
  // Source files are numbered from 1 in their stored order.
  for (std::size_t i = 0; i < records.files.size(); ++i)
    append_debugger_record(out, file_format::source_file_record(static_cast<std::int64_t>(i + 1), records.files[i].date,
                                                                records.files[i].time, records.files[i].name));
  append_procedures(out, records);
  append_variables(out, records);
  for (const codegen::LineItem& item : records.lines)
    append_debugger_record(out, file_format::line_record(item.file, item.offset, item.line));
  return out;
}

void write_debugger_information_file(compiler::Context& cx, const DebuggerRecords& records) {
  if (diagnostics::diagnostics_state().error_count != 0) return;
  const int record = files::open_output(cx.run_files());
  const std::vector<std::uint8_t> bytes = debugger_information_bytes(records);
  files::write(cx.file_table, record, bytes.data(), bytes.size());
  // The delete mark is cleared only after the bytes are written.
  files::set_delete_mark(cx.file_table, record, false);
}

}  // namespace output
