#include "compiler/statements.h"

#include "compiler/calls.h"
#include "compiler/temporaries.h"
#include "diagnostics/diagnostics.h"
#include "driver/declaration_context.h"
#include "source/expect.h"
#include "source/lexer.h"
#include "source/positions.h"
#include "source/preprocessor.h"
#include "source/token.h"
#include "symbols/symbol_table.h"
#include "vocabulary/command_table.h"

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

// An identifier that names a procedure, a menu or a built-in command begins
// a call; the first lookup only classifies the name, so the procedure is
// marked used by hand. Every other statement is still refused.
void compile_identifier_statement() {
  symbols::SymbolTableState& table = symbols::symbol_table_state();
  const std::string& name = source::current_token().text;
  table.usage_marking = false;
  symbols::Symbol* symbol = symbols::find(name);
  table.usage_marking = true;
  if (symbol && (symbol->kind == symbols::Kind::procedure || symbol->kind == symbols::Kind::menu)) {
    symbol->flags |= symbols::flag::used;
    compile_call_statement({symbol, nullptr});
  } else if (symbol) {
    source::report_unexpected_token();
  } else if (const vocabulary::CommandRow* row = vocabulary::find_command(name)) {
    compile_call_statement({nullptr, row});
  } else {
    diagnostics::report_undefined_symbol_at(name, source::current_token_position());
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
    start_statement();
    if (source::current_token().code == code::number_sign) {
      source::compile_directive();
    } else if (source::current_token().code == code::identifier) {
      compile_identifier_statement();
    } else {
      source::report_unexpected_token();
    }
  }
  return source::current_token().code;
}

}  // namespace compiler
