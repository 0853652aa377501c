/*
 * Declares integer constants from constant declarations and #define, and connects the preprocessor
 * to the constant-expression compiler. Names without a value number on from the previous one,
 * starting at 1 when the first has none. A one-character string literal gives its character code.
 */
#include "compiler/constants.h"

#include "compiler/compiling_state.h"
#include "compiler/context.h"
#include "compiler/declarations.h"
#include "compiler/expressions.h"
#include "source/lexer.h"
#include "source/preprocessor.h"
#include "source/token.h"

namespace compiler {
namespace {

namespace code = source::token_code;

}  // namespace

bool constants_declared_globally(Context& cx) {
  const DeclarationContext context = cx.compiling.block.context;
  // Every other context, such as a procedure body or a configuration section, keeps the names
  // local.
  return context == DeclarationContext::top_level || context == DeclarationContext::key_definition;
}

std::int32_t constant_declaration_value(Context& cx) {
  const source::Token& token = source::current_token(cx.tokens());
  if (token.code == code::string_literal && token.text.size() == 1) {
    // Goes through unsigned char, so characters above 127 give 128 to 255 rather than negative
    // codes.
    const std::int32_t character = static_cast<unsigned char>(token.text[0]);
    source::next_token(cx.tokens());
    return character;
  }
  return constant_expression(cx);
}

void compile_constant_declaration(Context& cx) {
  std::int32_t previous = 0;
  for (;;) {
    symbols::Symbol& constant = *compiler::declare_current_identifier(cx, constants_declared_globally(cx));
    source::next_token(cx.tokens());
    // Numbered on from the previous name, wrapping like every other sum.
    std::int32_t value = static_cast<std::int32_t>(static_cast<std::uint32_t>(previous) + 1u);
    if (source::current_token(cx.tokens()).code == code::equal) {
      source::next_token(cx.tokens());
      value = constant_declaration_value(cx);
    }
    constant.kind = symbols::Kind::variable;
    constant.type = symbols::type::integer;
    // Assigned rather than or-ed, so any flags set during declaration are replaced.
    constant.flags = symbols::flag::predefined;
    constant.value = value;
    previous = value;
    if (source::current_token(cx.tokens()).code != code::comma) return;
    source::next_token(cx.tokens());
  }
}

void compile_define_directive(Context& cx) {
  symbols::Symbol* symbol = declare_current_identifier(cx, constants_declared_globally(cx));
  source::next_token(cx.tokens());
  std::int32_t value = constant_declaration_value(cx);
  symbol->kind = symbols::Kind::variable;
  symbol->type = symbols::type::integer;
  symbol->value = value;
  // Unlike a constant declaration, this marks the name constant and already used.
  symbol->flags = symbols::flag::constant | symbols::flag::used | symbols::flag::definition;
}

void connect_preprocessor(Context& cx) {
  // The lambdas hold a reference to cx, so the context must outlive the hooks.
  source::set_preprocessor_hooks(cx.sources,
                                 {[&cx] { return constant_expression(cx); }, [&cx] { compile_define_directive(cx); }});
}

}  // namespace compiler
