#pragma once
// Expressions. For now only the entry the directives need; the expression
// compiler replaces this header with its full one.
#include <cstdint>

namespace compiler {

// Starts at the current token and evaluates a constant expression; an
// expression whose value is not known at compile time is error 211
// "constant expression expected". On return the current token is the first
// one after the expression.
std::int32_t constant_expression();

}  // namespace compiler
