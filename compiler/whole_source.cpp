#include "compiler/whole_source.h"

#include "compiler/declaration_heads.h"
#include "compiler/module_records.h"
#include "diagnostics/console.h"
#include "source/lexer.h"
#include "source/preprocessor.h"
#include "source/source_reader.h"
#include "source/token.h"

namespace compiler {
namespace {

namespace code = source::token_code;

bool at_end_of_everything() {
  return source::open_source_count(sources()) == 0 && source::current_token(tokens()).code == code::end_of_input;
}

}  // namespace

void compile_whole_source() {
  diagnostics::set_line_pending();
  source::next_token(tokens());
  diagnostics::begin_line("Compiling...");
  diagnostics::set_line_pending();
  do {
    compile_top_level_declaration();
  } while (!at_end_of_everything());
  source::check_conditional_blocks_closed(sources());
}

}  // namespace compiler
