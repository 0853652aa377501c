#include "compiler/statements.h"

#include "driver/declaration_context.h"
#include "source/expect.h"
#include "source/lexer.h"
#include "source/preprocessor.h"
#include "source/token.h"

namespace compiler {
namespace {

namespace code = source::token_code;
using driver::DeclarationContext;

bool ends_every_list(int token_code) {
  switch (token_code) {
    case code::keyword_dll:
    case code::keyword_else:
    case code::keyword_when:
    case code::keyword_enddo:
    case code::keyword_endif:
    case code::keyword_until:
    case code::keyword_binary:
    case code::keyword_elseif:
    case code::keyword_endfor:
    case code::keyword_endcase:
    case code::keyword_endloop:
    case code::keyword_endwhile:
    case code::keyword_otherwise:
    case code::right_parenthesis:
    case code::end_of_input: return true;
    default: return false;
  }
}

// A key definition's assignments end where the next top-level declaration
// begins.
bool begins_top_level_declaration(int token_code) {
  switch (token_code) {
    case code::keyword_menu:
    case code::keyword_proc:
    case code::keyword_config:
    case code::keyword_keydef:
    case code::keyword_public:
    case code::keyword_string:
    case code::keyword_datadef:
    case code::keyword_forward:
    case code::keyword_helpdef:
    case code::keyword_integer:
    case code::keyword_menubar:
    case code::keyword_constant:
    case code::keyword_protected:
    case code::key_literal: return true;
    default: return false;
  }
}

}  // namespace

bool ends_statement_list(int token_code) {
  if (ends_every_list(token_code)) return true;
  DeclarationContext context = driver::declaration_context();
  bool body_with_end = context == DeclarationContext::procedure || context == DeclarationContext::key_definition ||
                       context == DeclarationContext::command_map;
  if (token_code == code::keyword_end && body_with_end) return true;
  if (token_code == code::left_bracket && context == DeclarationContext::command_map) return true;
  return context == DeclarationContext::key_definition && begins_top_level_declaration(token_code);
}

int compile_statement_list() {
  while (!ends_statement_list(source::current_token().code)) {
    if (source::current_token().code == code::number_sign) {
      source::compile_directive();
    } else {
      source::report_unexpected_token();
    }
  }
  return source::current_token().code;
}

}  // namespace compiler
