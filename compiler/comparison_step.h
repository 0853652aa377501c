#pragma once
// One comparison of a stacked value with the value in the accumulator, for
// the membership test and for the alternatives of case: both sides are
// brought to the same kind first, then compared for equality or order.
#include "compiler/context.h"
#include "compiler/expression_descriptor.h"

namespace compiler {

enum class Comparison { equal, less };

// stacked describes the value on the stack, value the one in the
// accumulator, which may be converted. With exchange the two are swapped
// before the comparison, so that less asks value < stacked. A stacked
// value that is neither a number, a character nor a string emits nothing.
void comparison_step(Context& cx, const ExpressionDescriptor& stacked, ExpressionDescriptor& value,
                     Comparison comparison, bool exchange);

}  // namespace compiler
