#pragma once
// The search structure of a built-in name table: for each letter "a" to "z"
// the first row whose name begins with it in either case, plus the end of
// the last range (27 entries), and each row's first eight bytes folded to
// upper case as one number. It is built at compile time beside the rows it
// indexes, so a run neither builds it nor allocates for it.
// A lookup is a binary search within the range of the name's first letter,
// so the table must be grouped by first letter in alphabetical order and
// sorted by the name order within each group; in_name_order() checks that
// for a static_assert beside the rows. The search compares the numbers and
// compares whole names only where they are equal.
#include "vocabulary/letter_case.h"
#include "vocabulary/name_order.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vocabulary {

inline constexpr int letter_count = 26;

// The name of a row: the row itself in a table of names, otherwise its
// name field.
constexpr std::string_view name_of(std::string_view name) { return name; }
template <typename Row>
constexpr std::string_view name_of(const Row& row) {
  return row.name;
}

// The first eight bytes of the name folded to upper case, the first byte
// highest, zero bytes where the name has ended. Where two of these differ
// they order the names as compare_names does: they differ first at a byte
// that both names have, or at one that only the longer has, which is then
// not zero.
constexpr std::uint64_t folded_prefix(std::string_view name) {
  std::uint64_t prefix = 0;
  for (std::size_t i = 0; i < 8; ++i)
    prefix = (prefix << 8) | (i < name.size() ? static_cast<unsigned char>(to_upper(name[i])) : 0u);
  return prefix;
}

template <typename Row, std::size_t row_count>
class FirstLetterIndex {
 public:
  constexpr explicit FirstLetterIndex(const Row (&rows)[row_count]) : rows_(rows) {
    // A letter without rows gets an empty range where its rows would stand.
    std::size_t row = 0;
    for (int letter = 0; letter < letter_count; ++letter) {
      while (row < row_count && lower_first(name_of(rows_[row])) < 'a' + letter) ++row;
      starts_[static_cast<std::size_t>(letter)] = row;
    }
    starts_[letter_count] = row_count;
    for (std::size_t i = 0; i < row_count; ++i) prefixes_[i] = folded_prefix(name_of(rows_[i]));
  }

  constexpr std::span<const Row, row_count> rows() const { return rows_; }

  // The row with that name in any letter case, or nothing.
  constexpr std::optional<std::size_t> find(std::string_view name) const {
    if (name.empty()) return std::nullopt;
    int letter = letter_number(name[0]);
    if (letter < 0) return std::nullopt;
    const std::uint64_t prefix = folded_prefix(name);
    // Signed bounds: an empty range ends with high below low.
    long low = static_cast<long>(range_start(letter));
    long high = static_cast<long>(range_start(letter + 1)) - 1;
    while (low <= high) {
      long mid = (low + high) / 2;
      const std::uint64_t row_prefix = prefixes_[static_cast<std::size_t>(mid)];
      // Two names of the same length, at most eight bytes, with the same
      // prefix are the same name.
      const std::string_view row_name = name_of(rows_[static_cast<std::size_t>(mid)]);
      int order = row_prefix != prefix                               ? (row_prefix < prefix ? -1 : 1)
                  : row_name.size() == name.size() && name.size() <= 8 ? 0
                                                                     : compare_names(row_name, name);
      if (order == 0) return static_cast<std::size_t>(mid);
      if (order > 0)
        high = mid - 1;
      else
        low = mid + 1;
    }
    return std::nullopt;
  }

  // First row of the letter's range; letter_count gives the end of the last.
  constexpr std::size_t range_start(int letter) const { return starts_[static_cast<std::size_t>(letter)]; }
  std::string lower_case_name(std::size_t row) const { return lower_case(name_of(rows_[row])); }

  // Every name begins with a letter, the letters come in alphabetical order,
  // and within a letter each name sorts after the one before it (so no name
  // occurs twice).
  constexpr bool in_name_order() const {
    if (range_start(0) != 0) return false;
    for (int letter = 0; letter < letter_count; ++letter)
      for (std::size_t row = range_start(letter) + 1; row < range_start(letter + 1); ++row)
        if (compare_names(name_of(rows_[row - 1]), name_of(rows_[row])) >= 0) return false;
    for (const Row& row : rows_)
      if (name_of(row).empty() || letter_number(name_of(row)[0]) < 0) return false;
    return true;
  }

 private:
  // 0..25 for a letter of either case, -1 for anything else.
  static constexpr int letter_number(char c) {
    char lower = to_lower(c);
    return (lower >= 'a' && lower <= 'z') ? lower - 'a' : -1;
  }

  static constexpr unsigned char lower_first(std::string_view name) {
    return name.empty() ? 0 : static_cast<unsigned char>(to_lower(name[0]));
  }

  std::span<const Row, row_count> rows_;
  std::array<std::size_t, letter_count + 1> starts_{};
  std::array<std::uint64_t, row_count> prefixes_{};
};

// The row of the indexed table with that name (any letter case), or
// nullptr. Names that begin with "_" are never found; rows marked internal
// only in internal mode.
template <typename Row, std::size_t row_count>
const Row* find_visible_row(const FirstLetterIndex<Row, row_count>& index, std::string_view name, bool internal_mode) {
  if (name.empty() || name.front() == '_') return nullptr;
  std::optional<std::size_t> found = index.find(name);
  if (!found) return nullptr;
  const Row& row = index.rows()[*found];
  if (row.internal && !internal_mode) return nullptr;
  return &row;
}

}  // namespace vocabulary
