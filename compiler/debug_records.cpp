/*
 * Collects the debugger's records during compilation: line records in the line table, counts of
 * local and global declarations, variable records, and procedure records built at the end from the
 * global symbols. start_debug_records sets collecting. The counting, indexing and variable entries
 * do nothing, or return 0, while it is off. Parameters and variables met while declarations are
 * forward or external are neither counted nor recorded. close_variable_records appends an end
 * marker after the last variable.
 */
#include "compiler/debug_records.h"

#include "codegen/line_table.h"
#include "compiler/compiling_state.h"
#include "compiler/context.h"
#include "diagnostics/diagnostics.h"
#include "source/lexer.h"
#include "symbols/symbol_table.h"

#include <algorithm>

namespace compiler {
namespace {

constexpr std::int32_t largest_recorded_line = 0xFFFF;

bool skipping_declarations(Context& cx) {
  const DeclarationModes& modes = cx.compiling.block.modes;
  return modes.forward || modes.external;
}

// A line record's number has 16 bits: a later line would wrap round to a
// small number and point the debugger at a wrong line. It is recorded as
// the largest number instead, which the record shows as too wide for its
// field, as it does every line from 32768 on; the first such line is
// reported, once.
std::int32_t recordable_line(Context& cx, std::int32_t line) {
  if (line <= largest_recorded_line) return line;
  if (!cx.debug_records.line_limit_reported) {
    cx.debug_records.line_limit_reported = true;
    diagnostics::report(110, "Debugger information records no line after 65535");
  }
  return largest_recorded_line;
}

}  // namespace


void start_debug_records(Context& cx, bool collecting) {
  cx.debug_records.collecting = collecting;
  // The line table gets the same switch, so line items follow the same setting.
  codegen::collect_lines(cx.lines, collecting);
}

void add_line_record(Context& cx, std::int32_t code_offset) {
  const source::Token& token = source::current_token(cx.tokens());
  codegen::add_line_item(cx.lines, token.debug_file, recordable_line(cx, token.line), code_offset);
}

void count_declaration(Context& cx) {
  if (!cx.debug_records.collecting) return;
  DeclarationContext context = cx.compiling.block.context;
  // Declarations in other contexts are not counted.
  if (context == DeclarationContext::procedure) ++cx.debug_records.local_declarations;
  if (context == DeclarationContext::top_level) ++cx.debug_records.global_declarations;
}

void count_parameter(Context& cx, const symbols::Symbol& parameter) {
  if (cx.debug_records.collecting && !skipping_declarations(cx) && symbols::is_debugged_variable(parameter))
    ++cx.debug_records.local_declarations;
}

// Numbers procedures 1, 2, 3 in the order of the calls while collecting; 0 otherwise, which
// procedure_records skips.
int next_debug_index(Context& cx) { return cx.debug_records.collecting ? ++cx.debug_records.procedures : 0; }

void add_variable_record(Context& cx, const symbols::Symbol& variable, int owner) {
  if (!cx.debug_records.collecting || skipping_declarations(cx)) return;
  cx.debug_records.variables.push_back({variable.debug_source, owner, variable.type, variable.address, variable.size,
                             symbols::full_name(variable)});
}

void close_variable_records(Context& cx) {
  // The end marker has owner -1, zero type, address and size, and an empty name.
  if (cx.debug_records.collecting) cx.debug_records.variables.push_back({1, -1, 0, 0, 0, ""});
}

std::vector<ProcedureRecord> procedure_records(Context& cx) {
  std::vector<ProcedureRecord> records;
  for (const auto& symbol : cx.symbols.global.in_declaration_order()) {
    // Skips externals, procedures with address -1, and indexes outside 1 to the number handed out.
    if (symbol->kind != symbols::Kind::procedure || symbol->has(symbols::flag::external) || symbol->address == -1 ||
        symbol->debug_index < 1 || symbol->debug_index > cx.debug_records.procedures)
      continue;
    records.push_back({symbol->debug_source, symbol->debug_index, symbol->address, symbol->end_address, symbol->type,
                       symbol->name});
  }
  // A stable sort keeps declaration order among symbols that share an index.
  std::stable_sort(records.begin(), records.end(),
                   [](const ProcedureRecord& a, const ProcedureRecord& b) { return a.index < b.index; });
  return records;
}

}  // namespace compiler
