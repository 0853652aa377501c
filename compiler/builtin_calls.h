#pragma once
// Calls of the editor's built-in commands, compiled from their table rows.
#include "compiler/context.h"
#include "vocabulary/command_table.h"

#include <cstdint>

namespace compiler {

// The current token is the command's name. Returns the result type of the
// row the call was compiled from.
std::uint32_t compile_builtin_call(Context& cx, const vocabulary::CommandRow& row);

// The command instruction of the row: none for Addr, whose argument's
// address is the result, nor for the rows whose code is 0, which the
// editor does not run.
void emit_command_of(Context& cx, const vocabulary::CommandRow& row);

// A row without parameters: no argument, or one integer argument that
// repeats the command (rows flagged for it).
void compile_repeat_count_form(Context& cx, const vocabulary::CommandRow& row);

// The output items of Format, Message, Warn, Write and WriteLine, joined
// into one string, then the row's command.
void compile_output_items(Context& cx, const vocabulary::CommandRow& row);

}  // namespace compiler
