#include "compiler/constants.h"

#include "compiler/compiling_state.h"
#include "compiler/declarations.h"
#include "compiler/expressions.h"
#include "compiler/module_records.h"
#include "source/lexer.h"
#include "source/preprocessor.h"
#include "source/token.h"

namespace compiler {
namespace {

namespace code = source::token_code;

}  // namespace

bool constants_declared_globally() {
  const DeclarationContext context = declaration_context();
  return context == DeclarationContext::top_level || context == DeclarationContext::key_definition;
}

std::int32_t constant_declaration_value() {
  const source::Token& token = source::current_token(tokens());
  if (token.code == code::string_literal && token.text.size() == 1) {
    const std::int32_t character = static_cast<unsigned char>(token.text[0]);
    source::next_token(tokens());
    return character;
  }
  return constant_expression();
}

void compile_constant_declaration() {
  std::int32_t previous = 0;
  for (;;) {
    symbols::Symbol& constant = *compiler::declare_current_identifier(constants_declared_globally());
    source::next_token(tokens());
    // Numbered on from the previous name, wrapping like every other sum.
    std::int32_t value = static_cast<std::int32_t>(static_cast<std::uint32_t>(previous) + 1u);
    if (source::current_token(tokens()).code == code::equal) {
      source::next_token(tokens());
      value = constant_declaration_value();
    }
    constant.kind = symbols::Kind::variable;
    constant.type = symbols::type::integer;
    constant.flags = symbols::flag::predefined;
    constant.value = value;
    previous = value;
    if (source::current_token(tokens()).code != code::comma) return;
    source::next_token(tokens());
  }
}

void compile_define_directive() {
  symbols::Symbol* symbol = declare_current_identifier(constants_declared_globally());
  source::next_token(tokens());
  std::int32_t value = constant_declaration_value();
  symbol->kind = symbols::Kind::variable;
  symbol->type = symbols::type::integer;
  symbol->value = value;
  symbol->flags = symbols::flag::constant | symbols::flag::used | symbols::flag::definition;
}

void connect_preprocessor() {
  source::set_preprocessor_hooks(sources(), {constant_expression, compile_define_directive});
}

}  // namespace compiler
