#pragma once
// Top-level declarations of data: variables, constants and register sets,
// and the procedures whose head begins with a type word.
#include "compiler/context.h"

namespace compiler {

// At "integer" or "string" at top level: global variables of that type, or
// a procedure with that result type.
void compile_typed_global_declaration(Context& cx);
// At "constant" at top level.
void compile_global_constant_declaration(Context& cx);
// At "register" at top level.
void compile_global_register_declaration(Context& cx);

}  // namespace compiler
