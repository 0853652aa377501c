#include "compiler/calls.h"

#include "diagnostics/diagnostics.h"
#include "diagnostics/formatter.h"
#include "source/lexer.h"

namespace compiler {

std::uint32_t compile_call_operand(const Callee&) {
  diagnostics::report(204, diagnostics::format_message("Unknown operand '%s'", {source::current_token().text}));
  return symbols::type::none;
}

}  // namespace compiler
