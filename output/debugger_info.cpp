#include "output/debugger_info.h"

#include "codegen/fixups.h"
#include "diagnostics/formatter.h"
#include "driver/declaration_context.h"
#include "driver/run_settings.h"
#include "output/compiled_macro.h"
#include "source/debug_file_list.h"
#include "source/lexer.h"
#include "symbols/symbol_table.h"

namespace output {
namespace {

using diagnostics::format_message;

DebuggerInfoState state;

constexpr std::uint8_t debugger_information_kind = 4;
constexpr std::size_t longest_record = 255;

bool skipping_declarations() {
  const symbols::SymbolTableState& symbols = symbols::symbol_table_state();
  return symbols.forward_mode || symbols.external_mode;
}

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

int records_owned_by(int owner) {
  int count = 0;
  for (const VariableRecord& record : state.variables) count += record.owner == owner;
  return count;
}

void append_procedures(std::vector<std::uint8_t>& out) {
  int written_before = 0;
  for (int index = 1; index <= state.procedures; ++index) {
    int owned = records_owned_by(index);
    for (const auto& symbol : symbols::symbol_table_state().global.in_declaration_order()) {
      if (symbol->kind != symbols::Kind::procedure || symbol->has(symbols::flag::external) ||
          symbol->address == -1 || symbol->debug_index != index)
        continue;
      append_record(out, format_message("%2x%4x%4x%4x%4x%4x%4x%4x%fs",
                                        {symbol->debug_source, index, symbol->address, symbol->end_address, owned,
                                         written_before, static_cast<long long>(symbol->type),
                                         static_cast<int>(symbols::Kind::procedure), symbol->name}));
    }
    written_before += owned;
  }
}

void append_variables_of(std::vector<std::uint8_t>& out, int owner) {
  for (const VariableRecord& record : state.variables) {
    if (record.owner != owner) continue;
    append_record(out, format_message("%2x%8x%4x%4x%fs", {record.file, record.address,
                                                           static_cast<long long>(record.type), record.size,
                                                           record.name}));
  }
}

}  // namespace

DebuggerInfoState& debugger_info_state() { return state; }
void reset_debugger_info() { state = DebuggerInfoState{}; }

void start_debugger_info() {
  state.collecting = driver::run_settings().debug_info;
  if (state.collecting) codegen::fixup_state().debugger_line_shift = shift_line_items;
}

bool collecting_debugger_info() { return state.collecting; }

void add_line_item(std::int32_t code_offset) {
  if (!state.collecting) return;
  const source::Token& token = source::current_token();
  state.lines.push_back({token.debug_file, token.line, code_offset});
}

void shift_line_items(std::int32_t delta, std::int32_t after) {
  for (LineItem& item : state.lines)
    if (item.offset > after) item.offset += delta;
}

void count_declaration() {
  if (!state.collecting) return;
  driver::DeclarationContext context = driver::declaration_context();
  if (context == driver::DeclarationContext::procedure) ++state.local_declarations;
  if (context == driver::DeclarationContext::top_level) ++state.global_declarations;
}

void count_local_declaration() {
  if (state.collecting) ++state.local_declarations;
}

int next_debug_index() { return state.collecting ? ++state.procedures : 0; }

void add_variable_record(const symbols::Symbol& variable, int owner) {
  if (!state.collecting || skipping_declarations()) return;
  state.variables.push_back({variable.debug_source, owner, variable.type, variable.address, variable.size,
                             symbols::full_name(variable)});
}

void close_variable_records() {
  if (state.collecting) state.variables.push_back({1, -1, 0, 0, 0, ""});
}

std::vector<std::uint8_t> debugger_information_bytes() {
  std::vector<std::uint8_t> out;
  if (!state.collecting) return out;
  const auto& files = source::debug_file_list_state().records;
  append_header(out);
  append_record(out, format_message("%4x%4x%4x%4x%4x", {state.procedures, state.local_declarations,
                                                        state.global_declarations,
                                                        static_cast<long long>(state.lines.size()),
                                                        static_cast<long long>(files.size())}));
  for (std::size_t i = 0; i < files.size(); ++i)
    append_record(out, format_message("%4x%4lx%4lx%fs", {static_cast<long long>(i + 1), files[i].date,
                                                         files[i].time, files[i].name}));
  append_procedures(out);
  for (int owner = 1; owner <= state.procedures; ++owner) append_variables_of(out, owner);
  append_variables_of(out, 0);
  for (const LineItem& item : state.lines)
    append_record(out, format_message("%2x%4x%4x", {item.file, item.offset, item.line}));
  return out;
}

}  // namespace output
