#pragma once
// One record per declared identifier: what it is, its type, where its code
// or storage lives, and where it was declared.
#include "vocabulary/types.h"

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

// The type codes and the parameter lists are the vocabulary's.
namespace type = vocabulary::type;
using vocabulary::Parameter;
using vocabulary::ParameterList;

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
