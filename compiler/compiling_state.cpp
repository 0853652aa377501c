/*
 * Forwards string literals to the code buffer together with whether the current context is a code
 * body, which decides between loading them and placing them as data.
 */
#include "compiler/compiling_state.h"

#include "codegen/code_buffer.h"
#include "compiler/context.h"

namespace compiler {

void emit_string_literal(Context& cx, std::string_view text) {
  codegen::emit_string_literal(cx.code_buffer, text, in_code_body(cx));
}

void reemit_string_constant(Context& cx, std::int32_t start, std::string_view text) {
  codegen::reemit_string_constant(cx.code_buffer, start, text, in_code_body(cx));
}

}  // namespace compiler
