#include "compiler/condition.h"

#include "compiler/expressions.h"
#include "compiler/module_records.h"
#include "diagnostics/diagnostics.h"
#include "source/positions.h"

namespace compiler {

void condition() {
  const diagnostics::SourcePosition at = source::current_token_position(tokens());
  truth_value();
  if (!expression_state().comparison_seen) diagnostics::report_at(226, "Comparison required in expression", at);
}

}  // namespace compiler
