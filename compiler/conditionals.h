#pragma once
// The statements that choose: if with its elseif and else parts, and case
// with its when alternatives.
#include "compiler/context.h"

namespace compiler {

// At "if"; ends after "endif".
void compile_if_statement(Context& cx);
// At "case"; ends after "endcase".
void compile_case_statement(Context& cx);

}  // namespace compiler
