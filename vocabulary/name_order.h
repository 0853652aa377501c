#pragma once
// The order of the language's vocabulary names: characters folded to upper
// case by plain ASCII rules and compared as unsigned bytes; a name that ends
// first sorts first. The built-in tables are sorted in this order and the
// symbol table keeps its names in it. Both are constexpr so that the tables'
// search structures can be built, and their order checked, at compile time.
#include "vocabulary/letter_case.h"

#include <string_view>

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

// A name is mostly written the same way each time, so the bytes are
// compared as they are before they are compared folded.
constexpr bool same_name(std::string_view a, std::string_view b) {
  return a.size() == b.size() && (a == b || compare_names(a, b) == 0);
}

}  // namespace vocabulary
