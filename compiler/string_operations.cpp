/*
 * Compiles binary operators whose left side is a string or a character. apply_string_operator
 * sends "+" to concatenate and every other operator to compare. concatenate copies a left side
 * that is not yet a temporary into one temporary of capacity 255 and appends each later operand to
 * it. compare leaves a pending boolean. When both sides are constant, concatenation re-emits the
 * joined string constant at left.start, and comparison truncates the code back to left.start and
 * loads 1 or 0.
 */
#include "compiler/string_operations.h"

#include "codegen/code_buffer.h"
#include "codegen/instructions.h"
#include "compiler/character_conversions.h"
#include "compiler/compiling_state.h"
#include "compiler/constant_folding.h"
#include "compiler/context.h"
#include "compiler/operands.h"
#include "compiler/temporaries.h"
#include "compiler/text_routines.h"
#include "diagnostics/diagnostics.h"
#include "source/lexer.h"
#include "source/positions.h"
#include "source/token.h"

namespace compiler {
namespace {

namespace code = source::token_code;
namespace op = codegen::op;

// The capacity of the chain's temporary is also the byte emitted after STCHR, STSTR, CATCHR and
// CATSTR. A non-constant chain is given this length.
constexpr int temporary_capacity = 255;

// One operand after the operator: string operators do not take tighter
// operators into their right side.
void read_string_operand(Context& cx, ExpressionDescriptor& right) {
  source::next_token(cx.tokens());
  const diagnostics::SourcePosition at = source::current_token_position(cx.tokens());
  read_operand(cx, right);
  // The mismatch is reported at the operand's first token, and compilation continues with the
  // operand.
  if (!is_string_like(right)) diagnostics::report_type_mismatch_at(at);
}

// Copies the left side into a new temporary of capacity 255, so that the
// chain can append to it.
void copy_into_temporary(Context& cx, const ExpressionDescriptor& left) {
  codegen::push(cx.code_buffer);
  allocate_temporary(cx, temporary_capacity);
  // SWAP orders the left side and the new temporary for the store. A character left side is stored
  // with STCHR, a string with STSTR.
  codegen::emit_opcode(cx.code_buffer, op::SWAP);
  codegen::emit_opcode(cx.code_buffer, is_character(left) ? op::STCHR : op::STSTR);
  codegen::emit_byte(cx.code_buffer, temporary_capacity);
}

// a + b + c ...: one temporary serves the whole chain.
void concatenate(Context& cx, ExpressionDescriptor& left) {
  while (source::current_token(cx.tokens()).code == code::plus) {
    // Only the first "+" of a chain copies. After it, left.temporary is true, so later operands
    // append to the same temporary.
    const bool allocated = !left.temporary;
    if (allocated) copy_into_temporary(cx, left);
    codegen::push(cx.code_buffer);
    ExpressionDescriptor right;
    read_string_operand(cx, right);
    if (left.constant && right.constant) {
      // Example: for "ab" + "c", the temporary just allocated is undone and the constant "abc", of
      // length 3, is re-emitted at left.start. If left was already a temporary, nothing was
      // allocated here and nothing is undone.
      if (allocated) undo_last_allocation(cx);
      left.text = constant_text(left) + constant_text(right);
      left.type = symbols::type::string;
      left.length = static_cast<std::int32_t>(left.text.size());
      reemit_string_constant(cx, left.start, left.text);
      continue;
    }
    codegen::emit_opcode(cx.code_buffer, is_character(right) ? op::CATCHR : op::CATSTR);
    codegen::emit_byte(cx.code_buffer, temporary_capacity);
    release(left);
    left.type = symbols::type::string;
    // The result's length is taken as the full capacity, 255, because the joined length is known
    // only at run time.
    left.length = temporary_capacity;
    left.constant = false;
    left.temporary = true;
  }
}

// The left side is on the stack: it becomes a string there.
void left_character_to_string(Context& cx, const ExpressionDescriptor& left) {
  codegen::emit_opcode(cx.code_buffer, op::SWAP);
  if (left.constant)
    emit_string_literal(cx, constant_text(left));
  else
    emit_character_to_string(cx);
  codegen::emit_opcode(cx.code_buffer, op::SWAP);
}

void compare(Context& cx, const OperatorRow& row, ExpressionDescriptor& left) {
  codegen::push(cx.code_buffer);
  ExpressionDescriptor right;
  read_string_operand(cx, right);
  const bool characters = is_character(left) && is_character(right);
  // Two characters use the row's integer form and any other pair uses its string form. A negative
  // code means the operator has no such form, and a type mismatch is reported.
  const int instruction = characters ? row.integer_code : row.string_code;
  if (instruction < 0) diagnostics::report_type_mismatch();
  if (left.constant && right.constant) {
    // Two characters compare like their codes.
    const std::int32_t result = characters ? fold_constants(row.token, left.value, right.value)
                                           : compare_texts(row.token, constant_text(left), constant_text(right));
    codegen::truncate(cx.code_buffer, left.start);
    codegen::load_literal(cx.code_buffer, result);
    left.value = result;
  } else {
    // A mixed pair is compared as strings: the character right side is converted, and a character
    // left side goes through left_character_to_string.
    if (!characters) {
      character_to_string(cx, right, true);
      if (is_character(left)) left_character_to_string(cx, left);
    }
    codegen::emit_opcode(cx.code_buffer, instruction);
  }
  release(left);
  left.type = symbols::type::boolean;
  left.pending = pending_boolean;
  left.constant = false;
  left.temporary = false;
  left.length = 4;
}

}  // namespace

void apply_string_operator(Context& cx, const OperatorRow& row, ExpressionDescriptor& left) {
  if (row.token == code::plus)
    concatenate(cx, left);
  else
    compare(cx, row, left);
}

std::int32_t compare_texts(int token, std::string_view left, std::string_view right) {
  // The sign of counted_compare gives the order, and each operator turns it into 1 when its
  // relation holds and 0 otherwise.
  const int order = counted_compare(left, right);
  switch (token) {
    case code::less: return order < 0;
    case code::greater: return order > 0;
    case code::less_equal: return order <= 0;
    case code::greater_equal: return order >= 0;
    case code::equal_equal: return order == 0;
    case code::not_equal: return order != 0;
    // Any token that is not a comparison is an internal error and folds to 0.
    default: diagnostics::internal_error("Invalid constant operator"); return 0;
  }
}

}  // namespace compiler
