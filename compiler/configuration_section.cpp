/*
 * Compiles config ... endconfig sections by writing each assigned constant straight into the
 * configuration image; no code is emitted. compile_configuration_section marks the output and
 * opens a block in the configuration context. It then loops over items: directives between items,
 * constant declarations, or setting assignments. An assignment finds the editor variable, checks
 * that it may appear here, reads "=" and dispatches on the variable's type. Numbers, booleans and
 * MouseBlockType are range-checked and stored as little-endian words; strings are cut to the
 * setting's maximum and stored as a length word, their bytes and a zero byte.
 */
#include "compiler/configuration_section.h"

#include "codegen/code_buffer.h"
#include "compiler/compiling_state.h"
#include "compiler/constants.h"
#include "compiler/context.h"
#include "compiler/expressions.h"
#include "compiler/setting_calls.h"
#include "compiler/string_values.h"
#include "diagnostics/console.h"
#include "diagnostics/diagnostics.h"
#include "files/options.h"
#include "source/expect.h"
#include "source/lexer.h"
#include "source/positions.h"
#include "source/preprocessor.h"
#include "source/source_reader.h"
#include "source/token.h"
#include "symbols/symbol_table.h"
#include "vocabulary/letter_case.h"
#include "vocabulary/name_order.h"

#include <array>
#include <string>
#include <string_view>

namespace compiler {
namespace {

namespace code = source::token_code;
namespace type = vocabulary::type;
using vocabulary::EditorVariable;

// Booleans accept only 0 and 1, and only this range is checked for them, never a word setting's
// own range.
constexpr vocabulary::Range boolean_range{0, 1};

// Low byte first: 0x1234 writes 0x34 at at and 0x12 at at + 1.
void store_word(Context& cx, std::size_t at, std::uint16_t value) {
  cx.configuration.image[at] = static_cast<std::uint8_t>(value);
  cx.configuration.image[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

void report_mouse_block_value() { diagnostics::report(319, "Unrecognized value for MouseBlockType"); }

// Tests the token's text, not its value, so a numeric constant equal to one of the bit values is
// still refused.
bool is_mouse_block_name(std::string_view text) {
  for (std::string_view name : mouse_block_names)
    if (vocabulary::same_name(text, name)) return true;
  return false;
}

// 1, 2, 4, 8 give 0 to 3; anything else is refused.
std::int32_t mouse_block_number(std::int32_t value) {
  switch (value) {
    case 1: return 0;
    case 2: return 1;
    case 4: return 2;
    case 8: return 3;
    // The error is reported, but the unmapped value goes on to be stored; 3 stays 3.
    default: report_mouse_block_value(); return value;
  }
}

// The value is stored even when it is out of range; the error keeps the
// compilation from producing anything.
void check_range(std::int32_t value, const vocabulary::Range& range, diagnostics::SourcePosition at) {
  if (value >= range.minimum && value <= range.maximum) return;
  diagnostics::report_at(223, "Value out of range", at);
  // With range 0..1 and value 5 this prints "min 0  max 1  actual 5" under the error.
  diagnostics::write_line("min " + std::to_string(range.minimum) + "  max " + std::to_string(range.maximum) +
                          "  actual " + std::to_string(value));
}

// A MouseBlockType value must start with one of the four names; otherwise it reports, evaluates
// nothing and leaves the token unread.
void assign_number(Context& cx, const EditorVariable& variable) {
  const bool mouse_block = vocabulary::same_name(variable.name, mouse_block_type);
  if (mouse_block && !is_mouse_block_name(source::current_token(cx.tokens()).text)) {
    report_mouse_block_value();
    return;
  }
  const diagnostics::SourcePosition at = source::current_token_position(cx.tokens());
  std::int32_t value = compiler::constant_expression(cx);
  if (mouse_block) value = mouse_block_number(value);
  // Without a word setting the value is still evaluated and, for a boolean, checked, but nothing
  // is stored.
  const vocabulary::WordSetting* word = compiler::word_setting_of(variable);
  if (variable.type == type::boolean)
    check_range(value, boolean_range, at);
  else if (word && word->range)
    check_range(value, *word->range, at);
  if (word) store_word(cx, word->offset, static_cast<std::uint16_t>(value));
}

// A keyboard path names a directory: it ends in a separator, which is "\"
// for the editor on every system. A path that fills the setting has no room
// left for it, so its last character gives way.
bool end_with_separator(std::string& path, std::size_t maximum_length) {
  // An empty path, or one already ending in either separator, is left alone and counts as no
  // truncation. With maximum 5, "abc" becomes "abc\" and "abcde" becomes "abcd\", which returns
  // true.
  if (path.empty() || path.back() == '\\' || path.back() == '/') return false;
  const bool full = path.size() == maximum_length;
  if (full) path.pop_back();
  path += '\\';
  return full;
}

void assign_string(Context& cx, const EditorVariable& variable) {
  const diagnostics::SourcePosition at = source::current_token_position(cx.tokens());
  std::string text = compiler::constant_string_text(cx);
  const vocabulary::StringSetting* setting = compiler::string_setting_of(variable);
  if (!setting) return;
  // The text is cut before the separator is added, so a path cut to the maximum then loses one
  // more kept character to the separator.
  bool truncated = text.size() > setting->maximum_length;
  if (truncated) text.resize(setting->maximum_length);
  if (vocabulary::same_name(variable.name, "KbdPath") && end_with_separator(text, setting->maximum_length))
    truncated = true;
  if (truncated) diagnostics::report_string_truncated(at);
  if (vocabulary::same_name(variable.name, "DefaultExt")) vocabulary::make_lower_case(text);
  // Layout at the setting's offset: the length word at offset + 2, the characters from offset + 4,
  // then a zero byte. The first two bytes are not written here.
  store_word(cx, setting->offset + 2u, static_cast<std::uint16_t>(text.size()));
  std::copy(text.begin(), text.end(), cx.configuration.image.begin() + setting->offset + 4);
  cx.configuration.image[setting->offset + 4u + text.size()] = 0;
}

// name = value, with the value's type given by the variable.
bool compile_setting_assignment(Context& cx) {
  // A null variable returns false, which ends the section loop.
  const EditorVariable* variable = compiler::find_configuration_variable(cx);
  if (!variable) return false;
  if (!variable->allowed_in_config()) {
    diagnostics::report(319, "Option may not be set within Config/EndConfig");
    return false;
  }
  source::next_token(cx.tokens());
  source::expect_equal(cx.tokens());
  switch (variable->type) {
    case type::boolean:
    case type::integer: assign_number(cx, *variable); break;
    case type::string: assign_string(cx, *variable); break;
    default: diagnostics::internal_error("Invalid config type"); return false;
  }
  return true;
}

// Settings go into the head of the output, which must not follow code:
// a section marks the output as configuration-bearing, except that an
// internal source compiled with -c leaves it unmarked.
void mark_configuration_present(Context& cx) {
  // In internal mode with -c, the section is still compiled, but present stays false and the order
  // check is skipped.
  if (source::internal_mode(cx.sources) && cx.options.configuration_unmarked) {
    cx.configuration.present = false;
    return;
  }
  cx.configuration.present = true;
  // Any code already written means something was compiled before this section.
  if (codegen::write_position(cx.code_buffer) != 0)
    diagnostics::report(303, "No declarations allowed before configuration");
}

}  // namespace


void compile_configuration_section(Context& cx) {
  mark_configuration_present(cx);
  source::next_token(cx.tokens());
  compiler::Block block(cx.compiling.block);
  cx.compiling.block.context = compiler::DeclarationContext::configuration;
  diagnostics::progress_dot();
  for (;;) {
    // Directives are handled before each item, so #if can enclose settings.
    source::compile_directives_between_items(cx.sources, cx.run_files(), cx.symbols);
    const int token = source::current_token(cx.tokens()).code;
    if (token == code::keyword_endconfig) break;
    if (token == code::keyword_constant) {
      source::next_token(cx.tokens());
      compiler::compile_constant_declaration(cx);
    } else if (!compile_setting_assignment(cx)) {
      return;
    }
  }
  // Constants declared here are not global, because the context is configuration, so closing the
  // scope drops them.
  source::next_token(cx.tokens());
  symbols::end_local_scope(cx.symbols);
}

}  // namespace compiler
