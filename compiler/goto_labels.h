#pragma once
// Named labels of goto: label symbols in the local scope, so every body has
// its own. A label's address holds its position once it is placed, or the
// pending label that the jumps waiting for it carry.
#include "compiler/context.h"
#include "diagnostics/diagnostics.h"

#include <string_view>

namespace compiler {

// The label is placed at the write position. A label placed before is
// "duplicate label '%s'" (214) at the given position, and nothing else
// happens; a name of another kind in the local scope is a type mismatch.
void place_goto_label(Context& cx, std::string_view name, diagnostics::SourcePosition position);

// The current token names the label; the jump goes to its position, or to
// a pending label until it is placed. Reads the next token.
void jump_to_goto_label(Context& cx, int opcode);

}  // namespace compiler
