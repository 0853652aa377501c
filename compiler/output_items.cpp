#include "codegen/code_buffer.h"
#include "codegen/instructions.h"
#include "compiler/builtin_calls.h"
#include "compiler/compiling_state.h"
#include "compiler/context.h"
#include "compiler/expressions.h"
#include "compiler/string_values.h"
#include "compiler/temporaries.h"
#include "source/lexer.h"
#include "source/token.h"
#include "vocabulary/command_table.h"

#include <cstdint>

namespace compiler {
namespace {

namespace code = source::token_code;
namespace op = codegen::op;

// Built-in commands that format one item at run time.
constexpr int pad_string_command = vocabulary::formatting_command::pad_string.code;
constexpr int number_to_string_command = vocabulary::formatting_command::number_to_string.code;
constexpr int set_number_base_command = vocabulary::formatting_command::set_number_base.code;
constexpr int set_fill_character_command = vocabulary::formatting_command::set_fill_character.code;
constexpr int write_command = 0x112;
constexpr int write_line_command = 0x113;

constexpr std::int32_t item_capacity = 255;

bool current_is(Context& cx, int token_code) { return source::current_token(cx.tokens()).code == token_code; }

// Reads the ":" if it is the current token.
bool take_colon(Context& cx) {
  if (!current_is(cx, code::colon)) return false;
  source::next_token(cx.tokens());
  return true;
}

// The setting commands take their value from the accumulator; DROP then
// brings back what was pushed before it.
void emit_setting(Context& cx, int command) {
  codegen::emit_command(cx.code_buffer, command);
  codegen::emit_opcode(cx.code_buffer, op::DROP);
}

void fill_character(Context& cx) {
  codegen::push(cx.code_buffer);
  character_value(cx);
}

// string [":" width [":" fill]]
void string_item_format(Context& cx) {
  if (!take_colon(cx)) return;
  codegen::emit_opcode(cx.code_buffer, op::PUSHSTR);
  numeric_value(cx);
  if (take_colon(cx)) {
    fill_character(cx);
    emit_setting(cx, set_fill_character_command);
  }
  codegen::emit_command(cx.code_buffer, pad_string_command);
}

// number [":" width [":" fill [":" base]]]; the number becomes a string.
void numeric_item_format(Context& cx) {
  codegen::emit_opcode(cx.code_buffer, op::PUSHLONG);
  bool fill = false;
  if (take_colon(cx)) {
    numeric_value(cx);
    if (take_colon(cx)) {
      fill = true;
      fill_character(cx);
      if (take_colon(cx)) {
        codegen::push(cx.code_buffer);
        numeric_value(cx);
        emit_setting(cx, set_number_base_command);
      }
    }
  } else {
    codegen::load_literal(cx.code_buffer, 0);
  }
  if (fill) emit_setting(cx, set_fill_character_command);
  codegen::emit_command(cx.code_buffer, number_to_string_command);
}

// Leaves the item's string in the accumulator.
void output_item(Context& cx) {
  ExpressionDescriptor item;
  string_or_numeric_expression(cx, item);
  normalise(cx, item);
  if (is_numeric(item))
    numeric_item_format(cx);
  else
    string_item_format(cx);
}

void append(Context& cx, const auto& compile_item) {
  codegen::push(cx.code_buffer);
  compile_item();
  codegen::emit_opcode(cx.code_buffer, op::CATSTR);
  codegen::emit_byte(cx.code_buffer, item_capacity);
}

// The first item is copied into a temporary that the later ones are
// appended to.
void start_joined_string(Context& cx) {
  codegen::push(cx.code_buffer);
  allocate_temporary(cx, item_capacity);
  codegen::emit_opcode(cx.code_buffer, op::SWAP);
  codegen::emit_opcode(cx.code_buffer, op::STSTR);
  codegen::emit_byte(cx.code_buffer, item_capacity);
}

}  // namespace

void compile_output_items(Context& cx, const vocabulary::CommandRow& row) {
  const bool write_line = row.code == write_line_command;
  // WriteLine alone ends the line; every other command needs something to
  // show.
  if (write_line && current_is(cx, code::right_parenthesis)) {
    codegen::emit_command(cx.code_buffer, write_line_command);
    return;
  }
  output_item(cx);
  bool joined = false;
  while (current_is(cx, code::comma) || current_is(cx, code::semicolon)) {
    const bool blank = current_is(cx, code::semicolon);
    source::next_token(cx.tokens());
    if (!joined) start_joined_string(cx);
    joined = true;
    if (blank) append(cx, [&cx] { emit_string_literal(cx, " "); });
    append(cx, [&cx] { output_item(cx); });
  }
  if (write_line) codegen::emit_command(cx.code_buffer, write_command);
  emit_command_of(cx, row);
}

}  // namespace compiler
