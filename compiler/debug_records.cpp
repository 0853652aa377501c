#include "compiler/debug_records.h"

#include "codegen/line_table.h"
#include "compiler/compiling_state.h"
#include "compiler/module_records.h"
#include "diagnostics/diagnostics.h"
#include "platform/thread_binding.h"
#include "source/lexer.h"
#include "symbols/symbol_table.h"

#include <algorithm>

namespace compiler {
namespace {

DebugRecordsState& state() { return debug_records_state(); }
constexpr std::int32_t largest_recorded_line = 0xFFFF;

bool skipping_declarations() {
  const DeclarationModes& modes = declaration_modes();
  return modes.forward || modes.external;
}

// A line record's number has 16 bits: a later line would wrap round to a
// small number and point the debugger at a wrong line. It is recorded as
// the largest number instead, which the record shows as too wide for its
// field, as it does every line from 32768 on; the first such line is
// reported, once.
std::int32_t recordable_line(std::int32_t line) {
  if (line <= largest_recorded_line) return line;
  if (!state().line_limit_reported) {
    state().line_limit_reported = true;
    diagnostics::report(110, "Debugger information records no line after 65535");
  }
  return largest_recorded_line;
}

}  // namespace


void start_debug_records(bool collecting) {
  state().collecting = collecting;
  codegen::collect_lines(line_table(), collecting);
}

bool collecting_debug_records() { return state().collecting; }

void record_line(std::int32_t code_offset) {
  if (!state().collecting) return;
  const source::Token& token = source::current_token(tokens());
  codegen::add_line_item(line_table(), token.debug_file, recordable_line(token.line), code_offset);
}

void count_declaration() {
  if (!state().collecting) return;
  DeclarationContext context = declaration_context();
  if (context == DeclarationContext::procedure) ++state().local_declarations;
  if (context == DeclarationContext::top_level) ++state().global_declarations;
}

void count_parameter(const symbols::Symbol& parameter) {
  if (state().collecting && !skipping_declarations() && symbols::is_debugged_variable(parameter))
    ++state().local_declarations;
}

int next_debug_index() { return state().collecting ? ++state().procedures : 0; }

void add_variable_record(const symbols::Symbol& variable, int owner) {
  if (!state().collecting || skipping_declarations()) return;
  state().variables.push_back({variable.debug_source, owner, variable.type, variable.address, variable.size,
                             symbols::full_name(variable)});
}

void close_variable_records() {
  if (state().collecting) state().variables.push_back({1, -1, 0, 0, 0, ""});
}

std::vector<ProcedureRecord> procedure_records() {
  std::vector<ProcedureRecord> records;
  for (const auto& symbol : symbol_table().global.in_declaration_order()) {
    if (symbol->kind != symbols::Kind::procedure || symbol->has(symbols::flag::external) || symbol->address == -1 ||
        symbol->debug_index < 1 || symbol->debug_index > state().procedures)
      continue;
    records.push_back({symbol->debug_source, symbol->debug_index, symbol->address, symbol->end_address, symbol->type,
                       symbol->name});
  }
  std::stable_sort(records.begin(), records.end(),
                   [](const ProcedureRecord& a, const ProcedureRecord& b) { return a.index < b.index; });
  return records;
}

}  // namespace compiler
