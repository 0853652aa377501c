#include "driver/compilation_driver.h"

#include "compiler/global_declarations.h"
#include "compiler/procedures.h"
#include "diagnostics/console.h"
#include "diagnostics/diagnostics.h"
#include "driver/declaration_context.h"
#include "output/map_file.h"
#include "source/expect.h"
#include "source/lexer.h"
#include "source/preprocessor.h"
#include "source/source_reader.h"
#include "source/token.h"

namespace driver {
namespace {

namespace code = source::token_code;

DescriptionState descriptions;

void keep_description_line(const std::string& text) {
  if (!descriptions.has_first_line) {
    descriptions.has_first_line = true;
    descriptions.first_line = text.substr(0, first_description_capacity);
    return;
  }
  descriptions.further_lines.push_back(static_cast<std::uint8_t>(text.size() & 0xFF));
  descriptions.further_lines.push_back(static_cast<std::uint8_t>(text.size() >> 8));
  descriptions.further_lines.insert(descriptions.further_lines.end(), text.begin(), text.end());
}

void compile_description_line() {
  source::read_raw_rest_of_line();
  keep_description_line(source::current_token().text);
  source::next_token();
}

void compile_declaration() {
  switch (source::current_token().code) {
    case code::dollar: compile_description_line(); break;
    case code::keyword_proc: compiler::compile_procedure_head(); break;
    case code::keyword_public: compiler::compile_public_declaration(); break;
    case code::keyword_protected: compiler::compile_protected_declaration(); break;
    case code::keyword_forward: compiler::compile_forward_declaration(); break;
    case code::keyword_integer:
    case code::keyword_string: compiler::compile_typed_global_declaration(); break;
    case code::keyword_constant: compiler::compile_global_constant_declaration(); break;
    case code::keyword_register: compiler::compile_global_register_declaration(); break;
    case code::number_sign: source::compile_directive(); break;
    default: source::report_unexpected_token(); break;
  }
}

bool at_end_of_everything() {
  return source::open_source_count() == 0 && source::current_token().code == code::end_of_input;
}

}  // namespace

DescriptionState& description_state() { return descriptions; }
void reset_descriptions() { descriptions = DescriptionState{}; }

void compile_whole_source() {
  diagnostics::set_line_pending();
  source::next_token();
  output::write_map_header();
  diagnostics::begin_line("Compiling...");
  diagnostics::set_line_pending();
  do {
    declaration_context_state().context = DeclarationContext::top_level;
    compile_declaration();
  } while (!at_end_of_everything());
  source::check_conditional_blocks_closed();
}

}  // namespace driver
