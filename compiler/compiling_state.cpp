#include "compiler/compiling_state.h"

#include "codegen/code_buffer.h"
#include "compiler/module_records.h"
#include "platform/thread_binding.h"

namespace compiler {
namespace {

CompilingState& state() { return compiling_state(); }

codegen::JumpForm jump_form(bool condition) {
  if (state().block.value_context) return codegen::JumpForm::as_requested;
  return condition ? codegen::JumpForm::condition : codegen::JumpForm::threaded;
}

}  // namespace


bool in_code_body() {
  switch (state().block.context) {
    case DeclarationContext::procedure:
    case DeclarationContext::key_definition:
    case DeclarationContext::menu:
    case DeclarationContext::command_map: return true;
    default: return false;
  }
}

codegen::FixupTable& jump_table() {
  codegen::FixupState& tables = fixups();
  return state().block.context == DeclarationContext::top_level ? tables.reference : tables.block;
}

std::int32_t emit_jump(bool condition, std::int32_t destination, int opcode) {
  return codegen::emit_jump(fixups(), code_buffer(), jump_table(), jump_form(condition), destination, opcode);
}

void place_label_here(std::int32_t label) { codegen::place_label_here(fixups(), code_buffer(), jump_table(), label); }

void emit_string_literal(std::string_view text) { codegen::emit_string_literal(code_buffer(), text, in_code_body()); }

void reemit_string_constant(std::int32_t start, std::string_view text) {
  codegen::reemit_string_constant(code_buffer(), start, text, in_code_body());
}

}  // namespace compiler
