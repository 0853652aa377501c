#pragma once
// The search structure of a built-in name table: for each letter "a" to "z"
// the first row whose name begins with it in either case, plus the end of
// the last range (27 entries).
// A lookup is a binary search within the range of the name's first letter,
// so the table must be grouped by first letter in alphabetical order and
// sorted by the name order within each group.
#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vocabulary {

inline constexpr int letter_count = 26;

class FirstLetterIndex {
 public:
  explicit FirstLetterIndex(const std::vector<std::string_view>& names);

  // The row with that name in any letter case, or nothing.
  std::optional<std::size_t> find(std::string_view name) const;

  // First row of the letter's range; letter_count gives the end of the last.
  std::size_t range_start(int letter) const { return starts_[letter]; }
  std::string lower_case_name(std::size_t row) const;

 private:
  std::vector<std::string_view> names_;
  std::array<std::size_t, letter_count + 1> starts_{};
};

// The index of a table whose rows carry a name, in row order.
template <typename Row>
FirstLetterIndex index_of_rows(std::span<const Row> rows) {
  std::vector<std::string_view> names;
  names.reserve(rows.size());
  for (const Row& row : rows) names.push_back(row.name);
  return FirstLetterIndex(names);
}

// The row of the table with that name (any letter case), or nullptr. Names
// that begin with "_" are never found; rows marked internal only in
// internal mode.
template <typename Row>
const Row* find_visible_row(const FirstLetterIndex& index, std::span<const Row> rows, std::string_view name,
                            bool internal_mode) {
  if (name.empty() || name.front() == '_') return nullptr;
  std::optional<std::size_t> found = index.find(name);
  if (!found) return nullptr;
  const Row& row = rows[*found];
  if (row.internal && !internal_mode) return nullptr;
  return &row;
}

}  // namespace vocabulary
