#pragma once
// Compiling small source texts inside a procedure body: every compilation
// is a fresh run with a scratch source file, its first token read, a body
// begun and the test's symbols declared again, so that a table of cases
// can go through one fixture. The code is read back as numbers for
// comparison with hand-made byte lists.
#include "bound_module_records.h"
#include "byte_code_runner.h"
#include "codegen/code_buffer.h"
#include "codegen/fixups.h"
#include "codegen/instructions.h"
#include "codegen_test_support.h"
#include "compiler/code_body.h"
#include "compiler/context.h"
#include "compiler/expressions.h"
#include "compiler/temporaries.h"
#include "compiler/compiling_state.h"
#include "source/lexer.h"
#include "compiler_records.h"
#include "symbols/symbol_table.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace omlc_test {

// A symbol the test wants in scope; defaults make a defined local integer.
struct Declared {
  std::string name;
  std::uint32_t type = symbols::type::integer;
  std::int32_t address = 0;
  bool global = false;
  std::int32_t size = 0;
  std::int32_t element_count = 0;
  std::uint32_t flags = symbols::flag::definition;
  symbols::Kind kind = symbols::Kind::variable;
  std::int32_t value = 0;
};

// A source text and the code it must compile to.
struct CodeCase {
  std::string source;
  CodeBytes code;
};

class ExpressionTest : public CompilerSourceTest {
 protected:
  // --- what every compilation of the test sees ---
  void declare(const Declared& symbol) { declared_.push_back(symbol); }
  void local_integer(const std::string& name, std::int32_t offset) { declare({.name = name, .address = offset}); }
  void undefined_local_integer(const std::string& name, std::int32_t offset) {
    declare({.name = name, .address = offset, .flags = 0});
  }
  void global_integer(const std::string& name, std::int32_t position) {
    declare({.name = name, .address = position, .global = true});
  }
  void local_string(const std::string& name, std::int32_t capacity, std::int32_t offset) {
    declare({.name = name, .type = symbols::type::string, .address = offset, .size = capacity});
  }
  void string_parameter(const std::string& name, std::int32_t offset) {
    declare({.name = name, .type = symbols::type::string_by_value, .address = offset, .size = 255});
  }
  void var_string_parameter(const std::string& name, std::int32_t offset) {
    declare({.name = name, .type = symbols::type::string_reference, .address = offset, .size = 255});
  }
  void integer_constant(const std::string& name, std::int32_t value) {
    declare({.name = name, .flags = symbols::flag::predefined, .value = value});
  }
  // Runs before the source is opened, after the run has been reset.
  void before_each(std::function<void()> action) { before_each_ = std::move(action); }

  compiler::DeclarationContext context = compiler::DeclarationContext::procedure;
  bool internal_mode = false;
  // Bytes of declared locals the temporaries lie below.
  std::int32_t declared_locals = 0;

  // --- one compilation ---
  // A fresh run: the source opened and its first token read, inside a
  // body begun in the test's context with the test's symbols in scope.
  void begin(const std::string& source_text) {
    fresh_run();
    output();
    cx.compiling.block.context = context;
    codegen::initialise_code_buffer(omlc_test::code_buffer());
    codegen::initialise_reference_table(omlc_test::fixups());
    codegen::reset_block_table(omlc_test::fixups(), omlc_test::code_buffer(), omlc_test::line_table());
    cx.body.local_data_size = declared_locals;
    compiler::start_body_temporaries(cx);
    for (const Declared& symbol : declared_) enter(symbol);
    if (before_each_) before_each_();
    // A ".si" source is read in internal mode.
    open_main(source_text, internal_mode ? "main.si" : "main.s");
  }

  // The code of one expression; the descriptor stays in result.
  CodeBytes compile(const std::string& source_text) {
    begin(source_text);
    result = compiler::ExpressionDescriptor{};
    compiler::expression(cx, result);
    return code();
  }

  // Each source compiles to its code and is read to its end.
  void expect_codes(std::initializer_list<CodeCase> cases) {
    for (const CodeCase& c : cases) {
      EXPECT_EQ(compile(c.source), c.code) << c.source;
      EXPECT_EQ(current_code(), source::token_code::end_of_input) << c.source;
    }
  }

  // What the compiled expression leaves in the accumulator for the values
  // of the locals, once the body's jumps have been resolved.
  std::optional<std::int32_t> run(const std::string& source_text, std::map<std::int32_t, std::int32_t> locals) {
    compile(source_text);
    codegen::resolve_block_table(omlc_test::fixups(), omlc_test::code_buffer(), omlc_test::line_table(), 0);
    ByteCodeRunner runner;
    runner.locals = std::move(locals);
    return runner.run(codegen::code_bytes(omlc_test::code_buffer()));
  }

  std::int32_t constant(const std::string& source_text) {
    begin(source_text);
    return compiler::constant_expression(cx);
  }

  static CodeBytes code() {
    CodeBytes bytes;
    for (std::uint8_t b : codegen::code_bytes(omlc_test::code_buffer())) bytes.push_back(b);
    return bytes;
  }
  static int current_code() { return source::current_token(omlc_test::tokens()).code; }
  static const std::vector<codegen::FixupEntry>& jumps() { return omlc_test::fixups().block.entries; }

  compiler::ExpressionDescriptor result;

 private:
  static void enter(const Declared& wanted) {
    symbols::Symbol& symbol =
        *symbols::create_in_scope(omlc_test::symbol_table(), wanted.name, {0, 1, 1}, wanted.global, true).symbol;
    symbol.kind = wanted.kind;
    symbol.type = wanted.type;
    symbol.address = wanted.address;
    symbol.size = wanted.size;
    symbol.element_count = wanted.element_count;
    symbol.flags = wanted.flags;
    symbol.value = wanted.value;
  }

  std::vector<Declared> declared_;
  std::function<void()> before_each_;
};

}  // namespace omlc_test
