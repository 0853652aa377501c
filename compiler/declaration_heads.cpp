/*
 * Sends each declaration to its compiler by looking up the current token and the caller's
 * placement bit in one constant table. compile_top_level_declaration sets the block context back
 * to top level, asks with placement::top_level and sends any token without a row to the
 * unexpected-token report. Other callers pass their own placement bit and their own fallback. A
 * compile-time check rejects two rows that share a token and a placement bit, so the scan can stop
 * at the first match.
 */
#include "compiler/declaration_heads.h"

#include "compiler/command_maps.h"
#include "compiler/compiling_state.h"
#include "compiler/configuration_section.h"
#include "compiler/context.h"
#include "compiler/description_lines.h"
#include "compiler/external_blocks.h"
#include "compiler/global_declarations.h"
#include "compiler/help_definitions.h"
#include "compiler/key_bindings.h"
#include "compiler/menus.h"
#include "compiler/procedures.h"
#include "source/expect.h"
#include "source/lexer.h"
#include "source/preprocessor.h"
#include "source/token.h"

#include <cstddef>
#include <iterator>

namespace compiler {
namespace {

namespace code = source::token_code;

// The "#" row: directive lines between items go to the preprocessor, together with the run's files
// and the symbol table.
void compile_directives(Context& cx) {
  source::compile_directives_between_items(cx.sources, cx.run_files(), cx.symbols);
}
// The top-level fallback for a token that begins no declaration; it has the DeclarationCompiler
// signature so that it can be passed as otherwise.
void report_unexpected_token(Context& cx) { source::report_unexpected_token(cx.tokens()); }

// One row of the table: placements is an OR of placement bits, and compile is called with the
// head's first token still current.
struct DeclarationHead {
  int token = 0;  // a token code
  unsigned placements = 0;
  DeclarationCompiler compile = nullptr;
};

using namespace placement;

// Every declaration of the language, each (token, place) pair once: a
// handful of rows, looked up once per declaration.
constexpr DeclarationHead heads[] = {
    {code::keyword_proc, top_level | after_forward | after_public, compile_procedure_head},
    {code::keyword_integer, top_level, compile_typed_global_declaration},
    {code::keyword_string, top_level, compile_typed_global_declaration},
    {code::keyword_integer, after_forward | after_public, compile_procedure_head},
    {code::keyword_string, after_forward | after_public, compile_procedure_head},
    {code::keyword_public, top_level, compile_public_declaration},
    {code::keyword_public, after_forward, compile_forward_public_declaration},
    {code::keyword_protected, top_level, compile_protected_declaration},
    {code::keyword_forward, top_level, compile_forward_declaration},
    {code::keyword_constant, top_level, compile_global_constant_declaration},
    {code::keyword_register, top_level, compile_global_register_declaration},
    {code::keyword_dll, top_level, compile_dll_declaration},
    {code::keyword_binary, top_level, compile_binary_declaration},
    {code::keyword_config, top_level, compile_configuration_section},
    {code::key_literal, top_level, compile_key_assignment},
    {code::keyword_keydef, top_level | after_forward, compile_key_definition},
    {code::keyword_cmdmap, top_level, compile_command_map},
    {code::keyword_menu, top_level | after_forward, compile_menu},
    {code::keyword_menubar, top_level | after_forward, compile_menu},
    {code::keyword_helpdef, top_level | after_forward, compile_help_or_data_definition},
    {code::keyword_datadef, top_level | after_forward, compile_help_or_data_definition},
    {code::dollar, top_level, compile_description_line},
    {code::number_sign, top_level, compile_directives},
};

// Compares each pair of rows once. For example, keyword_integer has a top_level row (1) and an
// after_forward|after_public row (6); 1 & 6 is 0, so both rows may stand.
constexpr bool each_place_once() {
  for (std::size_t i = 0; i < std::size(heads); ++i)
    for (std::size_t j = i + 1; j < std::size(heads); ++j)
      if (heads[i].token == heads[j].token && (heads[i].placements & heads[j].placements)) return false;
  return true;
}
static_assert(each_place_once(), "two rows for one token at one place");

}  // namespace

void compile_declaration_head(Context& cx, unsigned where, DeclarationCompiler otherwise) {
  const int token = source::current_token(cx.tokens()).code;
  // The first row whose token matches and whose placements share a bit with where is used, and its
  // compiler's return ends the function; the check above makes this row the only candidate.
  // otherwise runs only when no row matched.
  for (const DeclarationHead& head : heads)
    if (head.token == token && (head.placements & where)) return head.compile(cx);
  otherwise(cx);
}

void compile_top_level_declaration(Context& cx) {
  // Set before the dispatch, so that the compilers reached from here, such as the one
  // definition_placed_later serves, see a top-level context whatever a previous declaration left
  // there.
  cx.compiling.block.context = DeclarationContext::top_level;
  compile_declaration_head(cx, placement::top_level, report_unexpected_token);
}

}  // namespace compiler
