/*
 * Places goto labels and compiles jumps to them, looking names up in the local scope only. A jump
 * to a name not yet seen declares the label, marks it used and keeps in its address the pending
 * label that emit_jump returned. Placing such a label later defines that pending label at the
 * write position, so the waiting jumps resolve, and then stores the real position. A label placed
 * before any jump to it is declared with its position at once, with a label marker at that spot.
 */
#include "compiler/goto_labels.h"

#include "codegen/code_buffer.h"
#include "codegen/fixups.h"
#include "codegen/instructions.h"
#include "compiler/compiling_state.h"
#include "compiler/context.h"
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
Symbol* find_label(Context& cx, std::string_view name) {
  auto& table = cx.symbols;
  Symbol* symbol = symbols::find_in_scope(table, table.local, name);
  if (symbol && symbol->kind != Kind::label) {
    diagnostics::report_type_mismatch();
    return nullptr;
  }
  return symbol;
}

// Placing a label is no use of it.
Symbol* find_label_to_place(Context& cx, std::string_view name) {
  symbols::UsageMarkingOff marking_off(cx.symbols);
  return find_label(cx, name);
}

Symbol* declare_label(Context& cx, std::string_view name, diagnostics::SourcePosition position) {
  symbols::refuse_reserved_name(name, position, source::internal_mode(cx.sources));
  Symbol* label = symbols::create_in_scope(cx.symbols, name, position, false, true).symbol;
  label->kind = Kind::label;
  label->type = symbols::type::none;
  return label;
}

}  // namespace

void place_goto_label(Context& cx, std::string_view name, diagnostics::SourcePosition position) {
  Symbol* label = find_label_to_place(cx, name);
  const std::int32_t here = codegen::write_position(cx.code_buffer);
  if (!label) {
    label = declare_label(cx, name, position);
    label->flags = flag::definition;
    label->address = here;
    codegen::label_marker(cx.fixups, here, codegen::reference_kind);
    return;
  }
  if (label->has(flag::defined)) {
    diagnostics::report_at(214, diagnostics::format_message("duplicate label '%s'", {name}), position);
    return;
  }
  // Jumps made before the label carry its pending label.
  codegen::define_label(cx.fixups, cx.fixups.block, here, label->address);
  label->address = here;
  label->flags |= flag::definition;
}

void jump_to_goto_label(Context& cx, int opcode) {
  const source::Token& token = source::current_token(cx.tokens());
  if (Symbol* label = find_label(cx, token.text)) {
    // A placed label gives its position, and an unplaced one gives its pending label, so this jump
    // is resolved along with the earlier ones when the label is placed.
    emit_jump(cx, false, label->address, opcode);
  } else {
    Symbol* waiting = declare_label(cx, token.text, source::current_token_position(cx.tokens()));
    // The flags are replaced with used alone, and the address holds a pending label rather than a
    // code position until the label is placed.
    waiting->flags = flag::used;
    waiting->address = emit_jump(cx, false, codegen::new_label, opcode);
  }
  source::next_token(cx.tokens());
}

}  // namespace compiler
