#include "compiler/setting_calls.h"

#include "codegen/code_buffer.h"
#include "codegen/instructions.h"
#include "compiler/compiling_state.h"
#include "compiler/context.h"
#include "compiler/expressions.h"
#include "compiler/string_values.h"
#include "compiler/temporaries.h"
#include "diagnostics/diagnostics.h"
#include "diagnostics/formatter.h"
#include "source/source_reader.h"
#include "source/expect.h"
#include "source/lexer.h"
#include "source/token.h"

#include <string>

namespace compiler {
namespace {

namespace op = codegen::op;
namespace call_kind = vocabulary::call_kind;
namespace type = vocabulary::type;
using vocabulary::EditorVariable;

constexpr std::int32_t copied_value_capacity = 255;

// 301: the access is not allowed for the variable. The run ends here.
void refuse(std::string_view access, const std::string& name) {
  diagnostics::report(301, diagnostics::format_message("Cannot %s '%s'", {access, name}));
}

// Emits the one-byte number of the setting after the instruction.
void emit_with_number(Context& cx, int opcode, int number) {
  codegen::emit_opcode(cx.code_buffer, opcode);
  codegen::emit_byte(cx.code_buffer, number);
}

// Query(name): a run-time value through its command, an integer or boolean
// with QRYINT, a string with QRYSTR. Inside an argument list a string is
// copied into a temporary pushed first, as the argument's value must not
// change under the callee.
std::uint32_t compile_query(Context& cx) {
  const EditorVariable* variable = find_configuration_variable(cx);
  if (!variable) return type::none;
  const std::string name = source::current_token(cx.tokens()).text;
  const vocabulary::WordSetting* word = word_setting_of(*variable);
  const vocabulary::StringSetting* text = string_setting_of(*variable);
  if (!may_query(*variable)) refuse("Query", name);
  source::next_token(cx.tokens());
  if (variable->is_reached_through_command()) {
    codegen::emit_command(cx.code_buffer, static_cast<int>(variable->read_command()));
  } else if (text) {
    const bool copied = cx.compiling.block.argument_list_open;
    if (copied) {
      allocate_temporary(cx, copied_value_capacity);  // LDLOCADDR temporary
      codegen::push(cx.code_buffer);                            // PUSH
    }
    emit_with_number(cx, op::QRYSTR, text->number);  // QRYSTR number
    if (copied) emit_with_number(cx, op::STSTR, copied_value_capacity);  // STSTR 255
  } else if (word) {
    emit_with_number(cx, op::QRYINT, word->number);  // QRYINT number
  }
  return variable->type;
}

// Set(name, value): a run-time value through its command with the value
// pushed as an integer, a setting with SETINT or SETSTR.
void compile_set(Context& cx) {
  const EditorVariable* variable = find_configuration_variable(cx);
  if (!variable) return;
  const std::string name = source::current_token(cx.tokens()).text;
  const vocabulary::WordSetting* word = word_setting_of(*variable);
  const vocabulary::StringSetting* text = string_setting_of(*variable);
  if (!may_set(*variable)) refuse("Set", name);
  source::next_token(cx.tokens());
  source::expect_comma(cx.tokens());
  if (variable->is_reached_through_command()) {
    numeric_value(cx);
    codegen::emit_opcode(cx.code_buffer, op::PUSHINT);
    codegen::emit_command(cx.code_buffer, static_cast<int>(variable->change_command()));
  } else if (text) {
    string_value(cx);
    emit_with_number(cx, op::SETSTR, text->number);
  } else if (word) {
    numeric_value(cx);
    emit_with_number(cx, op::SETINT, word->number);
  }
}

// Toggle(name): a boolean setting only.
void compile_toggle(Context& cx) {
  const EditorVariable* variable = find_configuration_variable(cx);
  if (!variable) return;
  const std::string name = source::current_token(cx.tokens()).text;
  const vocabulary::WordSetting* word = word_setting_of(*variable);
  if (!may_toggle(*variable)) refuse("Toggle", name);
  source::next_token(cx.tokens());
  if (word) emit_with_number(cx, op::TOGGLE, word->number);
}

// The internal forms take the setting number as a numeric expression,
// pushed as an integer, then the value where there is one, and call the
// editor's command.
std::uint32_t compile_numbered_setting_call(Context& cx, std::uint8_t kind) {
  const NumberedSettingCall call = numbered_setting_call(kind);
  numeric_value(cx);
  codegen::emit_opcode(cx.code_buffer, op::PUSHINT);
  if (call.value_type != type::none) {
    source::expect_comma(cx.tokens());
    if (call.value_type == type::string)
      string_value(cx);
    else
      numeric_value(cx);
  }
  codegen::emit_command(cx.code_buffer, call.command);
  return call.result_type;
}

// The variable Break shares its name with the keyword break, so a keyword
// names a variable as an identifier does; the text of a literal does not.
bool may_name_a_variable(const source::Token& token) {
  namespace code = source::token_code;
  return token.code != code::string_literal && token.code != code::key_literal && token.code != code::number;
}

}  // namespace

bool may_query(const EditorVariable& variable) { return variable.can_be_queried() && variable.has_place(); }

bool may_set(const EditorVariable& variable) { return variable.can_be_set() && variable.has_place(); }

bool may_toggle(const EditorVariable& variable) {
  return variable.type == type::boolean && word_setting_of(variable) != nullptr;
}

NumberedSettingCall numbered_setting_call(std::uint8_t kind) {
  switch (kind) {
    case call_kind::query_int: return {768, type::none, type::integer};
    case call_kind::query_str: return {769, type::none, type::string};
    case call_kind::set_int: return {770, type::integer, type::integer};
    case call_kind::set_str: return {771, type::string, type::string};
    default: return {772, type::none, type::integer};  // ToggleInt
  }
}

const EditorVariable* find_configuration_variable(Context& cx) {
  const source::Token& token = source::current_token(cx.tokens());
  const EditorVariable* variable = nullptr;
  if (may_name_a_variable(token))
    variable = vocabulary::find_editor_variable(token.text, source::internal_mode(cx.sources));
  if (!variable) {
    diagnostics::report(336, "configuration variable expected");
    return nullptr;
  }
  if (variable->has_hint())
    diagnostics::report(108, diagnostics::format_message("'%s' not used in the Win32 version. %s",
                                                         {token.text, variable->hint}));
  return variable;
}

const vocabulary::WordSetting* word_setting_of(const EditorVariable& variable) {
  if (variable.is_reached_through_command() || variable.type == type::string) return nullptr;
  return vocabulary::word_setting_at(variable.place);
}

const vocabulary::StringSetting* string_setting_of(const EditorVariable& variable) {
  if (variable.is_reached_through_command() || variable.type != type::string) return nullptr;
  return vocabulary::string_setting_at(variable.place);
}

std::uint32_t compile_setting_call(Context& cx, const vocabulary::CommandRow& row) {
  switch (row.kind()) {
    case call_kind::query: return compile_query(cx);
    case call_kind::set: compile_set(cx); return row.result_type;
    case call_kind::toggle: compile_toggle(cx); return row.result_type;
    default: return compile_numbered_setting_call(cx, row.kind());
  }
}

void configuration_number_operand(Context& cx, ExpressionDescriptor& d) {
  const bool string_number = source::current_token(cx.tokens()).code == source::token_code::keyword_cfgstr;
  source::next_token(cx.tokens());
  source::expect_left_parenthesis(cx.tokens());
  const EditorVariable* variable = find_configuration_variable(cx);
  if (!variable) return;
  std::int32_t number = 0;
  if (string_number) {
    const vocabulary::StringSetting* text = string_setting_of(*variable);
    if (text)
      number = text->number;
    else
      diagnostics::internal_error("Invalid config string");
  } else {
    const vocabulary::WordSetting* word = word_setting_of(*variable);
    if (word)
      number = word->number;
    else
      diagnostics::internal_error("Invalid config type");
  }
  source::next_token(cx.tokens());
  source::expect_right_parenthesis(cx.tokens());
  d.value = number;
  d.type = type::integer;
  d.length = 4;
  d.constant = true;
  codegen::load_literal(cx.code_buffer, number);
}

}  // namespace compiler
