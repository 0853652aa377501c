/*
 * Compiles a store of a value into a variable. The target is read first: the whole variable, a
 * substring by start and length, or an array element by its address. Then "=" is consumed, and a
 * destination address is pushed for var parameters and strings. After that the value is compiled
 * and normalised, and a store instruction is picked from the variable's caller-variable and class
 * bits. Start, length, element address and destination are all pushed before the value is
 * evaluated. A class mismatch is reported only after the store is emitted, and the variable is
 * then marked as defined.
 */
#include "compiler/assignments.h"

#include "compiler/compiling_state.h"

#include "codegen/code_buffer.h"
#include "codegen/fixups.h"
#include "codegen/instructions.h"
#include "compiler/character_conversions.h"
#include "compiler/context.h"
#include "compiler/expressions.h"
#include "compiler/variable_operands.h"
#include "diagnostics/diagnostics.h"
#include "source/expect.h"
#include "source/lexer.h"
#include "source/positions.h"
#include "source/token.h"

namespace compiler {
namespace {

namespace code = source::token_code;
namespace op = codegen::op;
namespace type = symbols::type;
using symbols::Symbol;

// Which part of the variable the store writes: a part selects the REPSTR forms, and only an
// element target lets an array be stored into.
enum class Target { whole, part, element };

// Only these bits choose the store in store(): whether the slot holds the caller's address, and
// the value class; other type bits are ignored there.
constexpr std::uint32_t store_mask = type::caller_variable | type::class_mask;
// The word after INDEX is element_size times element_count, e.g. 40 for an array of 10 elements.
constexpr std::int32_t element_size = 4;

bool is_array(const Symbol& variable) { return (variable.type & type::array_bit) != 0; }
bool is_string_variable(const Symbol& variable) { return (variable.type & type::string_class) != 0; }

// s[i:n], s[i] and s[i..j] as a target: the start and the length are
// pushed. The range form passes start - end - 1, the length negated.
void compile_part_target(Context& cx) {
  // Consumes "[" and pushes the start, which stays in the accumulator for the range form below.
  source::next_token(cx.tokens());
  numeric_value(cx);
  codegen::push(cx.code_buffer);
  switch (source::current_token(cx.tokens()).code) {
    case code::colon:
      source::next_token(cx.tokens());
      numeric_value(cx);
      break;
    // s[i] writes one character, so the length is the literal 1.
    case code::right_bracket: codegen::load_literal(cx.code_buffer, 1); break;
    // The start is pushed a second time to be subtracted from; e.g. s[3..5] yields 3 - 5 - 1 = -3,
    // negated three characters.
    case code::range:
      source::next_token(cx.tokens());
      codegen::push_again(cx.code_buffer);
      numeric_value(cx);
      codegen::emit_opcode(cx.code_buffer, op::SUB);
      codegen::emit_opcode(cx.code_buffer, op::DEC);
      break;
    // No length is pushed and "]" is not expected, so only the start is on the stack.
    default: source::report_unexpected_token(cx.tokens()); return;
  }
  codegen::push(cx.code_buffer);
  source::expect_right_bracket(cx.tokens());
}

// a[i] as a target: the element's address is pushed.
void compile_element_target(Context& cx, const Symbol& array) {
  // The array's address is pushed before the index is evaluated, and INDEX turns the index into
  // the element's address, which is pushed.
  codegen::load_variable_address(cx.code_buffer, array);
  codegen::push(cx.code_buffer);
  source::expect_left_bracket(cx.tokens());
  numeric_value(cx);
  source::expect_right_bracket(cx.tokens());
  codegen::emit_opcode(cx.code_buffer, op::INDEX);
  codegen::emit_word(cx.code_buffer, element_size * array.element_count);
  codegen::push(cx.code_buffer);
}

Target compile_target(Context& cx, const Symbol& variable, bool subscripts) {
  if (!subscripts || source::current_token(cx.tokens()).code != code::left_bracket) return Target::whole;
  if (is_string_variable(variable)) {
    compile_part_target(cx);
    return Target::part;
  }
  if (is_array(variable)) {
    compile_element_target(cx, variable);
    return Target::element;
  }
  // A "[" after a variable that is neither a string nor an array stays unconsumed, so the
  // following expect_equal meets it.
  return Target::whole;
}

// Where the value goes: through the caller's address for a var parameter,
// or the string's own address.
void push_destination(Context& cx, const Symbol& variable) {
  // A var parameter's slot holds the caller's address, which is loaded and pushed for STIND or the
  // V string stores. A plain integer pushes nothing, because store_into_variable addresses it
  // itself.
  if ((variable.type & type::caller_variable) && !is_array(variable)) {
    codegen::load_integer_variable(cx.code_buffer, variable.address, variable.global);
    codegen::push(cx.code_buffer);
  } else if (is_string_variable(variable)) {
    // The error is reported, but the address is still pushed and the store still compiled.
    if (variable.type & type::address_in_slot) diagnostics::report(338, "cannot reassign constant string parameter");
    codegen::load_variable_address(cx.code_buffer, variable);
    codegen::push(cx.code_buffer);
  }
}

void report_invalid_assignment(diagnostics::SourcePosition at) { diagnostics::report_at(347, "Invalid assignment", at); }

void store_string(Context& cx, const Symbol& variable, ExpressionDescriptor& value, Target target) {
  if (target == Target::part) {
    // In a part store, a character value is made into a string before REPSTR. A whole store keeps
    // it and uses STCHR instead.
    character_to_string(cx, value, true);
    codegen::emit_opcode(cx.code_buffer, op::REPSTR);
  } else {
    codegen::emit_opcode(cx.code_buffer, is_character(value) ? op::STCHR : op::STSTR);
  }
  // The byte operand is the variable's declared size, its capacity.
  codegen::emit_byte(cx.code_buffer, variable.size);
}

// A var string parameter: its capacity is in the hidden slot below the
// slot of its address.
void store_string_by_reference(Context& cx, const Symbol& variable, ExpressionDescriptor& value, Target target) {
  if (target == Target::part) character_to_string(cx, value, true);
  codegen::push(cx.code_buffer);
  // The value is pushed first, then the capacity is loaded at run time from the slot at address -
  // 4. No size byte follows, unlike store_string.
  codegen::load_integer_variable(cx.code_buffer, variable.address - 4, variable.global);
  if (target == Target::part)
    codegen::emit_opcode(cx.code_buffer, op::REPSTRV);
  else
    codegen::emit_opcode(cx.code_buffer, is_character(value) ? op::STCHRV : op::STSTRV);
}

void store(Context& cx, Symbol& variable, ExpressionDescriptor& value, Target target, diagnostics::SourcePosition at) {
  // An array as a whole has no store; its elements have.
  if (is_array(variable) && target != Target::element) {
    report_invalid_assignment(at);
    return;
  }
  // E.g. a var integer parameter has caller_variable | integer_class and stores with STIND through
  // the address that push_destination pushed.
  switch (variable.type & store_mask) {
    case type::integer_class: codegen::store_into_variable(cx.code_buffer, variable); break;
    case type::string_class: store_string(cx, variable, value, target); break;
    case type::caller_variable | type::integer_class: codegen::emit_opcode(cx.code_buffer, op::STIND); break;
    case type::caller_variable | type::string_class: store_string_by_reference(cx, variable, value, target); break;
    default: report_invalid_assignment(at); break;
  }
}

}  // namespace

void compile_assignment(Context& cx, Symbol& variable, bool subscripts) {
  // Taken before any token is consumed, so store and type errors point at the target.
  const diagnostics::SourcePosition at = source::current_token_position(cx.tokens());
  Block value_block(cx.compiling.block);
  cx.compiling.block.value_context = true;
  const Target target = compile_target(cx, variable, subscripts);
  source::expect_equal(cx.tokens());
  push_destination(cx, variable);
  ExpressionDescriptor value;
  expression(cx, value);
  normalise(cx, value);
  store(cx, variable, value, target, at);
  // Checked after the store, so the store code is emitted even when the classes differ.
  if ((value.type & type::class_mask) != (variable.type & type::class_mask)) diagnostics::report_type_mismatch_at(at);
  release(value);
  variable.flags |= symbols::flag::definition;
  // comparison_seen is cleared after every assignment.
  cx.expressions.comparison_seen = false;
}

void compile_assignment_statement(Context& cx, Symbol& variable) {
  // Reported, but the assignment is still compiled.
  if (is_named_constant(variable)) diagnostics::report(210, "Constant identifier not allowed");
  source::next_token(cx.tokens());
  compile_assignment(cx, variable, true);
}

}  // namespace compiler
