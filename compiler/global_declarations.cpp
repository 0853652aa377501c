/*
 * Compiles top-level declarations of integer and string globals, constants and register sets by
 * handing each to the general declaration compilers with the global flag set, while a type word
 * followed by "proc" starts a procedure instead. Variable and register declarations run inside a
 * VariableBytes scope, whose destructor adds to the map's variable total the bytes written to the
 * code buffer since it was made.
 */
#include "compiler/global_declarations.h"

#include "codegen/code_buffer.h"
#include "compiler/constants.h"
#include "compiler/context.h"
#include "compiler/map_entries.h"
#include "compiler/procedures.h"
#include "compiler/variables.h"
#include "source/lexer.h"
#include "source/token.h"
#include "symbols/symbol.h"

#include <cstdint>

namespace compiler {

namespace {

// The map's summary counts the bytes of global data as variables.
class VariableBytes {
 public:
  explicit VariableBytes(Context& cx) : cx(cx), start_(codegen::write_position(cx.code_buffer)) {}
  ~VariableBytes() { add_to_map_total(cx, MapRow::variable, codegen::write_position(cx.code_buffer) - start_); }
  VariableBytes(const VariableBytes&) = delete;
  VariableBytes& operator=(const VariableBytes&) = delete;

 private:
  Context& cx;
  std::int32_t start_;
};

}  // namespace

void compile_typed_global_declaration(Context& cx) {
  namespace code = source::token_code;
  bool integer = source::current_token(cx.tokens()).code == code::keyword_integer;
  source::next_token(cx.tokens());
  if (source::current_token(cx.tokens()).code == code::keyword_proc) {
    compile_procedure(cx, integer ? symbols::type::integer : symbols::type::string);
    return;
  }
  // The counter is made only after the proc check has returned, so a procedure's code is never
  // counted as variable bytes.
  VariableBytes counted(cx);
  if (integer)
    compile_integer_declaration(cx, true);
  else
    compile_string_declaration(cx, true);
}

void compile_global_constant_declaration(Context& cx) {
  source::next_token(cx.tokens());
  compile_constant_declaration(cx);
}

void compile_global_register_declaration(Context& cx) {
  VariableBytes counted(cx);
  source::next_token(cx.tokens());
  compile_register_declaration(cx, true);
}

}  // namespace compiler
