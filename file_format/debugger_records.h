#pragma once
// The debugger information that follows the code with -v: a 50-byte header
// of kind 4, then records of a length byte and text in fixed-width
// hexadecimal columns (blanks in front, asterisks for a value too wide for
// its column): a summary, the source files, the procedures, their
// variables and the global ones, and the line items. Each record's columns
// are built here; which records follow each other is the writer's.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace file_format {

// The record's length goes into one byte, so a longer text is cut.
inline constexpr std::size_t longest_debugger_record = 255;

// Only the mark, the signature, the version and the kind are set.
void append_debugger_header(std::vector<std::uint8_t>& out);
void append_debugger_record(std::vector<std::uint8_t>& out, std::string text);

struct DebuggerSummary {
  std::int64_t procedures = 0, local_declarations = 0, global_declarations = 0, lines = 0, files = 0;
};
std::string summary_record(const DebuggerSummary& summary);

// Numbered from 1; the date and time of its last change as the file
// system's 16-bit date and time.
std::string source_file_record(std::int64_t number, std::int64_t date, std::int64_t time, std::string_view path);

struct ProcedureColumns {
  std::int64_t file = 0, index = 0, start = 0, end = 0;
  std::int64_t variables = 0, variables_before = 0;  // its variable records, and those of the procedures before it
  std::int64_t type = 0, kind = 0;
  std::string_view name;
};
std::string procedure_record(const ProcedureColumns& procedure);

struct VariableColumns {
  std::int64_t file = 0, address = 0, type = 0, size = 0;
  std::string_view name;
};
std::string variable_record(const VariableColumns& variable);

std::string line_record(std::int64_t file, std::int64_t offset, std::int64_t line);

}  // namespace file_format
