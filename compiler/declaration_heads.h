#pragma once
// The declaration heads: which compiler takes a declaration, chosen by the
// token that begins it and by where it stands (at top level, after
// "forward", after "public"). Each declaration compiler registers its rows
// once at start-up, so a new kind of declaration is one row here and no
// change to the compilers of the others.
#include <cstdint>
#include <functional>

namespace compiler {

// Where a head may stand; a row may name several.
namespace placement {
inline constexpr unsigned top_level = 1;
inline constexpr unsigned after_forward = 2;  // forward mode is on, the word "forward" read
inline constexpr unsigned after_public = 4;   // public mode is on, the word "public" read
}  // namespace placement

// Called with the head's first token current; reads the whole declaration.
using DeclarationCompiler = std::function<void()>;

struct DeclarationHead {
  int token = 0;  // a token code
  unsigned placements = 0;
  DeclarationCompiler compile;
};

// Sets the compiler of the token at each of the row's places, in place of
// any row registered before for them.
void register_declaration_head(const DeclarationHead& head);
// Empties the table and registers the heads this folder compiles:
// procedures, variables, constants, register sets, external blocks and
// directives.
void register_compiler_declaration_heads();

// Compiles the declaration that the current token begins at the place; a
// token without a row there goes to otherwise.
void compile_declaration_head(unsigned where, const DeclarationCompiler& otherwise);

// One top-level declaration: the context is top level again, and a token
// that begins none is an unexpected token.
void compile_top_level_declaration();

}  // namespace compiler
