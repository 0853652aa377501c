#pragma once
// The numbers of a table's rows sorted by the name order, built at compile
// time, for a binary search in any letter case: the search structure of a
// table that is kept in an order of its own (by value, by key number).
#include "vocabulary/name_order.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace vocabulary {

template <typename Row, std::size_t row_count>
class NameSortedIndex {
 public:
  constexpr explicit NameSortedIndex(const Row (&rows)[row_count]) : rows_(rows) {
    for (std::size_t i = 0; i < row_count; ++i) numbers_[i] = static_cast<std::uint16_t>(i);
    std::sort(numbers_.begin(), numbers_.end(),
              [&rows](std::uint16_t a, std::uint16_t b) { return compare_names(rows[a].name, rows[b].name) < 0; });
  }

  // The row with that name in any letter case, or nullptr.
  constexpr const Row* find(std::string_view name) const {
    auto before = [this](std::uint16_t number, std::string_view key) {
      return compare_names(rows_[number].name, key) < 0;
    };
    auto found = std::lower_bound(numbers_.begin(), numbers_.end(), name, before);
    if (found == numbers_.end() || compare_names(rows_[*found].name, name) != 0) return nullptr;
    return &rows_[*found];
  }

  // No name occurs twice, in any letter case: the row found is then the one
  // a search in table order would find.
  constexpr bool names_distinct() const {
    for (std::size_t i = 1; i < row_count; ++i)
      if (compare_names(rows_[numbers_[i - 1]].name, rows_[numbers_[i]].name) == 0) return false;
    return true;
  }

 private:
  std::span<const Row, row_count> rows_;
  std::array<std::uint16_t, row_count> numbers_{};
};

}  // namespace vocabulary
