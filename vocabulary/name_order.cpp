#include "vocabulary/name_order.h"

#include "vocabulary/letter_case.h"

namespace vocabulary {

int compare_names(std::string_view a, std::string_view b) {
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
bool same_name(std::string_view a, std::string_view b) {
  return a.size() == b.size() && (a == b || compare_names(a, b) == 0);
}

}  // namespace vocabulary
