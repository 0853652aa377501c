#pragma once
// The debugger information that follows the code with -v: a 50-byte header
// of kind 4, then records of a length byte and text in fixed-width
// hexadecimal columns (blanks in front, asterisks for a value too wide for
// its column): a summary, the source files, the procedures, their
// variables and the global ones, and the line items.
#include "omldump/faults.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace omldump {

// One column: its text as written, and its value unless it overflowed
// (asterisks). Columns of 8 hold 32 bits, so 16-bit values from 0x8000 up
// are sign-extended there (a frame offset of -4 reads fffffffc).
struct Column {
  std::string text;
  std::optional<std::int64_t> value;
};

// The column as messages show it: its value in decimal, or its asterisks.
std::string shown(const Column& column);

struct SourceFileRecord {
  Column number, date, time;
  std::string path;
};

struct ProcedureRecord {
  Column file, index, start, end, variables, variables_before, type, kind;
  std::string name;
};

struct VariableRecord {
  Column file, address, type, size;
  std::string name;
};

struct LineRecord {
  Column file, offset, line;
};

struct DebuggerInformation {
  bool present = false;
  Column procedures, local_declarations, global_declarations, line_count, file_count;
  std::vector<SourceFileRecord> files;
  std::vector<ProcedureRecord> procedures_list;
  std::vector<VariableRecord> variables;  // the procedures' in their order, then the globals
  std::vector<LineRecord> lines;
};

// Reads the information from its header on. A record whose columns cannot
// be read is a fault, and reading stops there.
DebuggerInformation read_debugger_information(std::span<const std::uint8_t> bytes, Faults& faults);

// The faults of the records against each other and against the code size;
// without a code size (the information of the built-in macros stands in a
// file of its own, their code in the C source) all but the offsets.
void check_debugger_information(const DebuggerInformation& info, std::optional<std::size_t> code_size, Faults& faults);

}  // namespace omldump
