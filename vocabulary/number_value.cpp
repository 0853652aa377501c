/*
 * Turns number text into 32-bit values: the base comes from a 0x prefix or a b or h suffix, and
 * digits fold in until one is not below the base.
 */
#include "vocabulary/number_value.h"

namespace vocabulary {

int digit_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'z') return c - 'a' + 10;
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  return 99;
}

NumberValue number_value(std::string_view text) {
  std::uint32_t base = 10;
  // The prefix wins over the suffixes: "0x1b" is 27, while "11b" is 3 and "1Fh" is 31.
  if (text.size() > 1 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    text.remove_prefix(2);
  } else if (!text.empty() && (text.back() == 'b' || text.back() == 'B')) {
    base = 2;
    text.remove_suffix(1);
  } else if (!text.empty() && (text.back() == 'h' || text.back() == 'H')) {
    base = 16;
    text.remove_suffix(1);
  }
  std::uint32_t value = 0;
  std::size_t used = 0;
  for (; used < text.size(); ++used) {
    int digit = digit_value(text[used]);
    // 99 fails every base, so "12b" stops at 2, giving 1 with complete false.
    if (digit >= static_cast<int>(base)) break;
    value = value * base + static_cast<std::uint32_t>(digit);
  }
  return NumberValue{static_cast<std::int32_t>(value), used == text.size()};
}

NumberValue signed_number_value(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  NumberValue result = number_value(text);
  // Negating in unsigned arithmetic wraps instead of overflowing.
  if (negative) result.value = static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(result.value));
  return result;
}

}  // namespace vocabulary
