#include "compiler/goto_labels.h"

#include "codegen/code_buffer.h"
#include "codegen/fixups.h"
#include "codegen/instructions.h"
#include "compiler/compiling_state.h"
#include "compiler/module_records.h"
#include "diagnostics/formatter.h"
#include "source/lexer.h"
#include "source/positions.h"
#include "source/source_reader.h"
#include "symbols/symbol_table.h"

namespace compiler {
namespace {

using symbols::Kind;
using symbols::Symbol;
namespace flag = symbols::flag;

// Only the body's own scope holds labels; a name of any other kind there
// cannot be a label.
Symbol* find_label(std::string_view name) {
  auto& table = symbol_table();
  Symbol* symbol = symbols::find_in_scope(table, table.local, name);
  if (symbol && symbol->kind != Kind::label) {
    diagnostics::report_type_mismatch();
    return nullptr;
  }
  return symbol;
}

// Placing a label is no use of it.
Symbol* find_label_to_place(std::string_view name) {
  symbols::UsageMarkingOff marking_off(symbol_table());
  return find_label(name);
}

Symbol* declare_label(std::string_view name, diagnostics::SourcePosition position) {
  symbols::refuse_reserved_name(name, position, source::internal_mode(sources()));
  Symbol* label = symbols::create_in_scope(symbol_table(), name, position, false, true).symbol;
  label->kind = Kind::label;
  label->type = symbols::type::none;
  return label;
}

}  // namespace

void place_goto_label(std::string_view name, diagnostics::SourcePosition position) {
  Symbol* label = find_label_to_place(name);
  const std::int32_t here = codegen::write_position(code_buffer());
  if (!label) {
    label = declare_label(name, position);
    label->flags = flag::definition;
    label->address = here;
    codegen::label_marker(fixups(), here, codegen::reference_kind);
    return;
  }
  if (label->has(flag::defined)) {
    diagnostics::report_at(214, diagnostics::format_message("duplicate label '%s'", {name}), position);
    return;
  }
  // Jumps made before the label carry its pending label.
  codegen::define_label(fixups(), fixups().block, here, label->address);
  label->address = here;
  label->flags |= flag::definition;
}

void jump_to_goto_label(int opcode) {
  const source::Token& token = source::current_token(tokens());
  if (Symbol* label = find_label(token.text)) {
    emit_jump(false, label->address, opcode);
  } else {
    Symbol* waiting = declare_label(token.text, source::current_token_position(tokens()));
    waiting->flags = flag::used;
    waiting->address = emit_jump(false, codegen::new_label, opcode);
  }
  source::next_token(tokens());
}

}  // namespace compiler
