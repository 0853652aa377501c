#pragma once
// The value rules of number literals: decimal, "0x" prefix, "b" (binary) or
// "h" (hexadecimal) suffix, digits up to base 36, 32-bit wrap-around.
#include <cstdint>
#include <string_view>

namespace vocabulary {

struct NumberValue {
  std::int32_t value = 0;
  bool complete = true;  // every character was part of the number
};

// The value of a digit: "0".."9" and the letters (either case) for 10..35;
// 99 for any other character.
int digit_value(char c);

// The text of a number token (no sign).
NumberValue number_value(std::string_view text);

// A command-line value: leading blanks and one sign allowed before the number.
NumberValue signed_number_value(std::string_view text);

}  // namespace vocabulary
