#include "output/debugger_info.h"

#include "diagnostics/diagnostics.h"
#include "diagnostics/formatter.h"
#include "files/file_names.h"
#include "files/file_table.h"
#include "output/compiled_macro.h"
#include "symbols/symbol.h"

#include <algorithm>

namespace output {
namespace {

using diagnostics::format_message;

constexpr std::size_t longest_record = 255;

// The record's length goes into one byte, so a longer text is cut.
void append_record(std::vector<std::uint8_t>& out, std::string text) {
  if (text.size() > longest_record) text.resize(longest_record);
  out.push_back(static_cast<std::uint8_t>(text.size()));
  out.insert(out.end(), text.begin(), text.end());
}

void append_header(std::vector<std::uint8_t>& out) {
  FileHeader header = build_file_header(debugger_information_kind, no_entry_points, SectionTable{});
  // Only the mark, the signature, the version and the kind are kept.
  std::fill(header.begin() + 10, header.end(), 0);
  out.insert(out.end(), header.begin(), header.end());
}

// Variable records per owner, and how many records of the owners before
// it are written first.
struct Owned {
  std::vector<int> count;
  std::vector<int> before;
};

Owned owned_variables(const DebuggerRecords& records) {
  Owned owned{std::vector<int>(static_cast<std::size_t>(records.procedures) + 1),
              std::vector<int>(static_cast<std::size_t>(records.procedures) + 1)};
  for (const compiler::VariableRecord& record : records.variables)
    if (record.owner >= 1 && record.owner <= records.procedures) ++owned.count[static_cast<std::size_t>(record.owner)];
  for (std::size_t index = 2; index < owned.count.size(); ++index)
    owned.before[index] = owned.before[index - 1] + owned.count[index - 1];
  return owned;
}

void append_procedures(std::vector<std::uint8_t>& out, const DebuggerRecords& records) {
  const Owned owned = owned_variables(records);
  for (const compiler::ProcedureRecord& procedure : records.procedure_records) {
    const auto index = static_cast<std::size_t>(procedure.index);
    append_record(out, format_message("%2x%4x%4x%4x%4x%4x%4x%4x%fs",
                                      {procedure.file, procedure.index, procedure.address, procedure.end_address,
                                       owned.count[index], owned.before[index],
                                       static_cast<long long>(procedure.type),
                                       static_cast<int>(symbols::Kind::procedure), procedure.name}));
  }
}

// The variables of procedure 1, 2, ... and then the globals (owner 0).
void append_variables(std::vector<std::uint8_t>& out, const DebuggerRecords& records) {
  std::vector<std::vector<const compiler::VariableRecord*>> by_owner(static_cast<std::size_t>(records.procedures) + 1);
  for (const compiler::VariableRecord& record : records.variables)
    if (record.owner >= 0 && record.owner <= records.procedures)
      by_owner[static_cast<std::size_t>(record.owner)].push_back(&record);
  std::rotate(by_owner.begin(), by_owner.begin() + 1, by_owner.end());
  for (const auto& owned : by_owner)
    for (const compiler::VariableRecord* record : owned)
      append_record(out, format_message("%2x%8x%4x%4x%fs", {record->file, record->address,
                                                             static_cast<long long>(record->type), record->size,
                                                             record->name}));
}

}  // namespace

std::vector<std::uint8_t> debugger_information_bytes(const DebuggerRecords& records) {
  std::vector<std::uint8_t> out;
  if (!records.present) return out;
  append_header(out);
  append_record(out, format_message("%4x%4x%4x%4x%4x", {records.procedures, records.local_declarations,
                                                        records.global_declarations,
                                                        static_cast<long long>(records.lines.size()),
                                                        static_cast<long long>(records.files.size())}));
  for (std::size_t i = 0; i < records.files.size(); ++i)
    append_record(out, format_message("%4x%4lx%4lx%fs", {static_cast<long long>(i + 1), records.files[i].date,
                                                         records.files[i].time, records.files[i].name}));
  append_procedures(out, records);
  append_variables(out, records);
  for (const codegen::LineItem& item : records.lines)
    append_record(out, format_message("%2x%4x%4x", {item.file, item.offset, item.line}));
  return out;
}

void write_debugger_information_file(const DebuggerRecords& records) {
  if (diagnostics::diagnostics_state().error_count != 0) return;
  const int record = files::open_output();
  const std::vector<std::uint8_t> bytes = debugger_information_bytes(records);
  files::write(record, bytes.data(), bytes.size());
  files::set_delete_mark(record, false);
}

}  // namespace output
