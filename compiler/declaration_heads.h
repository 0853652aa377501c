#pragma once
// The declaration heads: which compiler takes a declaration, chosen by the
// token that begins it and by where it stands (at top level, after
// "forward", after "public"). The rows are one constant table of this
// folder, beside the compilers they name, so a new kind of declaration is
// one row there and no change to the compilers of the others.
#include "compiler/context.h"

namespace compiler {

// Where a head may stand; a row may name several.
namespace placement {
inline constexpr unsigned top_level = 1;
inline constexpr unsigned after_forward = 2;  // forward mode is on, the word "forward" read
inline constexpr unsigned after_public = 4;   // public mode is on, the word "public" read
}  // namespace placement

// Called with the head's first token current; reads the whole declaration.
using DeclarationCompiler = void (*)(Context&);

// Compiles the declaration that the current token begins at the place; a
// token without a row there goes to otherwise.
void compile_declaration_head(Context& cx, unsigned where, DeclarationCompiler otherwise);

// One top-level declaration: the context is top level again, and a token
// that begins none is an unexpected token.
void compile_top_level_declaration(Context& cx);

}  // namespace compiler
