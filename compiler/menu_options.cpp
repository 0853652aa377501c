/*
 * Reads the options that follow a menu, menu bar or help construct into MenuOptions.
 * read_menu_options loops over option words and looks each one up in option_rows, whose flags say
 * which constructs a row applies to. Flag options change header flags directly. The others need
 * "=" and a value: a constant number, a constant text, a key definition name, or a command
 * compiled as a body of its own. constant_or_body keeps a constant value and drops its code, or
 * else keeps the expression as a body and returns where that body starts.
 */
#include "compiler/menu_options.h"

#include "codegen/code_buffer.h"
#include "compiler/calls.h"
#include "compiler/code_body.h"
#include "compiler/context.h"
#include "compiler/declarations.h"
#include "compiler/expressions.h"
#include "compiler/string_values.h"
#include "diagnostics/formatter.h"
#include "file_format/menu_records.h"
#include "source/expect.h"
#include "source/lexer.h"
#include "source/preprocessor.h"
#include "source/token.h"
#include "vocabulary/name_order.h"

#include <string_view>

namespace compiler {
namespace {

namespace code = source::token_code;
namespace menu_flag = file_format::menu_flag;
using file_format::MenuHeader;

// Constant menu texts longer than this are cut to this length.
constexpr std::size_t longest_menu_text = 255;

enum class Option { command, title, noescape, nokeys, width, x, y, history, height, keydef, checkboxes };

// The three flags say whether the word is an option of a menu, a menu bar or a help construct.
struct OptionRow {
  std::string_view word;
  Option option;
  bool menu;
  bool menu_bar;
  bool help;
};

constexpr OptionRow option_rows[] = {
    {"command", Option::command, true, false, false},  {"title", Option::title, true, false, true},
    {"noescape", Option::noescape, true, false, false}, {"nokeys", Option::nokeys, true, false, false},
    {"width", Option::width, true, false, true},        {"x", Option::x, true, false, true},
    {"y", Option::y, true, false, true},                {"history", Option::history, true, true, false},
    {"height", Option::height, false, false, true},     {"keydef", Option::keydef, true, true, false},
    {"checkboxes", Option::checkboxes, true, false, false},
};

bool applies(const OptionRow& row, OptionConstruct construct) {
  switch (construct) {
    case OptionConstruct::menu: return row.menu;
    case OptionConstruct::menu_bar: return row.menu_bar;
    case OptionConstruct::help: return row.help;
  }
  return false;
}

const OptionRow* option_named(std::string_view word, OptionConstruct construct) {
  for (const OptionRow& row : option_rows)
    if (vocabulary::same_name(row.word, word)) return applies(row, construct) ? &row : nullptr;
  return nullptr;
}

bool is_option_word(int token) {
  // "proc" passes as an option word but has no row, so it is reported as an unknown option.
  return token == code::identifier || token == code::keyword_keydef || token == code::keyword_proc;
}

// "=" and one command or call statement as a body of its own.
interface::BodyBinding read_command(Context& cx) {
  compiler::start_body(cx, 0);
  compiler::compile_command_or_call_statement(cx);
  compiler::end_body(cx, 0, {});
  return interface::reduce_body(cx.code_buffer, cx.fixups, cx.lines, cx.body.start);
}

// Without "=" the history is 1; a constant gives it, anything else runs as
// a body whose place follows the hot keys.
void read_history(Context& cx, MenuOptions& options) {
  options.header.flags |= menu_flag::history;
  if (source::current_token(cx.tokens()).code != code::equal) {
    // A bare "history" gives 1.
    options.header.history = 1;
    return;
  }
  source::next_token(cx.tokens());
  const ConstantOrBody history = constant_or_body(cx, false);
  if (history.constant) {
    // The constant is narrowed to 8 bits: 300 becomes 44.
    options.header.history = static_cast<std::uint8_t>(history.value);
    return;
  }
  options.history_body = history.body;
  // The header only records that a history body exists; the body's start is kept in history_body.
  options.header.flags |= menu_flag::history_body;
}

const symbols::Symbol* read_key_definition_name(Context& cx) {
  const symbols::Symbol* definition = compiler::expect_type(cx, "KeyDef", symbols::Kind::key_definition);
  source::next_token(cx.tokens());
  return definition;
}

void read_option(Context& cx, const OptionRow& row, MenuOptions& options) {
  MenuHeader& header = options.header;
  switch (row.option) {
    // These four options take no "=".
    case Option::noescape: header.flags &= ~menu_flag::escape_closes; return;
    case Option::nokeys: header.flags &= ~menu_flag::shows_keys; return;
    case Option::checkboxes: header.flags |= menu_flag::checkboxes; return;
    case Option::history: read_history(cx, options); return;
    default: break;
  }
  source::expect_equal(cx.tokens());
  switch (row.option) {
    case Option::command:
      options.command = read_command(cx);
      options.has_command = true;
      break;
    // A non-constant title leaves the empty text.
    case Option::title: options.title = constant_menu_text(cx).value_or(""); break;
    // The casts narrow the constants: width and height to 8 bits, x and y to 16 bits.
    case Option::width: header.width = static_cast<std::uint8_t>(compiler::constant_expression(cx)); break;
    case Option::x: header.x = static_cast<std::uint16_t>(compiler::constant_expression(cx)); break;
    case Option::y: header.y = static_cast<std::uint16_t>(compiler::constant_expression(cx)); break;
    // The height is stored in the header's count.
    case Option::height: header.count = static_cast<std::uint8_t>(compiler::constant_expression(cx)); break;
    case Option::keydef: options.key_definition = read_key_definition_name(cx); break;
    default: break;
  }
}

}  // namespace

ConstantOrBody constant_or_body(Context& cx, bool numeric) {
  // The position is taken before start_body, so truncating drops whatever start_body wrote as well
  // as the constant's code.
  const std::int32_t before = codegen::write_position(cx.code_buffer);
  compiler::start_body(cx, 0);
  compiler::ExpressionDescriptor value;
  if (numeric)
    compiler::numeric_expression(cx, value);
  else
    compiler::expression(cx, value);
  if (value.constant) {
    codegen::truncate(cx.code_buffer, before);
    // For a constant, the body is never ended and its start is reported as 0.
    return {true, value.value, 0};
  }
  compiler::end_body(cx, 0, {});
  return {false, 0, cx.body.start};
}

void read_menu_options(Context& cx, OptionConstruct construct, MenuOptions& options) {
  for (;;) {
    source::compile_directives_between_items(cx.sources, cx.run_files(), cx.symbols);
    const source::Token& token = source::current_token(cx.tokens());
    if (!is_option_word(token.code)) break;
    const OptionRow* row = option_named(token.text, construct);
    // After an unknown option, its "=" is left unread; that is no option word, so the loop stops
    // there.
    if (!row) diagnostics::report(207, diagnostics::format_message("Unknown menu option '%s'", {token.text}));
    source::next_token(cx.tokens());
    if (row) read_option(cx, *row, options);
  }
  // An x or y of 0, whether set to 0 or never given, sets no_x or no_y.
  if (options.header.x == 0) options.header.flags |= menu_flag::no_x;
  if (options.header.y == 0) options.header.flags |= menu_flag::no_y;
}

std::optional<std::string> constant_menu_text(Context& cx) {
  compiler::ExpressionDescriptor text;
  compiler::constant_string(cx, text);
  // Text that is not constant gives no value.
  if (!text.constant) return std::nullopt;
  std::string kept = compiler::constant_text(text);
  // A 300-character text keeps its first 255 characters.
  if (kept.size() > longest_menu_text) kept.resize(longest_menu_text);
  return kept;
}

}  // namespace compiler
