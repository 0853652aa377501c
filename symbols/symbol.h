#pragma once
// One record per declared identifier: what it is, its type, where its code
// or storage lives, and where it was declared.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace symbols {

enum class Kind : int {
  none = 0,
  label = 1,
  procedure = 2,
  key_definition = 5,
  command_map = 6,
  menu = 7,
  help_definition = 8,
  data_definition = 9,
  variable = 10,  // also constants, parameters and register sets
};

// Type codes. The low byte is the value class: 0x10 integer class, 0x20
// string class, so two types are assignment-compatible when their values
// masked with class_mask agree.
namespace type {
inline constexpr std::uint32_t none = 0;
inline constexpr std::uint32_t boolean = 0x11;
inline constexpr std::uint32_t integer = 0x12;
inline constexpr std::uint32_t character = 0x24;
inline constexpr std::uint32_t string = 0x28;
inline constexpr std::uint32_t register_set = 0x100;
inline constexpr std::uint32_t string_by_value = 0x428;
inline constexpr std::uint32_t integer_reference = 0xC12;
inline constexpr std::uint32_t string_reference = 0xC28;
inline constexpr std::uint32_t integer_array = 0xE12;
inline constexpr std::uint32_t key_definition_parameter = 0x3400;
inline constexpr std::uint32_t command_map_parameter = 0x4400;
inline constexpr std::uint32_t data_definition_parameter = 0x6400;
inline constexpr std::uint32_t help_definition_parameter = 0x7400;

inline constexpr std::uint32_t integer_class = 0x10;
inline constexpr std::uint32_t string_class = 0x20;
inline constexpr std::uint32_t class_mask = 0x30;
inline constexpr std::uint32_t array_bit = 0x200;
inline constexpr std::uint32_t address_in_slot = 0x400;  // the slot holds the data's address
inline constexpr std::uint32_t caller_variable = 0x800;  // writes go back to the caller's variable
}  // namespace type

namespace flag {
inline constexpr std::uint32_t constant = 0x01;  // cannot be assigned; no end-of-scope check
inline constexpr std::uint32_t used = 0x02;
inline constexpr std::uint32_t given = 0x04;     // set with defined and assigned
inline constexpr std::uint32_t defined = 0x08;
inline constexpr std::uint32_t assigned = 0x10;
inline constexpr std::uint32_t protected_ = 0x20;
inline constexpr std::uint32_t public_ = 0x40;
inline constexpr std::uint32_t external = 0x80;
inline constexpr std::uint32_t not_pascal = 0x100;
inline constexpr std::uint32_t predefined = 0x1F;
inline constexpr std::uint32_t definition = given | defined | assigned;
}  // namespace flag

// A parameter list: (type code, passing code) pairs in parameter order, the
// form shared with the built-in commands.
struct Parameter {
  std::uint32_t type = 0;
  std::uint32_t passing = 0;
};
using ParameterList = std::vector<Parameter>;

class Scope;

struct Symbol {
  Kind kind = Kind::none;
  std::uint32_t type = type::none;
  bool global = false;
  std::uint32_t flags = 0;
  int debug_source = 0;
  int debug_index = 0;
  std::int32_t end_address = 0;
  // Code offset once defined; before that the pending label that references
  // waiting for it carry. Variables: the offset of their storage.
  std::int32_t address = -1;
  std::int32_t external_start = 0;
  std::int32_t size = 0;
  std::int32_t element_count = 0;
  std::int32_t value = 0;  // integer constants
  std::shared_ptr<const ParameterList> parameters;  // procedures
  std::unique_ptr<Scope> members;                   // register sets
  Symbol* parent = nullptr;                         // register-set members
  int file = 0;
  int line = 0;
  int column = 0;
  std::string name;  // as declared

  bool has(std::uint32_t bits) const { return (flags & bits) != 0; }
};

}  // namespace symbols
