#pragma once
// Statement lists: the bodies of procedures, key assignments, menus with
// code and command maps, and the statements that make them up.
#include "compiler/context.h"
#include <cstdint>

namespace compiler {

struct StatementState {
  // A break, goto, halt or return has been compiled; loop asks for it to
  // tell whether its body can be left at all.
  bool exit_seen = false;
  // Statement lists being compiled inside one another.
  int nesting = 0;
};

// Statements nested deeper than this end the run with a diagnostic, so
// that deep nesting cannot exhaust the stack.
inline constexpr int max_statement_nesting = 256;

// True when the token ends a statement list in the current declaration
// context.
bool ends_statement_list(Context& cx, int token_code);

// Compiles statements until a token that ends the list, and returns that
// token's code without consuming it.
int compile_statement_list(Context& cx);

// Places the pending label at the write position.
void place_here(Context& cx, std::int32_t label);

}  // namespace compiler
