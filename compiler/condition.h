#pragma once
// The condition of a test (if, while, until, iif): a numeric value that
// must have compared something.
#include "compiler/context.h"
namespace compiler {

// "Comparison required in expression" (226) where it began when the value
// ended in an embedded assignment.
void condition(Context& cx);

}  // namespace compiler
