#pragma once
// A character is an integer 0 to 255 in the accumulator; where a string is
// needed it becomes a string of one character, and where a character is
// needed a string gives its first one.
#include "compiler/context.h"
#include "compiler/expression_descriptor.h"

namespace compiler {

// A character becomes a string of length 1. With emit, a constant one is
// emitted again as a string literal and a non-constant one is stored into
// a temporary of capacity 1 at run time.
void character_to_string(Context& cx, ExpressionDescriptor& d, bool emit);
// A string becomes its first character. With emit, a constant one is
// emitted again as a literal and a non-constant one is read at run time.
void string_to_character(Context& cx, ExpressionDescriptor& d, bool emit);

// The run-time conversion of the character in the accumulator: the
// accumulator then holds a temporary string of capacity 1.
void emit_character_to_string(Context& cx);

}  // namespace compiler
