#pragma once
// The editor's variables: the settings and state values that a macro reads
// and changes through Set, Query and Toggle and that an interface's Config
// section sets. One fixed row per variable with its name, visibility, access
// flags, type, where its value lives and, for variables the editor no longer
// uses, a hint text.
#include "vocabulary/first_letter_index.h"
#include "vocabulary/types.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace vocabulary {

// Bits of a row's access flags.
namespace variable_access {
inline constexpr std::uint16_t not_settable = 0x01;   // Set refuses it
inline constexpr std::uint16_t not_queryable = 0x02;  // Query refuses it
inline constexpr std::uint16_t not_in_config = 0x04;  // a Config section refuses it
// Changed through the command whose code is the place; when read_by_command
// is set as well, the code after it reads the value.
inline constexpr std::uint16_t changed_by_command = 0x08;
// Read through the command whose code is the place.
inline constexpr std::uint16_t read_by_command = 0x10;
inline constexpr std::uint16_t through_command = changed_by_command | read_by_command;
}  // namespace variable_access

// Type codes of a row.
namespace variable_type {
inline constexpr std::uint32_t boolean = type::boolean;
inline constexpr std::uint32_t integer = type::integer;
inline constexpr std::uint32_t character = type::character;  // used by no row
inline constexpr std::uint32_t string = type::string;
}  // namespace variable_type

// The place of an obsolete variable: neither a setting nor a command. No
// setting lies at position 0 of the configuration area (its mark is there)
// and no command has code 0.
inline constexpr std::uint32_t no_place = 0;

struct EditorVariable {
  std::string_view name;
  bool internal = false;  // known only in internal mode
  std::uint16_t access = 0;
  std::uint32_t type = variable_type::integer;
  // For a variable reached through a command (access bits 0x08, 0x10) that
  // command's code; otherwise the position of its setting in the
  // configuration area, or no_place.
  std::uint32_t place = no_place;
  // Set: the editor no longer uses the variable; a reference to it is
  // warned about with this text, which may be empty.
  const char* hint = nullptr;

  bool has_hint() const { return hint != nullptr; }
  bool has_place() const { return place != no_place; }
  bool is_reached_through_command() const { return (access & variable_access::through_command) != 0; }

  // A variable read through a command only cannot be set; one changed
  // through a command only cannot be read.
  bool can_be_set() const {
    return (access & variable_access::not_settable) == 0 &&
           (access & variable_access::through_command) != variable_access::read_by_command;
  }
  bool can_be_queried() const {
    return (access & variable_access::not_queryable) == 0 &&
           (access & variable_access::through_command) != variable_access::changed_by_command;
  }
  bool allowed_in_config() const {
    return (access & (variable_access::not_in_config | variable_access::through_command)) == 0;
  }

  // The commands of a variable reached through commands: the place changes
  // the value; reading uses the place, or the code after it when the place
  // also changes it.
  std::uint32_t change_command() const { return place; }
  std::uint32_t read_command() const {
    return (access & variable_access::changed_by_command) != 0 ? place + 1 : place;
  }
};

inline constexpr std::size_t editor_variable_count = 276;

// Every row in table order: grouped by first letter, each group in the name
// order.
std::span<const EditorVariable> editor_variable_rows();

// The search structure of the rows, built at compile time.
const FirstLetterIndex<EditorVariable, editor_variable_count>& editor_variable_index();

// The row of that editor variable (any letter case), or nullptr. Names that
// begin with "_" are never editor variables; internal rows are found only in
// internal mode. Editor variable names are not reserved: the caller decides
// whether a user symbol of the same name comes first.
const EditorVariable* find_editor_variable(std::string_view name, bool internal_mode);

}  // namespace vocabulary
