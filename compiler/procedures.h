#pragma once
// Procedure declarations: the head with its result type and parameters, the
// body, and the forms forward, public and protected.
#include <cstdint>

namespace compiler {

// At "proc", "integer" or "string".
void compile_procedure_head();
// At "proc", with the result type already read.
void compile_procedure(std::uint32_t result_type);

void compile_public_declaration();
void compile_protected_declaration();
void compile_forward_declaration();

}  // namespace compiler
