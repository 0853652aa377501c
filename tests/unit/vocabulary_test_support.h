#pragma once
// Helpers for the tests of the built-in name tables.
#include "vocabulary/letter_case.h"
#include "vocabulary/name_order.h"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <string_view>

namespace omlc_test {

// The row spelt exactly so; a missing row fails the test.
template <typename Row>
const Row& row_named(std::span<const Row> rows, std::string_view name) {
  for (const Row& row : rows)
    if (row.name == name) return row;
  ADD_FAILURE() << "no row " << name;
  return rows.front();
}

inline std::string lower(std::string_view text) {
  std::string out;
  for (char c : text) out += vocabulary::to_lower(c);
  return out;
}

inline std::string upper(std::string_view text) {
  std::string out;
  for (char c : text) out += vocabulary::to_upper(c);
  return out;
}

}  // namespace omlc_test
