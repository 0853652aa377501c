#include "compiler/expressions.h"

#include "codegen/code_buffer.h"
#include "codegen/instructions.h"
#include "compiler/character_conversions.h"
#include "compiler/membership.h"
#include "compiler/module_records.h"
#include "compiler/numeric_operators.h"
#include "compiler/operands.h"
#include "compiler/operators.h"
#include "compiler/string_operations.h"
#include "diagnostics/diagnostics.h"
#include "platform/thread_binding.h"
#include "source/lexer.h"
#include "source/positions.h"

namespace compiler {
namespace {

ExpressionState& state() { return expression_state(); }

bool at_binary_operator() { return binary_operator(source::current_token(tokens()).code) != nullptr; }

}  // namespace


std::uint32_t expression(ExpressionDescriptor& d) {
  d.pending = 0;
  state().comparison_seen = true;
  read_operand(d);
  while (at_binary_operator()) apply_binary_operator(d);
  return d.type;
}

void numeric_expression(ExpressionDescriptor& d) {
  const diagnostics::SourcePosition at = source::current_token_position(tokens());
  expression(d);
  if (!is_numeric(d)) diagnostics::report_at(336, "numeric expression expected", at);
}

void numeric_value() {
  ExpressionDescriptor scratch;
  number_expression(scratch);
}

void number_expression(ExpressionDescriptor& d) {
  numeric_expression(d);
  normalise(d);
}

void truth_value() {
  ExpressionDescriptor scratch;
  numeric_expression(scratch);
}

std::int32_t constant_expression() {
  const diagnostics::SourcePosition at = source::current_token_position(tokens());
  const std::int32_t start = codegen::write_position(code_buffer());
  ExpressionDescriptor d;
  numeric_expression(d);
  if (!d.constant) diagnostics::report_at(211, "constant expression expected", at);
  codegen::truncate(code_buffer(), start);
  return d.value;
}

void string_or_numeric_expression(ExpressionDescriptor& d) {
  const diagnostics::SourcePosition at = source::current_token_position(tokens());
  expression(d);
  character_to_string(d, true);
  if (!is_numeric(d) && !is_string_like(d))
    diagnostics::report_at(345, "String or Numeric expression expected", at);
}

void expression_for_menu_item() {
  ExpressionDescriptor scratch;
  expression(scratch);
  release(scratch);
}

void apply_binary_operator(ExpressionDescriptor& left) {
  const OperatorRow& row = *binary_operator(source::current_token(tokens()).code);
  const diagnostics::SourcePosition at = source::current_token_position(tokens());
  state().comparison_seen = true;
  if (row.token == source::token_code::keyword_in) {
    // The test compares numbers: the tested value is stored as one.
    normalise(left);
    compile_membership_test(left);
    left.type = symbols::type::boolean;
    left.pending = 0;
    left.constant = false;
    left.length = 4;
    left.temporary = false;
    release(left);
    return;
  }
  if (is_numeric(left)) {
    apply_numeric_operator(row, left);
    return;
  }
  if (!is_string_like(left)) diagnostics::report_type_mismatch_at(at);
  apply_string_operator(row, left);
}

void normalise(ExpressionDescriptor& d) {
  if (d.pending == 0 || !is_integer(d)) return;
  codegen::emit_opcode(code_buffer(), codegen::op::BOOL);
  d.pending = 0;
}

}  // namespace compiler
