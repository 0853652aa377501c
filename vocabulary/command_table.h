#pragma once
// The editor's built-in commands, the language's standard library: one
// fixed row per command with its name, visibility, result, the command code
// a compiled call carries, how the call is compiled, its parameter list and,
// for commands the editor no longer supports, a hint text.
#include "vocabulary/first_letter_index.h"
#include "vocabulary/types.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace vocabulary {

// Low 5 bits of a row's call-kind byte.
namespace call_kind {
inline constexpr std::uint8_t ordinary = 0;
// Without arguments the row itself; with arguments the row after it.
inline constexpr std::uint8_t arguments_in_next_row = 1;
inline constexpr std::uint8_t query = 2;
inline constexpr std::uint8_t toggle = 3;
inline constexpr std::uint8_t set = 4;
inline constexpr std::uint8_t query_int = 5;
inline constexpr std::uint8_t query_str = 6;
inline constexpr std::uint8_t set_int = 7;
inline constexpr std::uint8_t set_str = 8;
inline constexpr std::uint8_t toggle_int = 9;
inline constexpr std::uint8_t output_items = 10;

inline constexpr std::uint8_t kind_mask = 0x1F;
// Flag: the call may carry one integer argument, a repeat count.
inline constexpr std::uint8_t repeat_count = 0x40;
}  // namespace call_kind

// First word of a parameter pair: the argument a call must supply.
namespace parameter_type {
inline constexpr std::uint32_t integer = type::integer;
inline constexpr std::uint32_t character = type::character;  // reduced to one character
inline constexpr std::uint32_t string = type::string;
inline constexpr std::uint32_t string_by_address = type::string_by_value;
inline constexpr std::uint32_t integer_variable = type::integer_reference;
inline constexpr std::uint32_t string_variable = type::string_reference;
inline constexpr std::uint32_t any_variable = 0x800;
inline constexpr std::uint32_t register_set = type::register_set;
inline constexpr std::uint32_t procedure = 0x42;
inline constexpr std::uint32_t key_definition = 0x3000;
inline constexpr std::uint32_t key_definition_parameter = type::key_definition_parameter;
inline constexpr std::uint32_t command_map = 0x4000;
inline constexpr std::uint32_t command_map_parameter = type::command_map_parameter;
inline constexpr std::uint32_t menu = 0x5000;
inline constexpr std::uint32_t menu_or_integer_variable = 0x5C12;
inline constexpr std::uint32_t data_definition = 0x6000;
inline constexpr std::uint32_t data_definition_parameter = type::data_definition_parameter;
inline constexpr std::uint32_t help_definition = 0x7000;
inline constexpr std::uint32_t help_definition_parameter = type::help_definition_parameter;
}  // namespace parameter_type

// Second word of a parameter pair: how the evaluated argument is handed
// over. External procedure parameters name the codes that have a modifier
// word (see passing_code_of_modifier).
namespace passing {
inline constexpr std::uint32_t as_evaluated = 1;
inline constexpr std::uint32_t byte = 2;
inline constexpr std::uint32_t word = 3;
inline constexpr std::uint32_t long_ = 4;
inline constexpr std::uint32_t string_value = 5;                // "strval"
inline constexpr std::uint32_t zero_terminated_copy = 6;        // "cstrval"
inline constexpr std::uint32_t macro_integer = 7;
inline constexpr std::uint32_t macro_string = 8;
inline constexpr std::uint32_t typed_variable = 10;             // used by no command
inline constexpr std::uint32_t string_pointer = 11;             // "strptr"
inline constexpr std::uint32_t string_reference = 12;           // "strref"
inline constexpr std::uint32_t string_pointer_reference = 13;   // "strptrref"
inline constexpr std::uint32_t macro_integer_reference = 14;
inline constexpr std::uint32_t macro_string_value = 15;
inline constexpr std::uint32_t macro_string_variable = 16;

// Flag: the string is first copied to a temporary whose maximum length is
// the code's low byte.
inline constexpr std::uint32_t via_temporary = 0x4000;
// Flag: the argument may be left empty; it is then -1.
inline constexpr std::uint32_t may_be_empty = 0x8000;

constexpr std::uint32_t temporary_of_length(std::uint32_t length) { return via_temporary | length; }
}  // namespace passing

// Result type codes of a row.
namespace result_type {
inline constexpr std::uint32_t none = type::none;
inline constexpr std::uint32_t boolean = type::boolean;
inline constexpr std::uint32_t integer = type::integer;
inline constexpr std::uint32_t character = type::character;
inline constexpr std::uint32_t string = type::string;
}  // namespace result_type

// Rows share their parameter lists; an empty list means the command has none.
using ParameterSpan = std::span<const Parameter>;

struct CommandRow {
  std::string_view name;
  bool internal = false;  // known only in internal mode
  std::uint32_t result_type = result_type::none;
  std::uint8_t result_length = 255;  // maximum length of a string result
  // 0 for the special call kinds and unsupported commands; 0xFFFF for Addr,
  // whose call emits no command.
  std::uint16_t code = 0;
  std::uint8_t call_kind = call_kind::ordinary;
  std::uint8_t omissible = 0;  // trailing parameters that may be left out
  ParameterSpan parameters;
  const char* hint = nullptr;  // set: the editor no longer supports the command

  int kind() const { return call_kind & call_kind::kind_mask; }
  bool takes_repeat_count() const { return (call_kind & call_kind::repeat_count) != 0; }
  bool has_parameters() const { return !parameters.empty(); }
  bool has_hint() const { return hint != nullptr; }
};

inline constexpr std::uint16_t no_command_emitted = 0xFFFF;

// Commands that format one output item at run time (Write, Message and the
// like): the compiler emits them, but no row names them, as no source can
// call them.
struct FormattingCommand {
  std::uint16_t code;
  std::string_view what;
};
namespace formatting_command {
inline constexpr FormattingCommand pad_string = {787, "pad the pushed string to the width"};
inline constexpr FormattingCommand number_to_string = {788, "the pushed number as text of the width"};
inline constexpr FormattingCommand set_number_base = {799, "set the number base"};
inline constexpr FormattingCommand set_fill_character = {800, "set the fill character"};
inline constexpr FormattingCommand all[] = {pad_string, number_to_string, set_number_base, set_fill_character};
}  // namespace formatting_command

inline constexpr std::size_t command_count = 788;

// Every row in table order: grouped by first letter, each group in the name
// order.
std::span<const CommandRow> command_rows();

// The search structure of the rows, built at compile time.
const FirstLetterIndex<CommandRow, command_count>& command_index();

// The row of that built-in command (any letter case), or nullptr. Names that
// begin with "_" are never commands; internal rows are found only in
// internal mode.
const CommandRow* find_command(std::string_view name, bool internal_mode);

// The row that a call with arguments uses: for a row of call kind 1 the row
// after it (AddLine -> AddLine+, isAutoLoaded -> isAutoLoaded2), otherwise
// the row itself.
const CommandRow& row_for_call_with_arguments(const CommandRow& row);

// The passing code that an external procedure parameter's modifier word
// asks for (any letter case), or -1 for an unknown word.
int passing_code_of_modifier(std::string_view word);

}  // namespace vocabulary
