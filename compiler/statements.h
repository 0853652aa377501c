#pragma once
// Statement lists: the bodies of procedures, key assignments, menus with
// code and command maps.

namespace compiler {

// True when the token ends a statement list in the current declaration
// context.
bool ends_statement_list(int token_code);

// Compiles statements until a token that ends the list, and returns that
// token's code without consuming it.
int compile_statement_list();

}  // namespace compiler
