#pragma once
// The order of the language's vocabulary names: characters folded to upper
// case by plain ASCII rules and compared as unsigned bytes; a name that ends
// first sorts first. The built-in tables are sorted in this order and the
// symbol table keeps its names in it. Both are constexpr so that the tables'
// search structures can be built, and their order checked, at compile time.
#include "vocabulary/letter_case.h"

#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>

namespace vocabulary {

// Negative when a sorts before b, zero when they are the same name, positive
// when a sorts after b.
constexpr int compare_names(std::string_view a, std::string_view b) {
  std::size_t common = a.size() < b.size() ? a.size() : b.size();
  for (std::size_t i = 0; i < common; ++i) {
    auto left = static_cast<unsigned char>(to_upper(a[i]));
    auto right = static_cast<unsigned char>(to_upper(b[i]));
    if (left != right) return left < right ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

// Whether two texts of the same length have the same bytes; for the short
// texts of names, a few loads of eight, four or one bytes instead of a call.
inline bool same_bytes(const char* a, const char* b, std::size_t size) {
  auto load8 = [](const char* at) {
    std::uint64_t value;
    std::memcpy(&value, at, sizeof value);
    return value;
  };
  auto load4 = [](const char* at) {
    std::uint32_t value;
    std::memcpy(&value, at, sizeof value);
    return value;
  };
  if (size >= 8) {
    // Blocks of eight, the last one overlapping the one before it.
    for (std::size_t i = 0; i + 8 < size; i += 8)
      if (load8(a + i) != load8(b + i)) return false;
    return load8(a + size - 8) == load8(b + size - 8);
  }
  if (size >= 4) return load4(a) == load4(b) && load4(a + size - 4) == load4(b + size - 4);
  for (std::size_t i = 0; i < size; ++i)
    if (a[i] != b[i]) return false;
  return true;
}

// A name is mostly written the same way each time, so the bytes are
// compared as they are before they are compared folded.
constexpr bool same_name(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  if (std::is_constant_evaluated()) return compare_names(a, b) == 0;
  return same_bytes(a.data(), b.data(), a.size()) || compare_names(a, b) == 0;
}

}  // namespace vocabulary
