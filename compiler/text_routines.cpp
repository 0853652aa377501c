/*
 * Byte-level helpers that share no state: an unsigned comparison that also weighs length, searches
 * that return a 1-based position or 0, bounds-checked bit operations on byte arrays, and a number
 * reader that wraps around in 32 bits.
 */
#include "compiler/text_routines.h"

#include "vocabulary/number_value.h"

#include <algorithm>
#include <functional>

namespace compiler {
namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }

bool within_set(std::span<const std::uint8_t> set, int bit) {
  return bit >= 0 && static_cast<std::size_t>(bit) / 8 < set.size();
}

}  // namespace

int counted_compare(std::string_view a, std::string_view b) {
  const std::size_t shorter = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < shorter; ++i) {
    const auto x = static_cast<unsigned char>(a[i]);
    const auto y = static_cast<unsigned char>(b[i]);
    // Bytes are compared as unsigned, so bytes above 127 sort after ASCII; "ab" against "abc"
    // agrees on both bytes and gives -1 from the length test.
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

std::size_t find_byte(std::span<const std::uint8_t> buffer, std::size_t count, std::uint8_t byte) {
  // A count larger than the buffer is clamped to its size, so the search never reads past the
  // span.
  const auto searched = buffer.first(std::min(count, buffer.size()));
  const auto found = std::find(searched.begin(), searched.end(), byte);
  return found == searched.end() ? 0 : static_cast<std::size_t>(found - searched.begin()) + 1;
}

std::size_t find_pattern(std::span<const std::uint8_t> buffer, std::span<const std::uint8_t> pattern) {
  // An empty pattern, or one longer than the buffer, gives 0 rather than position 1.
  if (pattern.empty() || pattern.size() > buffer.size()) return 0;
  const auto found = std::search(buffer.begin(), buffer.end(),
                                 std::boyer_moore_horspool_searcher(pattern.begin(), pattern.end()));
  return found == buffer.end() ? 0 : static_cast<std::size_t>(found - buffer.begin()) + 1;
}

void set_bit(std::span<std::uint8_t> set, int bit) {
  // Bit 10 is byte 1 with mask 1 << 2; negative bits and bytes past the end are ignored by
  // within_set.
  if (within_set(set, bit)) set[static_cast<std::size_t>(bit / 8)] |= static_cast<std::uint8_t>(1u << (bit % 8));
}

void clear_bit(std::span<std::uint8_t> set, int bit) {
  if (within_set(set, bit)) set[static_cast<std::size_t>(bit / 8)] &= static_cast<std::uint8_t>(~(1u << (bit % 8)));
}

bool bit_is_set(std::span<const std::uint8_t> set, int bit) {
  return within_set(set, bit) && (set[static_cast<std::size_t>(bit / 8)] & (1u << (bit % 8))) != 0;
}

NumberRead read_number(std::string_view text, int base, std::size_t limit) {
  // The limit cuts the text first, so blanks and sign count against it too.
  text = text.substr(0, std::min(limit, text.size()));
  std::size_t position = 0;
  while (position < text.size() && is_blank(text[position])) ++position;
  bool negative = false;
  if (position < text.size() && (text[position] == '-' || text[position] == '+')) {
    negative = text[position] == '-';
    ++position;
  }
  std::uint32_t value = 0;
  for (; position < text.size(); ++position) {
    const int digit = vocabulary::digit_value(text[position]);
    // Reading stops at the first character whose digit value is not below the base.
    if (digit >= base) break;
    value = value * static_cast<std::uint32_t>(base) + static_cast<std::uint32_t>(digit);
  }
  // The negation wraps in unsigned arithmetic, so "-5" becomes 2^32 - 5 and the cast reads it back
  // as -5; a lone "-" gives value 0 with one character read.
  if (negative) value = 0u - value;
  return {static_cast<std::int32_t>(value), position};
}

}  // namespace compiler
