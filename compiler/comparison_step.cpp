#include "compiler/comparison_step.h"

#include "codegen/code_buffer.h"
#include "codegen/instructions.h"
#include "compiler/character_conversions.h"
#include "compiler/context.h"

namespace compiler {
namespace {

namespace op = codegen::op;

enum class Codes { none, integer, string };

// A character on the stack meets a string that is not one character long:
// the character becomes a string where it lies, whether or not it was
// constant, since its code is already emitted.
Codes bring_to_same_kind(Context& cx, const ExpressionDescriptor& stacked, ExpressionDescriptor& value) {
  if (is_character(stacked)) {
    if (!is_string(value)) return Codes::integer;
    if (value.length == 1) {
      string_to_character(cx, value, true);
      return Codes::integer;
    }
    codegen::emit_opcode(cx.code_buffer, op::SWAP);
    emit_character_to_string(cx);
    codegen::emit_opcode(cx.code_buffer, op::SWAP);
    return Codes::string;
  }
  if (is_numeric(stacked)) return Codes::integer;
  if (is_string(stacked)) {
    character_to_string(cx, value, true);
    return Codes::string;
  }
  return Codes::none;
}

}  // namespace

void comparison_step(Context& cx, const ExpressionDescriptor& stacked, ExpressionDescriptor& value,
                     Comparison comparison, bool exchange) {
  const Codes codes = bring_to_same_kind(cx, stacked, value);
  if (codes == Codes::none) return;
  if (exchange) codegen::emit_opcode(cx.code_buffer, op::SWAP);
  const bool strings = codes == Codes::string;
  if (comparison == Comparison::equal)
    codegen::emit_opcode(cx.code_buffer, strings ? op::SEQ : op::EQ);
  else
    codegen::emit_opcode(cx.code_buffer, strings ? op::SLT : op::LT);
}

}  // namespace compiler
