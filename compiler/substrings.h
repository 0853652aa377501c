#pragma once
// Substrings of string variables: s[i], s[i:n] and s[i..j], copied into a
// temporary string whose capacity is known at compile time where it can be.
#include "compiler/context.h"
#include "compiler/expression_descriptor.h"
#include "symbols/symbol.h"

namespace compiler {

// The string's address is in the accumulator and the current token is
// "[". The descriptor becomes the temporary that holds the part.
void substring(Context& cx, const symbols::Symbol& variable, ExpressionDescriptor& d);

}  // namespace compiler
