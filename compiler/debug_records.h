#pragma once
// What the editor's macro debugger is told about the compiled units (-v):
// the procedures with the code they occupy, the variables of each procedure
// and the globals, and the counts of declarations. Collected while
// compiling; the output writes it after the code.
#include "compiler/context.h"
#include "symbols/symbol.h"

#include <cstdint>
#include <string>
#include <vector>

namespace compiler {

struct VariableRecord {
  int file = 0;
  int owner = 0;  // the procedure's debug index; 0 for globals; -1 closes the list
  std::uint32_t type = 0;
  std::int32_t address = 0;
  std::int32_t size = 0;
  std::string name;
};

struct ProcedureRecord {
  int file = 0;
  int index = 0;  // debug index, from 1
  std::int32_t address = 0;
  std::int32_t end_address = 0;
  std::uint32_t type = 0;
  std::string name;
};

struct DebugRecordsState {
  bool collecting = false;
  int procedures = 0;  // debug indexes given out so far
  int local_declarations = 0;
  int global_declarations = 0;
  std::vector<VariableRecord> variables;
  bool line_limit_reported = false;  // a line past 65535 was met
};

// With -v: the records and the line table are kept.
void start_debug_records(Context& cx, bool collecting);

// A line record at the current token's file and line for the code offset;
// a line past 65535 is recorded as 65535, with warning 110 the first time.
// Inline, as every statement asks and most runs keep no records.
void add_line_record(Context& cx, std::int32_t code_offset);
inline void record_line(Context& cx, std::int32_t code_offset) {
  if (cx.debug_records.collecting) add_line_record(cx, code_offset);
}
// A variable declaration, local in a procedure body and global at top level.
void count_declaration(Context& cx);
// A parameter counts as a local declaration when it will get a variable
// record: read with its procedure's body, not in a forward or external
// head, so a forward procedure's parameters count once.
void count_parameter(Context& cx, const symbols::Symbol& parameter);
// The next procedure's debug index (from 1); 0 without -v.
int next_debug_index(Context& cx);
// The variables of an ending scope, under the owner's debug index (0 for
// globals); none while forward or external declarations are read.
void add_variable_record(Context& cx, const symbols::Symbol& variable, int owner);
void close_variable_records(Context& cx);

// The procedures with a body, by debug index (declaration order among
// equal ones), taken from the global scope once the source has ended.
std::vector<ProcedureRecord> procedure_records(Context& cx);

}  // namespace compiler
