#include "compiler/compiling_state.h"

#include "codegen/code_buffer.h"
#include "compiler/context.h"

namespace compiler {
namespace {

codegen::JumpForm jump_form(Context& cx, bool condition) {
  if (cx.compiling.block.value_context) return codegen::JumpForm::as_requested;
  return condition ? codegen::JumpForm::condition : codegen::JumpForm::threaded;
}

}  // namespace


bool in_code_body(Context& cx) {
  switch (cx.compiling.block.context) {
    case DeclarationContext::procedure:
    case DeclarationContext::key_definition:
    case DeclarationContext::menu:
    case DeclarationContext::command_map: return true;
    default: return false;
  }
}

codegen::FixupTable& jump_table(Context& cx) {
  codegen::FixupState& tables = cx.fixups;
  return cx.compiling.block.context == DeclarationContext::top_level ? tables.reference : tables.block;
}

std::int32_t emit_jump(Context& cx, bool condition, std::int32_t destination, int opcode) {
  return codegen::emit_jump(cx.fixups, cx.code_buffer, jump_table(cx), jump_form(cx, condition), destination, opcode);
}

void place_label_here(Context& cx, std::int32_t label) {
  codegen::place_label_here(cx.fixups, cx.code_buffer, jump_table(cx), label);
}

void emit_string_literal(Context& cx, std::string_view text) {
  codegen::emit_string_literal(cx.code_buffer, text, in_code_body(cx));
}

void reemit_string_constant(Context& cx, std::int32_t start, std::string_view text) {
  codegen::reemit_string_constant(cx.code_buffer, start, text, in_code_body(cx));
}

}  // namespace compiler
