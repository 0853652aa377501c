#include "compiler/embedded_assignment.h"

#include "compiler/assignments.h"

namespace compiler {

void compile_embedded_assignment(symbols::Symbol& variable) { compile_assignment(variable, false); }

}  // namespace compiler
