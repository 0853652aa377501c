#pragma once
// The editor's settings as the compiler reaches them: the lookup of an
// editor variable by the current identifier, the numbers under which the
// editor addresses a setting, the built-in commands that read and change
// settings at run time (Query, Toggle, Set, and in internal mode QueryInt,
// QueryStr, SetInt, SetStr and ToggleInt) and the operands cfgint and
// cfgstr. Configuration sections use the same lookup.
#include "compiler/context.h"
#include "compiler/expression_descriptor.h"
#include "vocabulary/command_table.h"
#include "vocabulary/editor_variables.h"
#include "vocabulary/settings_layout.h"

#include <cstdint>

namespace compiler {

// The editor variable that the current token names (internal rows only in
// internal mode), which stays the current token. None is the fatal error
// "configuration variable expected"; a variable the editor no longer uses
// is warned about with its hint.
const vocabulary::EditorVariable* find_configuration_variable(Context& cx);

// The setting at a variable's place: a 16-bit word (integers and booleans)
// or a string; none for variables reached through commands and for the
// obsolete ones.
const vocabulary::WordSetting* word_setting_of(const vocabulary::EditorVariable& variable);
const vocabulary::StringSetting* string_setting_of(const vocabulary::EditorVariable& variable);

// What a macro may do with an editor variable at run time. Query and Set
// reach a setting or go through a command (the obsolete variables have
// neither) and need the variable's access to allow them; Toggle takes a
// boolean setting.
bool may_query(const vocabulary::EditorVariable& variable);
bool may_set(const vocabulary::EditorVariable& variable);
bool may_toggle(const vocabulary::EditorVariable& variable);

// The internal forms (QueryInt, QueryStr, SetInt, SetStr, ToggleInt): the
// setting number, then for the setting forms a value of the value type; the
// editor's command that they call and its result type.
struct NumberedSettingCall {
  int command;
  std::uint32_t value_type;  // none: the number is the only argument
  std::uint32_t result_type;
};
NumberedSettingCall numbered_setting_call(std::uint8_t kind);

// The current token follows the command's "(". Compiles the arguments and
// the access up to, not including, the ")"; returns the result type.
std::uint32_t compile_setting_call(Context& cx, const vocabulary::CommandRow& row);

// cfgint(name) and cfgstr(name), internal mode only: the word number of an
// integer setting or the string number of a string setting, as an integer
// constant.
void configuration_number_operand(Context& cx, ExpressionDescriptor& d);

}  // namespace compiler
