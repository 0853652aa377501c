#pragma once
// The top-level loop of one compilation: the source is a flat sequence of
// declarations, directives and description lines, each handed by its first
// token to the compiler that owns it.
#include "compiler/context.h"

namespace compiler {

// Compiles the whole source; returns at the end of input with the include
// stack empty.
void compile_whole_source(Context& cx);

}  // namespace compiler
