#pragma once
// The operator table: every token that can combine or modify operands,
// with its binding strength and the instruction it compiles to. Smaller
// precedence numbers bind tighter; equal ones group from the left.
#include <array>
#include <cstddef>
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

inline constexpr int first_non_operator_token = 27;

// The rows indexed by token code, nullptr for a token that is no operator.
extern const std::array<const OperatorRow*, first_non_operator_token> operators_by_token;

// The row of the token code, or nullptr: only token codes below 27 are
// operators, everything else ends an expression. Inline, as the expression
// compiler asks after every operand.
inline const OperatorRow* find_operator(int token) {
  if (static_cast<unsigned>(token) >= static_cast<unsigned>(first_non_operator_token)) return nullptr;
  return operators_by_token[static_cast<std::size_t>(token)];
}

// The row when the token is a binary operator, else nullptr.
inline const OperatorRow* binary_operator(int token) {
  const OperatorRow* row = find_operator(token);
  return row && row->binary ? row : nullptr;
}

}  // namespace compiler
