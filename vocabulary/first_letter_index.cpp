#include "vocabulary/first_letter_index.h"

#include "vocabulary/letter_case.h"
#include "vocabulary/name_order.h"

namespace vocabulary {
namespace {

// 0..25 for a letter of either case, -1 for anything else.
int letter_number(char c) {
  char lower = to_lower(c);
  return (lower >= 'a' && lower <= 'z') ? lower - 'a' : -1;
}

// The first character of a row's name in lower case, the only character of
// it the search looks at before comparing whole names.
unsigned char lower_first(std::string_view name) {
  return name.empty() ? 0 : static_cast<unsigned char>(to_lower(name[0]));
}

}  // namespace

FirstLetterIndex::FirstLetterIndex(const std::vector<std::string_view>& names) : names_(names) {
  // A letter without rows gets an empty range where its rows would stand.
  std::size_t row = 0;
  for (int letter = 0; letter < letter_count; ++letter) {
    while (row < names_.size() && lower_first(names_[row]) < 'a' + letter) ++row;
    starts_[letter] = row;
  }
  starts_[letter_count] = names_.size();
}

std::string FirstLetterIndex::lower_case_name(std::size_t row) const { return lower_case(names_[row]); }

std::optional<std::size_t> FirstLetterIndex::find(std::string_view name) const {
  if (name.empty()) return std::nullopt;
  int letter = letter_number(name[0]);
  if (letter < 0) return std::nullopt;
  // Signed bounds: an empty range ends with high below low.
  long low = static_cast<long>(starts_[letter]);
  long high = static_cast<long>(starts_[letter + 1]) - 1;
  const unsigned char first = static_cast<unsigned char>(name[0]) | 0x20;
  while (low <= high) {
    long mid = (low + high) / 2;
    const unsigned char row_first = lower_first(names_[mid]) | 0x20;
    int order = row_first == first ? compare_names(names_[mid], name) : (row_first < first ? -1 : 1);
    if (order == 0) return static_cast<std::size_t>(mid);
    if (order > 0)
      high = mid - 1;
    else
      low = mid + 1;
  }
  return std::nullopt;
}

}  // namespace vocabulary
