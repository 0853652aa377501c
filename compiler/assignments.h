#pragma once
// Assignments: the assignment statement, the initialisers of locals and the
// embedded assignment of internal mode all store a value into a variable
// through compile_assignment.
#include "compiler/context.h"
#include "symbols/symbol.h"

namespace compiler {

// At "=", or with subscripts at "[" of a substring or array element
// target: compiles "=" and the value, stores it into the variable and marks
// the variable as holding a value. The value stays in the accumulator.
void compile_assignment(Context& cx, symbols::Symbol& variable, bool subscripts);

// The current token names the variable, already found: a named constant is
// "Constant identifier not allowed" (210). Consumes the name and compiles
// the assignment with subscripts allowed.
void compile_assignment_statement(Context& cx, symbols::Symbol& variable);

}  // namespace compiler
