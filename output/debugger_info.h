#pragma once
// Information for the editor's macro debugger (-v): the source files read,
// the code each procedure occupies, the variables each procedure has, and
// the code each source line produced. Collected while compiling, written
// after the code of the compiled macro file.
#include "symbols/symbol.h"

#include <cstdint>
#include <string>
#include <vector>

namespace output {

struct LineItem {
  int file = 0;
  std::int32_t line = 0;
  std::int32_t offset = 0;
};

struct VariableRecord {
  int file = 0;
  int owner = 0;  // the procedure's debug index; 0 for globals; -1 closes the list
  std::uint32_t type = 0;
  std::int32_t address = 0;
  std::int32_t size = 0;
  std::string name;
};

struct DebuggerInfoState {
  bool collecting = false;
  int procedures = 0;  // debug indexes given out so far
  int local_declarations = 0;
  int global_declarations = 0;
  std::vector<LineItem> lines;
  std::vector<VariableRecord> variables;
};

DebuggerInfoState& debugger_info_state();
void reset_debugger_info();

// With -v: collecting starts, and the code's moves reach the line items.
void start_debugger_info();
bool collecting_debugger_info();

// At the current token's file and line.
void add_line_item(std::int32_t code_offset);
void shift_line_items(std::int32_t delta, std::int32_t after);
// A variable declaration, local in a procedure body and global at top level.
void count_declaration();
// Parameters count as local declarations wherever they are read.
void count_local_declaration();
// The next procedure's debug index (from 1).
int next_debug_index();
void add_variable_record(const symbols::Symbol& variable, int owner);
void close_variable_records();

// The bytes that follow the code: a 50-byte header of kind 4, then records
// of a length byte and hexadecimal text.
std::vector<std::uint8_t> debugger_information_bytes();

}  // namespace output
