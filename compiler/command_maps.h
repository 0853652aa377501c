#pragma once
// Command maps: named tables that give built-in commands other code to
// run, with five hooks, a flags word and a key definition. The record
// follows the bodies in the code; the map's address is the record's place:
//   16 bits  number of entries n
//   16 bits  default, prologue, epilogue, startup, cleanup: the hook's body, 0xFFFF without one
//   16 bits  flags
//   16 bits  the place of a cell that holds the key definition's table offset, 0xFFFF without one
//   n bytes  the commands' numbers
//   n words  what each runs (low 16 bits of its binding value)
#include "compiler/context.h"
namespace compiler {

// The current token is "cmdmap".
void compile_command_map(Context& cx);

}  // namespace compiler
