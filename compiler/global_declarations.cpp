#include "compiler/global_declarations.h"

#include "compiler/procedures.h"
#include "source/expect.h"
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
  source::report_unexpected_token();
}

}  // namespace compiler
