#include "driver/declaration_context.h"

namespace driver {
namespace {

DeclarationContextState state;

}  // namespace

DeclarationContextState& declaration_context_state() { return state; }
void reset_declaration_context() { state = DeclarationContextState{}; }

}  // namespace driver
