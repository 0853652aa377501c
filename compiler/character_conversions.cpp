/*
 * Converts between characters and one-character strings, folding constants at compile time and
 * emitting run-time code otherwise; the descriptor's type and length change even when emit is
 * false.
 */
#include "compiler/character_conversions.h"

#include "codegen/code_buffer.h"
#include "codegen/instructions.h"
#include "compiler/compiling_state.h"
#include "compiler/context.h"
#include "compiler/temporaries.h"

namespace compiler {
namespace {

namespace op = codegen::op;

}  // namespace

void emit_character_to_string(Context& cx) {
  codegen::push(cx.code_buffer);
  // The character is pushed so the accumulator is free for the temporary; SWAP then puts the two
  // in the order STCHR takes.
  allocate_temporary(cx, 1);
  codegen::emit_opcode(cx.code_buffer, op::SWAP);
  codegen::emit_opcode(cx.code_buffer, op::STCHR);
  codegen::emit_byte(cx.code_buffer, 1);
}

void character_to_string(Context& cx, ExpressionDescriptor& d, bool emit) {
  if (!is_character(d)) return;
  if (d.constant) {
    d.text = constant_text(d);
    if (emit) reemit_string_constant(cx, d.start, d.text);
  } else if (emit) {
    emit_character_to_string(cx);
  }
  d.type = symbols::type::string;
  d.length = 1;
}

// A string's characters begin two bytes after its address, behind the
// length word.
void string_to_character(Context& cx, ExpressionDescriptor& d, bool emit) {
  if (!is_string(d)) return;
  if (d.constant) {
    // An empty constant string gives character 0, and "AB" gives 65.
    d.value = d.text.empty() ? 0 : static_cast<unsigned char>(d.text[0]);
    release(d);
    if (emit) codegen::reemit_integer_constant(cx.code_buffer, d.start, d.value);
  } else if (emit) {
    codegen::emit_opcode(cx.code_buffer, op::INC);
    codegen::emit_opcode(cx.code_buffer, op::INC);
    codegen::emit_opcode(cx.code_buffer, op::LDCHR);
  }
  d.type = symbols::type::character;
  d.length = 1;
  // A character is held in the accumulator, not in a temporary string.
  d.temporary = false;
}

}  // namespace compiler
