/*
 * Turns debugger columns into record text with the shared message formatter. It appends the header
 * and the length-prefixed records to a byte buffer.
 */
#include "file_format/debugger_records.h"

#include "diagnostics/formatter.h"
#include "file_format/file_header.h"

#include <algorithm>

namespace file_format {

using diagnostics::format_message;

void append_debugger_header(std::vector<std::uint8_t>& out) {
  FileHeader header = build_file_header(debugger_information_kind, no_entry_points, SectionTable{});
  // Clears every byte from offset 10 through 49, whatever build_file_header wrote there.
  std::fill(header.begin() + 10, header.end(), 0);
  out.insert(out.end(), header.begin(), header.end());
}

void append_debugger_record(std::vector<std::uint8_t>& out, std::string text) {
  // A 300-character text keeps its first 255 characters, written as length byte 255 followed by
  // 255 text bytes.
  if (text.size() > longest_debugger_record) text.resize(longest_debugger_record);
  out.push_back(static_cast<std::uint8_t>(text.size()));
  out.insert(out.end(), text.begin(), text.end());
}

std::string summary_record(const DebuggerSummary& summary) {
  return format_message("%4x%4x%4x%4x%4x", {summary.procedures, summary.local_declarations,
                                            summary.global_declarations, summary.lines, summary.files});
}

std::string source_file_record(std::int64_t number, std::int64_t date, std::int64_t time, std::string_view path) {
  // The date and time use the long form of the four-wide column; the path goes last as text.
  return format_message("%4x%4lx%4lx%fs", {number, date, time, path});
}

std::string procedure_record(const ProcedureColumns& p) {
  // The file column is two wide and every other number four wide, with the name last.
  return format_message("%2x%4x%4x%4x%4x%4x%4x%4x%fs", {p.file, p.index, p.start, p.end, p.variables,
                                                        p.variables_before, p.type, p.kind, p.name});
}

std::string variable_record(const VariableColumns& v) {
  // The address column is eight wide, twice the others, and the file column two wide.
  return format_message("%2x%8x%4x%4x%fs", {v.file, v.address, v.type, v.size, v.name});
}

std::string line_record(std::int64_t file, std::int64_t offset, std::int64_t line) {
  return format_message("%2x%4x%4x", {file, offset, line});
}

}  // namespace file_format
