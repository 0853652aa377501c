#pragma once
// Procedure declarations: the head with its result type and parameters, the
// body, and the forms forward, public and protected.
#include "compiler/context.h"

#include <cstdint>

namespace compiler {

// At "proc", "integer" or "string".
void compile_procedure_head(Context& cx);
// At "proc", with the result type already read.
void compile_procedure(Context& cx, std::uint32_t result_type);

void compile_public_declaration(Context& cx);
void compile_protected_declaration(Context& cx);
// At "forward": the head that follows is read in forward mode and its code
// removed again.
void compile_forward_declaration(Context& cx);
// At "public" after "forward": a procedure head in public mode.
void compile_forward_public_declaration(Context& cx);

}  // namespace compiler
