#pragma once
// The operator table: every token that can combine or modify operands,
// with its binding strength and the instruction it compiles to. Smaller
// precedence numbers bind tighter; equal ones group from the left.
#include <optional>
#include <span>

namespace compiler {

struct OperatorRow {
  int token = 0;
  int precedence = 0;
  bool binary = false;
  bool unary = false;
  // The result is 0 or 1 (comparisons, not, and, or): typed boolean.
  bool boolean_result = false;
  int integer_code = -1;  // the instruction; -1 when it has none
  int string_code = -1;   // the string instruction of a comparison; -1 otherwise
};

// The rows in table order.
std::span<const OperatorRow> operator_rows();

// The row of the token code, or nullptr: only token codes below 27 are
// operators, everything else ends an expression.
const OperatorRow* find_operator(int token);

// The row when the token is a binary operator, else nullptr.
const OperatorRow* binary_operator(int token);

}  // namespace compiler
