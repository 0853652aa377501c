#pragma once
// The seam through which expressions compile calls: a procedure or menu of
// the program, or a built-in command, named by the current token.
#include "symbols/symbol.h"
#include "vocabulary/command_table.h"

#include <cstdint>

namespace compiler {

struct Callee {
  symbols::Symbol* symbol = nullptr;               // a procedure or a menu
  const vocabulary::CommandRow* command = nullptr;  // else a built-in command
};

// Compiles the call whose name is the current token, leaves its result in
// the accumulator and returns the result's type code. Until calls are
// compiled, the name is reported as an unknown operand and stays the
// current token; the type is then 0.
std::uint32_t compile_call_operand(const Callee& callee);

}  // namespace compiler
