#pragma once
// Writes the tree of a generated program as OML source text.
#include "program_model.h"

#include <string>

namespace generator {

// A binary operator as OML and as Lua (the benchmark's twin) spell it, and
// how tightly it binds in OML.
struct OperatorText {
  const char* oml;
  const char* lua;
  int precedence;  // smaller binds tighter
};
OperatorText binary_text(BinaryOperator op);

// The expression as an operand may stand: parenthesised unless it is a
// single operand.
std::string operand_text(const Expression& e);
// The expression at the top of an expression (a condition, a value).
std::string expression_text(const Expression& e);
// An expression among others separated by commas: a membership test,
// whose items are separated by commas too, is parenthesised.
std::string argument_text(const Expression& e);

void print_statements(std::string& out, const StatementList& statements, int depth);
void print_procedure(std::string& out, const Procedure& procedure);
// "proc name(params)" with the result type in front.
std::string procedure_head(const Procedure& procedure);

}  // namespace generator
