#pragma once
// Binary operators on numbers: folded when both sides are constant,
// otherwise compiled to their instruction, with the rewrites that make the
// common cases shorter (x + 1 is INC, x == 0 is NOT, x + 0 is x), and the
// and/or chains with their join points.
#include "compiler/context.h"
#include "compiler/expression_descriptor.h"
#include "compiler/operators.h"

namespace compiler {

// The left side is numeric and its code has been emitted; the operator is
// the current token.
void apply_numeric_operator(Context& cx, const OperatorRow& row, ExpressionDescriptor& left);

}  // namespace compiler
