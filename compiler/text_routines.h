#pragma once
// Small text and bit routines shared across the compiler.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace compiler {

// Byte-wise unsigned comparison over the shorter length; if the texts agree
// there, the shorter one is the smaller. Negative, zero or positive.
int counted_compare(std::string_view a, std::string_view b);

// 1-based position of the first occurrence in the first count bytes, or 0.
std::size_t find_byte(std::span<const std::uint8_t> buffer, std::size_t count, std::uint8_t byte);
// 1-based position of the first occurrence of the pattern, or 0.
std::size_t find_pattern(std::span<const std::uint8_t> buffer, std::span<const std::uint8_t> pattern);

// Bit n of a bit set is bit (n mod 8), counting from the least
// significant, of byte n div 8. Bits outside the set are left alone.
void set_bit(std::span<std::uint8_t> set, int bit);
void clear_bit(std::span<std::uint8_t> set, int bit);
bool bit_is_set(std::span<const std::uint8_t> set, int bit);

struct NumberRead {
  std::int32_t value = 0;
  std::size_t characters = 0;  // read from the text: blanks, sign and digits
};

// A number at the start of the text in the base, with leading blanks and a
// sign allowed, looking at no more than limit characters. Values wrap
// around in 32 bits.
NumberRead read_number(std::string_view text, int base, std::size_t limit);

}  // namespace compiler
