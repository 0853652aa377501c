#pragma once
// What the tests of the hash module and of the tables built on it share.
#include "symbols/hash.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace omlc_test {

// The counts the table keeps must agree with its chains.
inline void expect_consistent(const symbols::hash::Table& table) {
  std::uint32_t entries = 0;
  std::uint32_t used = 0;
  for (std::uint32_t bucket = 0; bucket < table.bucket_count; ++bucket) {
    const symbols::hash::Entry* entry = table.buckets[bucket].get();
    used += entry != nullptr;
    for (; entry; entry = entry->next.get()) {
      ++entries;
      EXPECT_EQ(entry->hash & (table.bucket_count - 1), bucket);
    }
  }
  EXPECT_EQ(table.buckets.size(), table.bucket_count);
  EXPECT_EQ(entries, table.entry_count);
  EXPECT_EQ(used, table.used_buckets);
}

}  // namespace omlc_test
