#include "compiler/global_declarations.h"

#include "compiler/constants.h"
#include "compiler/procedures.h"
#include "compiler/variables.h"
#include "source/lexer.h"
#include "source/token.h"
#include "symbols/symbol.h"

namespace compiler {

void compile_typed_global_declaration() {
  namespace code = source::token_code;
  bool integer = source::current_token().code == code::keyword_integer;
  source::next_token();
  if (source::current_token().code == code::keyword_proc) {
    compile_procedure(integer ? symbols::type::integer : symbols::type::string);
    return;
  }
  if (integer)
    compile_integer_declaration(true);
  else
    compile_string_declaration(true);
}

void compile_global_constant_declaration() {
  source::next_token();
  compile_constant_declaration();
}

void compile_global_register_declaration() {
  source::next_token();
  compile_register_declaration(true);
}

}  // namespace compiler
