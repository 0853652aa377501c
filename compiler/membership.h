#pragma once
// The membership test: x in a, b..c, ... is 1 when x equals one of the
// values or lies in one of the ranges, else 0.
#include "compiler/context.h"
#include "compiler/expression_descriptor.h"

namespace compiler {

// The left side is in the accumulator and the current token is "in".
void compile_membership_test(Context& cx, const ExpressionDescriptor& left);

}  // namespace compiler
