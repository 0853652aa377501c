/*
 * Hands the embedded assignment to compile_assignment with its boolean argument set to false.
 */
#include "compiler/embedded_assignment.h"

#include "compiler/assignments.h"

namespace compiler {

void compile_embedded_assignment(Context& cx, symbols::Symbol& variable) { compile_assignment(cx, variable, false); }

}  // namespace compiler
