#include "compiler/membership.h"

#include "codegen/code_buffer.h"
#include "codegen/fixups.h"
#include "codegen/instructions.h"
#include "compiler/character_conversions.h"
#include "compiler/comparison_step.h"
#include "compiler/compiling_state.h"
#include "compiler/context.h"
#include "compiler/expressions.h"
#include "compiler/temporaries.h"
#include "diagnostics/diagnostics.h"
#include "source/lexer.h"
#include "source/positions.h"
#include "source/token.h"

namespace compiler {
namespace {

namespace code = source::token_code;
namespace op = codegen::op;

bool same_kind(const ExpressionDescriptor& a, const ExpressionDescriptor& b) {
  return (is_numeric(a) && is_numeric(b)) || (is_string_like(a) && is_string_like(b));
}

// Every value of the list is a full expression of the left side's kind.
void read_value(Context& cx, const ExpressionDescriptor& left, ExpressionDescriptor& value) {
  source::next_token(cx.tokens());
  const diagnostics::SourcePosition at = source::current_token_position(cx.tokens());
  expression(cx, value);
  if (!same_kind(left, value)) diagnostics::report_type_mismatch_at(at);
  normalise(cx, value);
}

// The upper end of a range: not (high < x), with x loaded again from its
// slot after the high end has been pushed.
void upper_bound_test(Context& cx, const ExpressionDescriptor& left, ExpressionDescriptor& high,
                      const HiddenSlot& slot) {
  // A character against a longer string: the slot's character becomes a
  // string once it is loaded, as nothing of this test is on the stack.
  if (is_character(left) && is_string(high) && high.length != 1) {
    codegen::push(cx.code_buffer);
    codegen::load_integer_variable(cx.code_buffer, slot.offset, false);
    emit_character_to_string(cx);
    codegen::emit_opcode(cx.code_buffer, op::SLT);
    codegen::emit_opcode(cx.code_buffer, op::NOT);
    return;
  }
  comparison_step(cx, left, high, Comparison::less, false);
  const int comparison = codegen::last_opcode(cx.code_buffer);
  if (comparison != op::LT && comparison != op::SLT) return;
  codegen::unemit(cx.code_buffer);
  codegen::push(cx.code_buffer);
  codegen::load_integer_variable(cx.code_buffer, slot.offset, false);
  codegen::emit_opcode(cx.code_buffer, comparison);
  codegen::emit_opcode(cx.code_buffer, op::NOT);
}

}  // namespace

void compile_membership_test(Context& cx, const ExpressionDescriptor& left) {
  const HiddenSlot slot = reserve_hidden_slot(cx);
  codegen::store_integer_variable(cx.code_buffer, slot.offset, false);
  codegen::push(cx.code_buffer);
  std::int32_t range_label = codegen::new_label;
  std::int32_t success_label = codegen::new_label;
  for (;;) {
    ExpressionDescriptor value;
    read_value(cx, left, value);
    if (source::current_token(cx.tokens()).code == code::range) {
      // Below the low end: out with 0.
      comparison_step(cx, left, value, Comparison::less, false);
      codegen::emit_opcode(cx.code_buffer, op::NOT);
      range_label = emit_jump(cx, false, range_label, op::JZ);
      ExpressionDescriptor high;
      read_value(cx, left, high);
      upper_bound_test(cx, left, high, slot);
      codegen::clear_last_opcode(cx.code_buffer);
      place_label_here(cx, range_label);
    } else {
      comparison_step(cx, left, value, Comparison::equal, false);
    }
    if (source::current_token(cx.tokens()).code != code::comma) break;
    success_label = emit_jump(cx, true, success_label, op::JNZ);
    codegen::load_integer_variable(cx.code_buffer, slot.offset, false);
    codegen::push(cx.code_buffer);
  }
  if (success_label != codegen::new_label)
    place_label_here(cx, success_label);
  release_hidden_slot(cx, slot);
}

}  // namespace compiler
