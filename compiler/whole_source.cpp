/*
 * Reads the first token, shows the progress line, then compiles top-level declarations until no
 * source is open and the end of input is reached, and finally checks that conditional blocks were
 * closed.
 */
#include "compiler/whole_source.h"

#include "compiler/context.h"
#include "compiler/declaration_heads.h"
#include "diagnostics/console.h"
#include "source/lexer.h"
#include "source/preprocessor.h"
#include "source/source_reader.h"
#include "source/token.h"

namespace compiler {
namespace {

namespace code = source::token_code;

bool at_end_of_everything(Context& cx) {
  return source::open_source_count(cx.sources) == 0 && source::current_token(cx.tokens()).code == code::end_of_input;
}

}  // namespace

void compile_whole_source(Context& cx) {
  diagnostics::set_line_pending();
  source::next_token(cx.tokens());
  diagnostics::begin_line("Compiling...");
  diagnostics::set_line_pending();
  do {
    compile_top_level_declaration(cx);
  } while (!at_end_of_everything(cx));
  source::check_conditional_blocks_closed(cx.sources);
}

}  // namespace compiler
