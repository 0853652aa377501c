#include "compiler/declaration_heads.h"

#include "compiler/compiling_state.h"
#include "compiler/external_blocks.h"
#include "compiler/global_declarations.h"
#include "compiler/procedures.h"
#include "source/expect.h"
#include "source/lexer.h"
#include "source/preprocessor.h"
#include "source/token.h"

#include <map>
#include <utility>

namespace compiler {
namespace {

namespace code = source::token_code;

constexpr unsigned every_placement[] = {placement::top_level, placement::after_forward, placement::after_public};

// By placement and token: a handful of rows, looked up once per declaration.
std::map<std::pair<unsigned, int>, DeclarationCompiler> heads;

}  // namespace

void register_declaration_head(const DeclarationHead& head) {
  for (unsigned where : every_placement)
    if (head.placements & where) heads[{where, head.token}] = head.compile;
}

void register_compiler_declaration_heads() {
  heads.clear();
  using namespace placement;
  register_declaration_head({code::keyword_proc, top_level | after_forward | after_public, compile_procedure_head});
  register_declaration_head({code::keyword_integer, top_level, compile_typed_global_declaration});
  register_declaration_head({code::keyword_string, top_level, compile_typed_global_declaration});
  register_declaration_head({code::keyword_integer, after_forward | after_public, compile_procedure_head});
  register_declaration_head({code::keyword_string, after_forward | after_public, compile_procedure_head});
  register_declaration_head({code::keyword_public, top_level, compile_public_declaration});
  register_declaration_head({code::keyword_public, after_forward, compile_forward_public_declaration});
  register_declaration_head({code::keyword_protected, top_level, compile_protected_declaration});
  register_declaration_head({code::keyword_forward, top_level, compile_forward_declaration});
  register_declaration_head({code::keyword_constant, top_level, compile_global_constant_declaration});
  register_declaration_head({code::keyword_register, top_level, compile_global_register_declaration});
  register_declaration_head({code::keyword_dll, top_level, compile_dll_declaration});
  register_declaration_head({code::keyword_binary, top_level, compile_binary_declaration});
  register_declaration_head({code::number_sign, top_level, source::compile_directive});
}

void compile_declaration_head(unsigned where, const DeclarationCompiler& otherwise) {
  auto found = heads.find({where, source::current_token().code});
  if (found != heads.end() && found->second)
    found->second();
  else
    otherwise();
}

void compile_top_level_declaration() {
  block_state().context = DeclarationContext::top_level;
  compile_declaration_head(placement::top_level, source::report_unexpected_token);
}

}  // namespace compiler
