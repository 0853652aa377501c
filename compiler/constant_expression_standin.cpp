// TEMPORARY: a stand-in for the constant expressions of the expression
// compiler, enough for the directives (numbers, integer constants,
// "defined(name)", unary minus, parentheses, "*", "/", "+", "-", "==" and
// "<>"). It emits no code. Delete this file when the expression compiler is
// merged.
#include "compiler/expressions.h"

#include "diagnostics/diagnostics.h"
#include "source/expect.h"
#include "source/lexer.h"
#include "source/positions.h"
#include "source/token.h"
#include "symbols/symbol_table.h"

namespace compiler {
namespace {

namespace code = source::token_code;

// Shared by one whole evaluation. An operand that is not an integer constant clears constant, yet
// parsing goes on with 0 in its place, so the whole expression is consumed.
struct Evaluation {
  bool constant = true;
};

// Keeps the low 32 bits as two's complement: 2147483648 becomes -2147483648.
std::int32_t wrap(std::int64_t value) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(value)); }

bool current_is(int token) { return source::current_token().code == token; }

std::int32_t comparison(Evaluation& evaluation);

// Only variables flagged constant with an integer-class type give their value. Unknown names and
// other symbols give 0 and clear constant. The name is consumed either way.
std::int32_t constant_value_of_current_identifier(Evaluation& evaluation) {
  const symbols::Symbol* symbol = symbols::find(source::current_token().text);
  source::next_token();
  bool integer_constant = symbol && symbol->kind == symbols::Kind::variable &&
                          symbol->has(symbols::flag::constant) &&
                          (symbol->type & symbols::type::integer_class) != 0;
  if (!integer_constant) evaluation.constant = false;
  return integer_constant ? symbol->value : 0;
}

// Gives 1 for a declared name of any kind and 0 otherwise; it never clears constant.
std::int32_t defined_operand() {
  source::next_token();
  source::expect_left_parenthesis();
  bool declared = symbols::find(source::current_token().text) != nullptr;
  source::next_token();
  source::expect_right_parenthesis();
  return declared ? 1 : 0;
}

std::int32_t operand(Evaluation& evaluation) {
  const source::Token& token = source::current_token();
  switch (token.code) {
    case code::minus:
      source::next_token();
      // Negating -2147483648 wraps back to itself.
      return wrap(-static_cast<std::int64_t>(operand(evaluation)));
    case code::left_parenthesis: {
      source::next_token();
      std::int32_t value = comparison(evaluation);
      source::expect_right_parenthesis();
      return value;
    }
    case code::number: {
      std::int32_t value = token.value;
      source::next_token();
      return value;
    }
    case code::keyword_defined: return defined_operand();
    case code::identifier: return constant_value_of_current_identifier(evaluation);
    // The unexpected token is not consumed; it gives 0 and leaves the error to
    // constant_expression.
    default: evaluation.constant = false; return 0;
  }
}

// A zero divisor is warned about at the token after it, where the value is
// folded, and gives 0.
std::int32_t product(Evaluation& evaluation) {
  std::int64_t value = operand(evaluation);
  while (current_is(code::star) || current_is(code::slash)) {
    bool multiplying = current_is(code::star);
    source::next_token();
    std::int64_t right = operand(evaluation);
    if (multiplying) {
      value = wrap(value * right);
    } else if (right == 0) {
      diagnostics::report(103, "Division by zero");
      value = 0;
    } else {
      // Division truncates toward zero, so -7 / 2 gives -3; -2147483648 / -1 is done in 64 bits
      // and wraps back to itself.
      value = wrap(value / right);
    }
  }
  return wrap(value);
}

std::int32_t sum(Evaluation& evaluation) {
  std::int64_t value = product(evaluation);
  while (current_is(code::plus) || current_is(code::minus)) {
    bool adding = current_is(code::plus);
    source::next_token();
    std::int64_t right = product(evaluation);
    value = wrap(adding ? value + right : value - right);
  }
  return wrap(value);
}

std::int32_t comparison(Evaluation& evaluation) {
  std::int32_t value = sum(evaluation);
  while (current_is(code::equal_equal) || current_is(code::not_equal)) {
    bool equal = current_is(code::equal_equal);
    source::next_token();
    std::int32_t right = sum(evaluation);
    // The result is 1 or 0, chained left to right: 2 == 2 == 2 evaluates 1 == 2 and gives 0.
    value = (value == right) == equal ? 1 : 0;
  }
  return value;
}

}  // namespace

std::int32_t constant_expression() {
  diagnostics::SourcePosition start = source::current_token_position();
  Evaluation evaluation;
  std::int32_t value = comparison(evaluation);
  // The error points at the expression's first token; the computed value is still returned.
  if (!evaluation.constant) diagnostics::report_at(211, "constant expression expected", start);
  return value;
}

}  // namespace compiler
