#pragma once
// The seam through which an expression compiles the embedded assignment of
// internal mode: a variable operand followed by "=" assigns the value after
// it to the variable, and the value stays in the accumulator.
#include "symbols/symbol.h"

namespace compiler {

// The current token is the "=". Until assignments are compiled, "=" here is
// an invalid operation, as it is after any other operand.
void compile_embedded_assignment(symbols::Symbol& variable);

}  // namespace compiler
