#include "vocabulary/name_order.h"

namespace vocabulary {

char fold_to_upper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }

char fold_to_lower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

int compare_names(std::string_view a, std::string_view b) {
  std::size_t common = a.size() < b.size() ? a.size() : b.size();
  for (std::size_t i = 0; i < common; ++i) {
    auto left = static_cast<unsigned char>(fold_to_upper(a[i]));
    auto right = static_cast<unsigned char>(fold_to_upper(b[i]));
    if (left != right) return left < right ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

bool same_name(std::string_view a, std::string_view b) { return a.size() == b.size() && compare_names(a, b) == 0; }

}  // namespace vocabulary
