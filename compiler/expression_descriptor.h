#pragma once
// What the expression compiler knows about an operand or a partial
// expression while it compiles it: its type, whether its value is known at
// compile time (its code can then be thrown away and replaced by one
// literal), and where its code begins.
#include "symbols/symbol.h"

#include <cstdint>
#include <string>

namespace compiler {

// The value of an and/or chain or of a comparison with 0 may be any
// non-zero number; BOOL turns it into 1 before it is used as a number.
inline constexpr std::uint32_t pending_boolean = 0x80;

struct ExpressionDescriptor {
  std::int32_t start = 0;  // write position where the operand's code begins
  // Full type code; for a variable its declared type code; 0 after an error.
  std::uint32_t type = symbols::type::none;
  std::uint32_t pending = 0;  // pending_boolean or 0
  bool constant = false;
  // Strings: the text length of a constant, otherwise the capacity;
  // characters 1, integers 4.
  std::int32_t length = 0;
  std::int32_t value = 0;  // integers; the code of a character
  std::string text;        // the text of a constant string
  // The value is a 255-character temporary string that this expression
  // made (str, keyname, a concatenation step), so a concatenation may
  // append to it in place.
  bool temporary = false;
};

// A descriptor as an operand begins, a constant until its code says
// otherwise; field by field, as the text keeps its storage for the next
// operand read into the same descriptor.
inline void start_operand(ExpressionDescriptor& d, std::int32_t start) {
  d.start = start;
  d.type = symbols::type::none;
  d.pending = 0;
  d.constant = true;
  d.length = 0;
  d.value = 0;
  d.text.clear();
  d.temporary = false;
}

// Type tests look at the low six bits only: the value class and the kind.
inline constexpr std::uint32_t kind_mask = 0x3F;

constexpr std::uint32_t kind_of(std::uint32_t type) { return type & kind_mask; }
constexpr bool is_numeric_type(std::uint32_t type) { return (kind_of(type) & symbols::type::integer_class) != 0; }
constexpr bool is_string_like_type(std::uint32_t type) { return (kind_of(type) & symbols::type::string_class) != 0; }

inline bool is_numeric(const ExpressionDescriptor& d) { return is_numeric_type(d.type); }
inline bool is_string_like(const ExpressionDescriptor& d) { return is_string_like_type(d.type); }
inline bool is_character(const ExpressionDescriptor& d) { return kind_of(d.type) == symbols::type::character; }
inline bool is_string(const ExpressionDescriptor& d) { return kind_of(d.type) == symbols::type::string; }
inline bool is_integer(const ExpressionDescriptor& d) { return kind_of(d.type) == symbols::type::integer; }

// A constant character takes part in string operations as a text of one
// character.
inline std::string constant_text(const ExpressionDescriptor& d) {
  if (is_character(d)) return std::string(1, static_cast<char>(d.value));
  return d.text;
}

// Drops the text of a constant string that has been consumed.
inline void release(ExpressionDescriptor& d) {
  std::string().swap(d.text);
}

}  // namespace compiler
