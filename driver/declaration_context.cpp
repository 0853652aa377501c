/*
 * Holds the current declaration context in one namespace-level state: declaration_context reads
 * it, in_code_body classifies it, and reset_declaration_context sets it back to top_level.
 */
#include "driver/declaration_context.h"

namespace driver {
namespace {

DeclarationContextState state;

}  // namespace

DeclarationContextState& declaration_context_state() { return state; }
void reset_declaration_context() { state = DeclarationContextState{}; }

// top_level, help_or_data and configuration fall to default and give false.
bool in_code_body() {
  switch (state.context) {
    case DeclarationContext::procedure:
    case DeclarationContext::key_definition:
    case DeclarationContext::menu:
    case DeclarationContext::command_map: return true;
    default: return false;
  }
}

}  // namespace driver
