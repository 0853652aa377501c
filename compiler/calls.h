#pragma once
// Calls: of the program's own procedures and menus, of external library
// procedures, and of built-in commands. Each argument is checked against
// the callee's parameter list and handed over as the parameter's passing
// code asks.
#include "compiler/context.h"
#include "symbols/symbol.h"
#include "vocabulary/command_table.h"

#include <cstdint>
#include <set>

namespace compiler {

struct Callee {
  symbols::Symbol* symbol = nullptr;               // a procedure or a menu
  const vocabulary::CommandRow* command = nullptr;  // else a built-in command
};

struct CallState {
  // Parameters of "a menu or an integer variable" that have once been given
  // an integer variable: from then on they pass 32 bits.
  std::set<const symbols::Parameter*> widened_to_long;
};

// The current token is the callee's name. Compiles the call, leaves its
// result in the accumulator and returns the result's type code.
std::uint32_t compile_call_operand(Context& cx, const Callee& callee);

// The same call as a statement: its result is not used.
void compile_call_statement(Context& cx, const Callee& callee);

// A menu bar item's menu: its name alone, or a call of it when "(" follows
// on the name's line. Both open the menu the same way.
void compile_menu_opening(Context& cx, symbols::Symbol& menu);

// The body of a key assignment, a command map entry or a menu item: the
// current identifier names a global procedure or menu, or a built-in
// command; anything else is "Undefined symbol '%s' encountered" (335).
void compile_command_or_call_statement(Context& cx);

}  // namespace compiler
