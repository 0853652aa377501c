/*
 * Implements the expression entry points on top of read_operand and a loop that applies binary
 * operators to one descriptor for as long as the current token is one. Each entry point adds its
 * own check after the shared expression call: a numeric type, a constant value, or a string or
 * numeric type. Each check reports at the position where the expression began. normalise turns a
 * pending boolean into 0 or 1 wherever the value is used as a number.
 */
#include "compiler/expressions.h"

#include "codegen/code_buffer.h"
#include "codegen/instructions.h"
#include "compiler/character_conversions.h"
#include "compiler/context.h"
#include "compiler/membership.h"
#include "compiler/numeric_operators.h"
#include "compiler/operands.h"
#include "compiler/operators.h"
#include "compiler/string_operations.h"
#include "diagnostics/diagnostics.h"
#include "source/lexer.h"
#include "source/positions.h"

namespace compiler {
namespace {

bool at_binary_operator(Context& cx) { return binary_operator(source::current_token(cx.tokens()).code) != nullptr; }

}  // namespace


std::uint32_t expression(Context& cx, ExpressionDescriptor& d) {
  d.pending = 0;
  // Set before the first operand, so that only an embedded assignment inside the expression can
  // leave it cleared.
  cx.expressions.comparison_seen = true;
  read_operand(cx, d);
  while (at_binary_operator(cx)) apply_binary_operator(cx, d);
  return d.type;
}

void numeric_expression(Context& cx, ExpressionDescriptor& d) {
  // Taken before reading, so that the report points at the start of the expression, not at where
  // it ended.
  const diagnostics::SourcePosition at = source::current_token_position(cx.tokens());
  expression(cx, d);
  if (!is_numeric(d)) diagnostics::report_at(336, "numeric expression expected", at);
}

void numeric_value(Context& cx) {
  ExpressionDescriptor scratch;
  number_expression(cx, scratch);
}

void number_expression(Context& cx, ExpressionDescriptor& d) {
  numeric_expression(cx, d);
  normalise(cx, d);
}

void truth_value(Context& cx) {
  ExpressionDescriptor scratch;
  numeric_expression(cx, scratch);
}

std::int32_t constant_expression(Context& cx) {
  const diagnostics::SourcePosition at = source::current_token_position(cx.tokens());
  const std::int32_t start = codegen::write_position(cx.code_buffer);
  ExpressionDescriptor d;
  numeric_expression(cx, d);
  if (!d.constant) diagnostics::report_at(211, "constant expression expected", at);
  // Any code that the expression emitted is cut off again, so only the folded value remains.
  codegen::truncate(cx.code_buffer, start);
  return d.value;
}

void string_or_numeric_expression(Context& cx, ExpressionDescriptor& d) {
  const diagnostics::SourcePosition at = source::current_token_position(cx.tokens());
  expression(cx, d);
  // A character becomes a string before the type test, so it passes as string-like.
  character_to_string(cx, d, true);
  if (!is_numeric(d) && !is_string_like(d))
    diagnostics::report_at(345, "String or Numeric expression expected", at);
}

void expression_for_menu_item(Context& cx) {
  ExpressionDescriptor scratch;
  expression(cx, scratch);
  release(scratch);
}

void apply_binary_operator(Context& cx, ExpressionDescriptor& left) {
  const OperatorRow& row = *binary_operator(source::current_token(cx.tokens()).code);
  const diagnostics::SourcePosition at = source::current_token_position(cx.tokens());
  cx.expressions.comparison_seen = true;
  if (row.token == source::token_code::keyword_in) {
    // The test compares numbers: the tested value is stored as one.
    normalise(cx, left);
    compile_membership_test(cx, left);
    // The membership result is a non-constant boolean of length 4 with nothing pending, and the
    // left side's text is released because it is no longer needed.
    left.type = symbols::type::boolean;
    left.pending = 0;
    left.constant = false;
    left.length = 4;
    left.temporary = false;
    release(left);
    return;
  }
  // A numeric left side takes the numeric form of the operator. Anything that is not string-like
  // is reported as a mismatch, but it still goes on to the string form.
  if (is_numeric(left)) {
    apply_numeric_operator(cx, row, left);
    return;
  }
  if (!is_string_like(left)) diagnostics::report_type_mismatch_at(at);
  apply_string_operator(cx, row, left);
}

void emit_boolean(Context& cx, ExpressionDescriptor& d) {
  codegen::emit_opcode(cx.code_buffer, codegen::op::BOOL);
  // After BOOL the accumulator holds 0 or 1, so the pending mark is cleared, which keeps normalise
  // from emitting a second BOOL.
  d.pending = 0;
}

}  // namespace compiler
