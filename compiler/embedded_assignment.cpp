#include "compiler/embedded_assignment.h"

#include "diagnostics/diagnostics.h"

namespace compiler {

void compile_embedded_assignment(symbols::Symbol&) { diagnostics::report(333, "invalid operation"); }

}  // namespace compiler
