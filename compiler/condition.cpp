/*
 * Compiles a test's value and insists that the expression compared something.
 */
#include "compiler/condition.h"

#include "compiler/context.h"
#include "compiler/expressions.h"
#include "diagnostics/diagnostics.h"
#include "source/positions.h"

namespace compiler {

void condition(Context& cx) {
  // Taken before compiling, so error 226 points where the value began.
  const diagnostics::SourcePosition at = source::current_token_position(cx.tokens());
  truth_value(cx);
  if (!cx.expressions.comparison_seen) diagnostics::report_at(226, "Comparison required in expression", at);
}

}  // namespace compiler
