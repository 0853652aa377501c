#pragma once
// Writes the tree of a generated program as Lua: the benchmark's twin of
// the OML program, with the same procedures, statements and expressions.
// OML's operators become Lua's where Lua has them; the rest (membership,
// formatted output, substrings) become calls of small functions that the
// program's head declares, like the editor's built-in commands.
//
// Lua's operators bind in another order than OML's, so every operand that
// is not a single name, number or call stands in parentheses.
#include "program_model.h"

#include <string>

namespace generator {

std::string lua_operand_text(const Expression& e);
std::string lua_expression_text(const Expression& e);

// "function name(params)", its locals and statements, "end".
void print_lua_procedure(std::string& out, const Procedure& procedure);

}  // namespace generator
