#pragma once
// Reading a value of a particular kind: a string, a constant string, a
// character, a string capacity.
#include "compiler/context.h"
#include "compiler/expression_descriptor.h"

#include <cstdint>
#include <string>

namespace compiler {

// A string; a character becomes a one-character string. "type mismatch
// error" (302) where it began for anything else. Returns the length: the
// text length of a constant, otherwise the capacity.
std::int32_t string_expression(Context& cx, ExpressionDescriptor& d);
void string_value(Context& cx);

// A string known at compile time; "constant string required" (212) where it
// began otherwise, and the length is then 0.
std::int32_t constant_string(Context& cx, ExpressionDescriptor& d);
std::int32_t constant_string_length(Context& cx);
// The text of a constant string; no code remains.
std::string constant_string_text(Context& cx);

// A character; a string gives its first character. "type mismatch error"
// (302) for anything else.
void character_expression(Context& cx, ExpressionDescriptor& d);
void character_value(Context& cx);

// A constant from 0 to 255, else "invalid string length" (329).
std::int32_t string_capacity(Context& cx);

}  // namespace compiler
