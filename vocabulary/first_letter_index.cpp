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

std::array<char, name_slot_size> lower_case_slot(std::string_view name) {
  std::array<char, name_slot_size> slot{};
  for (std::size_t i = 0; i < name.size() && i + 1 < name_slot_size; ++i) slot[i] = to_lower(name[i]);
  return slot;
}

}  // namespace

FirstLetterIndex::FirstLetterIndex(const std::vector<std::string_view>& names) : names_(names) {
  lower_names_.reserve(names.size());
  for (std::string_view name : names) lower_names_.push_back(lower_case_slot(name));
  // A letter without rows gets an empty range where its rows would stand.
  std::size_t row = 0;
  for (int letter = 0; letter < letter_count; ++letter) {
    while (row < lower_names_.size() && static_cast<unsigned char>(lower_names_[row][0]) < 'a' + letter) ++row;
    starts_[letter] = row;
  }
  starts_[letter_count] = lower_names_.size();
}

std::string_view FirstLetterIndex::lower_case_name(std::size_t row) const { return lower_names_[row].data(); }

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
    const unsigned char row_first = static_cast<unsigned char>(lower_names_[mid][0]) | 0x20;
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
