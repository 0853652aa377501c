#include "compiler/membership.h"

#include "codegen/code_buffer.h"
#include "codegen/fixups.h"
#include "codegen/instructions.h"
#include "compiler/character_conversions.h"
#include "compiler/comparison_step.h"
#include "compiler/compiling_state.h"
#include "compiler/expressions.h"
#include "compiler/module_records.h"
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
void read_value(const ExpressionDescriptor& left, ExpressionDescriptor& value) {
  source::next_token(tokens());
  const diagnostics::SourcePosition at = source::current_token_position(tokens());
  expression(value);
  if (!same_kind(left, value)) diagnostics::report_type_mismatch_at(at);
  normalise(value);
}

// The upper end of a range: not (high < x), with x loaded again from its
// slot after the high end has been pushed.
void upper_bound_test(const ExpressionDescriptor& left, ExpressionDescriptor& high, const HiddenSlot& slot) {
  // A character against a longer string: the slot's character becomes a
  // string once it is loaded, as nothing of this test is on the stack.
  if (is_character(left) && is_string(high) && high.length != 1) {
    codegen::push(code_buffer());
    codegen::load_integer_variable(code_buffer(), slot.offset, false);
    emit_character_to_string();
    codegen::emit_opcode(code_buffer(), op::SLT);
    codegen::emit_opcode(code_buffer(), op::NOT);
    return;
  }
  comparison_step(left, high, Comparison::less, false);
  const int comparison = codegen::last_opcode(code_buffer());
  if (comparison != op::LT && comparison != op::SLT) return;
  codegen::unemit(code_buffer());
  codegen::push(code_buffer());
  codegen::load_integer_variable(code_buffer(), slot.offset, false);
  codegen::emit_opcode(code_buffer(), comparison);
  codegen::emit_opcode(code_buffer(), op::NOT);
}

}  // namespace

void compile_membership_test(const ExpressionDescriptor& left) {
  const HiddenSlot slot = reserve_hidden_slot();
  codegen::store_integer_variable(code_buffer(), slot.offset, false);
  codegen::push(code_buffer());
  std::int32_t range_label = codegen::new_label;
  std::int32_t success_label = codegen::new_label;
  for (;;) {
    ExpressionDescriptor value;
    read_value(left, value);
    if (source::current_token(tokens()).code == code::range) {
      // Below the low end: out with 0.
      comparison_step(left, value, Comparison::less, false);
      codegen::emit_opcode(code_buffer(), op::NOT);
      range_label = emit_jump(false, range_label, op::JZ);
      ExpressionDescriptor high;
      read_value(left, high);
      upper_bound_test(left, high, slot);
      codegen::clear_last_opcode(code_buffer());
      place_label_here(range_label);
    } else {
      comparison_step(left, value, Comparison::equal, false);
    }
    if (source::current_token(tokens()).code != code::comma) break;
    success_label = emit_jump(true, success_label, op::JNZ);
    codegen::load_integer_variable(code_buffer(), slot.offset, false);
    codegen::push(code_buffer());
  }
  if (success_label != codegen::new_label)
    place_label_here(success_label);
  release_hidden_slot(slot);
}

}  // namespace compiler
