#pragma once
// Variables and named constants as operands, and the variable lookups that
// assignments and argument lists use. Every lookup finds the current
// identifier, local scope first, with usage marking as it stands.
#include "compiler/context.h"
#include "compiler/expression_descriptor.h"
#include "symbols/symbol.h"

namespace compiler {

// The current token names the symbol, a variable or named constant.
void variable_operand(Context& cx, symbols::Symbol& symbol, ExpressionDescriptor& d);

bool is_named_constant(const symbols::Symbol& symbol);

// A variable or named constant, else "Variable '%s' not found" (318). The
// name stays the current token.
symbols::Symbol* find_variable(Context& cx);
// As find_variable; a named constant is also "Constant identifier not
// allowed" (210).
symbols::Symbol* find_assignable_variable(Context& cx);
// A variable (not a constant) of string, resp. integer kind, else "String
// variable expected", resp. "Integer variable expected" (336). On success
// the name is consumed.
symbols::Symbol* find_string_variable(Context& cx);
symbols::Symbol* find_integer_variable(Context& cx);

}  // namespace compiler
