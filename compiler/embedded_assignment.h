#pragma once
// The seam through which an expression compiles the embedded assignment of
// internal mode: a variable operand followed by "=" assigns the value after
// it to the variable, and the value stays in the accumulator.
#include "compiler/context.h"
#include "symbols/symbol.h"

namespace compiler {

// The current token is the "=": the value is stored into the variable and
// stays in the accumulator; the condition around it no longer counts as a
// comparison.
void compile_embedded_assignment(Context& cx, symbols::Symbol& variable);

}  // namespace compiler
