#pragma once
// Top-level declarations that begin with a type word: global variables of
// that type, or a procedure with that result type.

namespace compiler {

// At "integer" or "string" at top level.
void compile_typed_global_declaration();

}  // namespace compiler
