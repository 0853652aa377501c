#pragma once
// Reading one operand: the token that begins it decides its form.
#include "compiler/context.h"
#include "compiler/expression_descriptor.h"

#include <string_view>

namespace compiler {

// Resets the descriptor (start at the write position, constant, no type)
// and compiles the operand at the current token into it.
void read_operand(Context& cx, ExpressionDescriptor& d);

// The operand is the constant text: inside code bodies a text of one
// character is a character, anything else a string literal.
void compile_text_operand(Context& cx, ExpressionDescriptor& d, std::string_view text);

}  // namespace compiler
