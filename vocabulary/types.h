#pragma once
// Type codes and parameter lists: the forms of values that the built-in
// commands and variables take and give, and that declared symbols carry.
#include <cstdint>
#include <vector>

namespace vocabulary {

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

// A parameter list: (type code, passing code) pairs in parameter order, the
// form shared with the built-in commands.
struct Parameter {
  std::uint32_t type = 0;
  std::uint32_t passing = 0;
};
using ParameterList = std::vector<Parameter>;

}  // namespace vocabulary
