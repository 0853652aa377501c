#pragma once
// What kind of declaration is being compiled; the code generator and the
// declaration compilers read it to decide how a construct compiles there.

namespace driver {

enum class DeclarationContext {
  top_level = 0,
  help_or_data = 1,
  configuration = 2,
  procedure = 3,
  key_definition = 4,
  menu = 5,
  command_map = 6,
};

struct DeclarationContextState {
  DeclarationContext context = DeclarationContext::top_level;
};

DeclarationContextState& declaration_context_state();
void reset_declaration_context();

inline DeclarationContext declaration_context() { return declaration_context_state().context; }

// Procedure, key definition, menu and command map bodies hold instructions;
// the other contexts place data.
bool in_code_body();

}  // namespace driver
