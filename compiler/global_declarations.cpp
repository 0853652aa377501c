#include "compiler/global_declarations.h"

#include "codegen/code_buffer.h"
#include "compiler/constants.h"
#include "compiler/map_entries.h"
#include "compiler/module_records.h"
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
  VariableBytes() : start_(codegen::write_position(code_buffer())) {}
  ~VariableBytes() { add_to_map_total(MapRow::variable, codegen::write_position(code_buffer()) - start_); }
  VariableBytes(const VariableBytes&) = delete;
  VariableBytes& operator=(const VariableBytes&) = delete;

 private:
  std::int32_t start_;
};

}  // namespace

void compile_typed_global_declaration() {
  namespace code = source::token_code;
  bool integer = source::current_token(tokens()).code == code::keyword_integer;
  source::next_token(tokens());
  if (source::current_token(tokens()).code == code::keyword_proc) {
    compile_procedure(integer ? symbols::type::integer : symbols::type::string);
    return;
  }
  VariableBytes counted;
  if (integer)
    compile_integer_declaration(true);
  else
    compile_string_declaration(true);
}

void compile_global_constant_declaration() {
  source::next_token(tokens());
  compile_constant_declaration();
}

void compile_global_register_declaration() {
  VariableBytes counted;
  source::next_token(tokens());
  compile_register_declaration(true);
}

}  // namespace compiler
