#include "compiler/numeric_operators.h"

#include "codegen/code_buffer.h"
#include "codegen/fixups.h"
#include "codegen/instructions.h"
#include "compiler/compiling_state.h"
#include "compiler/constant_folding.h"
#include "compiler/context.h"
#include "compiler/expressions.h"
#include "compiler/operands.h"
#include "diagnostics/diagnostics.h"
#include "source/lexer.h"
#include "source/positions.h"
#include "source/token.h"

namespace compiler {
namespace {

namespace code = source::token_code;
namespace op = codegen::op;

bool is_chain(int token) { return token == code::keyword_and || token == code::keyword_or; }

// The right operand with every operator that binds tighter than the one it
// belongs to.
void read_right_operand(Context& cx, const OperatorRow& row, ExpressionDescriptor& right) {
  read_operand(cx, right);
  for (;;) {
    const OperatorRow* next = binary_operator(source::current_token(cx.tokens()).code);
    if (!next || next->precedence >= row.precedence) return;
    apply_binary_operator(cx, right);
  }
}

void fold(Context& cx, const OperatorRow& row, ExpressionDescriptor& left, const ExpressionDescriptor& right) {
  if (is_chain(row.token)) codegen::drop_last_entry(jump_table(cx));
  left.value = fold_constants(row.token, left.value, right.value);
  codegen::reemit_integer_constant(cx.code_buffer, left.start, left.value);
  left.type = row.boolean_result ? symbols::type::boolean : symbols::type::integer;
  left.pending = 0;
  left.length = 4;
}

// True when the right operand's whole code is the one literal instruction,
// so that it and the push before it can be taken back.
bool right_is_literal(Context& cx, const ExpressionDescriptor& right, int literal) {
  return codegen::last_opcode(cx.code_buffer) == literal && cx.code_buffer.last_opcode_marker == right.start &&
         right.start > 0;
}

// Takes back the push of the left side and everything after it. A literal
// 0 or 1 that ended the left side was merged into that push; it is loaded
// again, so the left side's value is in the accumulator as before.
void remove_push_and_right_operand(Context& cx, const ExpressionDescriptor& right) {
  const std::int32_t push_position = right.start - 1;
  const int pushed = codegen::code_byte(cx.code_buffer, push_position);
  codegen::truncate(cx.code_buffer, push_position);
  if (pushed == op::PUSHZERO) codegen::emit_opcode(cx.code_buffer, op::LDZERO);
  if (pushed == op::PUSHONE) codegen::emit_opcode(cx.code_buffer, op::LDONE);
}

// x + 0 and x - 0 leave x; x + 1 and x - 1 become INC and DEC.
void add_or_subtract(Context& cx, const ExpressionDescriptor& right, int full, int by_one) {
  if (right_is_literal(cx, right, op::LDZERO)) {
    remove_push_and_right_operand(cx, right);
  } else if (right_is_literal(cx, right, op::LDONE)) {
    remove_push_and_right_operand(cx, right);
    codegen::emit_opcode(cx.code_buffer, by_one);
  } else {
    codegen::emit_opcode(cx.code_buffer, full);
  }
}

bool is_constant_zero(const ExpressionDescriptor& d) { return d.constant && d.value == 0; }

// The code after both sides has been emitted. left_type is the left side's
// type before the operator.
void emit_operator(Context& cx, const OperatorRow& row, ExpressionDescriptor& left, const ExpressionDescriptor& right,
                   std::uint32_t left_type, std::int32_t chain_label) {
  switch (row.token) {
    case code::plus: add_or_subtract(cx, right, op::ADD, op::INC); return;
    case code::minus: add_or_subtract(cx, right, op::SUB, op::DEC); return;
    case code::equal_equal:
      if (!is_constant_zero(right)) break;
      remove_push_and_right_operand(cx, right);
      codegen::emit_opcode(cx.code_buffer, op::NOT);
      left.type = left_type;
      return;
    case code::not_equal:
      if (!is_constant_zero(right)) break;
      remove_push_and_right_operand(cx, right);
      left.type = left_type;
      return;
    case code::keyword_and:
    case code::keyword_or:
      if (kind_of(left_type) == symbols::type::integer || is_integer(right)) left.type = symbols::type::integer;
      // A join point: nothing before it may be merged with what follows.
      place_label_here(cx, chain_label);
      codegen::clear_last_opcode(cx.code_buffer);
      return;
    default: break;
  }
  if (row.integer_code < 0) {
    diagnostics::report(333, "invalid operation");
    return;
  }
  codegen::emit_opcode(cx.code_buffer, row.integer_code);
}

}  // namespace

void apply_numeric_operator(Context& cx, const OperatorRow& row, ExpressionDescriptor& left) {
  std::int32_t chain_label = 0;
  if (row.token == code::keyword_and) {
    chain_label = emit_jump(cx, false, codegen::new_label, op::JZ);
  } else if (row.token == code::keyword_or) {
    chain_label = emit_jump(cx, false, codegen::new_label, op::JNZ);
  } else {
    normalise(cx, left);
    codegen::push(cx.code_buffer);
  }
  source::next_token(cx.tokens());
  const diagnostics::SourcePosition right_at = source::current_token_position(cx.tokens());
  ExpressionDescriptor right;
  read_right_operand(cx, row, right);
  if (!is_numeric(right)) diagnostics::report_type_mismatch_at(right_at);

  if (left.constant && right.constant) {
    // "=" has no value of its own, so constant sides make it no less an
    // invalid operation than it is anywhere else in an expression.
    if (row.token == code::equal) {
      diagnostics::report(333, "invalid operation");
      return;
    }
    fold(cx, row, left, right);
    return;
  }
  const std::uint32_t left_type = left.type;
  left.pending = row.boolean_result ? pending_boolean : 0;
  left.type = row.boolean_result ? symbols::type::boolean : symbols::type::integer;
  left.constant = false;
  left.length = 4;
  if (!is_chain(row.token)) normalise(cx, right);
  emit_operator(cx, row, left, right, left_type, chain_label);
}

}  // namespace compiler
