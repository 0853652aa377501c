/*
 * Runs the top-level loop of a compilation: it registers the declaration heads of each folder,
 * plus its own "$" head for description lines, then hands top-level declarations to the compiler
 * until input ends. Description lines are kept in one namespace-level DescriptionState. The first
 * "$" line becomes the first line, and each later one is appended to further_lines. That state
 * carries over from one compilation to the next until reset_descriptions replaces it with a fresh
 * one.
 */
#include "driver/compilation_driver.h"

#include "compiler/declaration_heads.h"
#include "diagnostics/console.h"
#include "file_format/text_compression.h"
#include "install/configuration_section.h"
#include "interface/command_maps.h"
#include "interface/help_definitions.h"
#include "interface/key_bindings.h"
#include "interface/menus.h"
#include "source/lexer.h"
#include "source/preprocessor.h"
#include "source/source_reader.h"
#include "source/token.h"

namespace driver {
namespace {

namespace code = source::token_code;

DescriptionState descriptions;

// The first line is cut to first_description_capacity characters, so a 300-character line keeps
// its first 256 and a shorter one is kept whole. Every later line goes to further_lines as a text
// record.
void keep_description_line(const std::string& text) {
  if (!descriptions.has_first_line) {
    descriptions.has_first_line = true;
    descriptions.first_line = text.substr(0, first_description_capacity);
    return;
  }
  file_format::append_text_record(descriptions.further_lines, text);
}

// The rest of the line is read raw rather than as tokens and taken from the current token's text.
// next_token then moves past it so the loop sees the next declaration.
void compile_description_line() {
  source::read_raw_rest_of_line();
  keep_description_line(source::current_token().text);
  source::next_token();
}

// Both must hold: end of input while a source is still open does not stop the loop.
bool at_end_of_everything() {
  return source::open_source_count() == 0 && source::current_token().code == code::end_of_input;
}

}  // namespace

DescriptionState& description_state() { return descriptions; }
void reset_descriptions() { descriptions = DescriptionState{}; }

void register_declaration_heads() {
  compiler::register_compiler_declaration_heads();
  install::register_install_declaration_heads();
  interface::register_key_binding_heads();
  interface::register_command_map_heads();
  interface::register_menu_heads();
  interface::register_help_definition_heads();
  compiler::register_declaration_head({code::dollar, compiler::placement::top_level, compile_description_line});
}

void compile_whole_source() {
  diagnostics::set_line_pending();
  source::next_token();
  diagnostics::begin_line("Compiling...");
  diagnostics::set_line_pending();
  // The body runs at least once, so a declaration is compiled even when the first token already
  // ends the input.
  do {
    compiler::compile_top_level_declaration();
  } while (!at_end_of_everything());
  // Conditional blocks are checked only after the last declaration, once the whole source has been
  // read.
  source::check_conditional_blocks_closed();
}

}  // namespace driver
