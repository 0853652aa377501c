#pragma once
// The expression compiler: operands and operators into accumulator code,
// constants folded as far as both sides are known, and the entry points
// through which the rest of the compiler reads an expression of the kind
// it needs.
#include "compiler/context.h"
#include "compiler/expression_descriptor.h"

#include <cstdint>

namespace compiler {

struct ExpressionState {
  // Set at the start of every expression and by every binary operator; the
  // embedded assignment clears it. A condition that ends without it set
  // did not compare anything.
  bool comparison_seen = false;
  // Operands being read inside one another (parentheses, unary operators,
  // arguments); bounded so that deep nesting cannot exhaust the stack.
  int nesting = 0;
};

// Operands nested deeper than this end the run with a diagnostic.
inline constexpr int max_operand_nesting = 256;

// Any expression; returns its type. The code leaves the value in the
// accumulator.
std::uint32_t expression(Context& cx, ExpressionDescriptor& d);
// "numeric expression expected" (336) where it began unless numeric.
void numeric_expression(Context& cx, ExpressionDescriptor& d);
// A numeric value that is used as a number (passed, returned, stored,
// counted with): one whose "true" may be any non-zero number becomes 0 or 1
// (BOOL).
void numeric_value(Context& cx);
// A numeric value of which only the truth counts: a condition, left as it
// is.
void truth_value(Context& cx);
// A numeric expression whose value is used as a number, made 0 or 1 where
// it was a pending boolean.
void number_expression(Context& cx, ExpressionDescriptor& d);
// The value of a constant expression starting at the current token; no
// code remains. "constant expression expected" (211) when it is not
// constant, with whatever value the descriptor holds.
std::int32_t constant_expression(Context& cx);
// A character becomes a string; anything but a number or a string is
// "String or Numeric expression expected" (345).
void string_or_numeric_expression(Context& cx, ExpressionDescriptor& d);
void expression_for_menu_item(Context& cx);

// Applies the binary operator that is the current token to the left side.
void apply_binary_operator(Context& cx, ExpressionDescriptor& left);

// A pending boolean of integer type becomes 0 or 1 (BOOL) before it is used
// as a number. Inline, as every operand is asked and most have nothing
// pending; emit_boolean emits the BOOL.
void emit_boolean(Context& cx, ExpressionDescriptor& d);
inline void normalise(Context& cx, ExpressionDescriptor& d) {
  if (d.pending != 0 && is_integer(d)) emit_boolean(cx, d);
}

}  // namespace compiler
