#pragma once
// Declarations of integer variables, integer arrays, string variables and
// register sets: at top level their storage is placed in the code buffer
// with its initial value; in a procedure body it is local data of the
// frame, below the parameters.
#include "compiler/context.h"
namespace compiler {

// Each starts after its keyword and reads every name of the declaration.
void compile_integer_declaration(Context& cx, bool top_level);
void compile_string_declaration(Context& cx, bool top_level);
void compile_register_declaration(Context& cx, bool top_level);

// The declarations at the start of a procedure body: integer, string,
// constant and register declarations and directives, in any order, up to
// the first other token.
void compile_local_declarations(Context& cx);

}  // namespace compiler
