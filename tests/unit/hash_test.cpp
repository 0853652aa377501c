#include "symbols/hash.h"
#include "source/keyword_table.h"

#include "hash_test_support.h"

#include <gtest/gtest.h>

#include <string>

using namespace symbols;
using namespace source;
using hash::Item;
using omlc_test::expect_consistent;

// 5381 * 33 + 'b' (98) = 177671; 177671 * 33 + 'y' (121) = 5863264. Upper
// case adds 'B' (66) and 'Y' (89): 177639, then 5862176.
TEST(Hash, Djb2OfTexts) {
  EXPECT_EQ(hash::text_hash(""), 5381u);
  EXPECT_EQ(hash::text_hash("by"), 5863264u);
  EXPECT_EQ(hash::text_hash("BY"), 5862176u);
  EXPECT_EQ(hash::text_hash_ignoring_case("by"), 5862176u);
  EXPECT_EQ(hash::text_hash_ignoring_case("bY"), 5862176u);
  // Bytes count unsigned: 5381 * 33 + 0xFF = 177828.
  EXPECT_EQ(hash::text_hash("\xff"), 177828u);
}

// The integer 42 is hashed as the text "42": (5381 * 33 + '4') * 33 + '2'
// = 177625 * 33 + 50 = 5861675. Kinds must agree for a match.
TEST(Hash, IntegerKeysAreHashedAsDecimalText) {
  auto table = hash::create(0);
  hash::insert(Item::copied("forty-two"), Item::number(42), *table);
  const hash::Entry* entry = hash::find(Item::number(42), *table);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->hash, 5861675u);
  EXPECT_EQ(entry->value.text(), "forty-two");
  EXPECT_EQ(hash::find(Item::copied("42"), *table), nullptr);
  EXPECT_EQ(hash::find(Item::number(-42), *table), nullptr);
}

TEST(Hash, EqualKeyReplacesValueAndKeepsCount) {
  auto table = hash::create(hash::case_insensitive_keys);
  hash::insert(Item::number(1), Item::copied("Alpha"), *table);
  hash::insert(Item::number(2), Item::copied("ALPHA"), *table);
  EXPECT_EQ(table->entry_count, 1u);
  EXPECT_EQ(hash::find_integer("alpha", *table), 2);
  EXPECT_EQ(hash::find(Item::copied("aLpHa"), *table)->key.text(), "ALPHA");
  expect_consistent(*table);
}

TEST(Hash, CaseSensitiveTableKeepsSpellingsApart) {
  auto table = hash::create(0);
  hash::insert(Item::number(1), Item::copied("Alpha"), *table);
  hash::insert(Item::number(2), Item::copied("alpha"), *table);
  EXPECT_EQ(table->entry_count, 2u);
  EXPECT_EQ(hash::find_integer("Alpha", *table), 1);
  EXPECT_EQ(hash::find_integer("alpha", *table), 2);
  EXPECT_FALSE(hash::find_integer("ALPHA", *table));
}

TEST(Hash, DuplicatesOptionNeverReplaces) {
  auto table = hash::create(hash::duplicates_allowed);
  hash::insert(Item::number(1), Item::copied("k"), *table);
  hash::insert(Item::number(2), Item::copied("k"), *table);
  EXPECT_EQ(table->entry_count, 2u);
  // The newest entry heads its chain and is found first, and removed first.
  EXPECT_EQ(hash::find_integer("k", *table), 2);
  EXPECT_EQ(hash::remove(Item::copied("k"), *table), 1);
  EXPECT_EQ(hash::find_integer("k", *table), 1);
  expect_consistent(*table);
}

TEST(Hash, FindIntegerReadsTextValuesAsDecimal) {
  auto table = hash::create(0);
  hash::insert(Item::copied("-123"), Item::copied("minus"), *table);
  hash::insert(Item::referenced("77"), Item::copied("seventy-seven"), *table);
  hash::insert(Item::number(5), Item::referenced("five"), *table);
  EXPECT_EQ(hash::find_integer("minus", *table), -123);
  EXPECT_EQ(hash::find_integer("seventy-seven", *table), 77);
  // Only copied-text keys are looked up this way.
  EXPECT_FALSE(hash::find_integer("five", *table));
  EXPECT_TRUE(hash::find(Item::referenced("five"), *table));
  EXPECT_FALSE(hash::find_integer("absent", *table));
}

TEST(Hash, CopiedTextsDoNotDependOnTheCallersBuffer) {
  auto table = hash::create(0);
  std::string key = "name";
  std::string value = "value";
  hash::insert(Item::copied(value), Item::copied(key), *table);
  key.assign("xxxx");
  value.assign("yyyyy");
  const hash::Entry* entry = hash::find(Item::copied("name"), *table);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->value.text(), "value");
}

TEST(Hash, RemoveUnlinksFromTheMiddleOfAChain) {
  auto table = hash::create(0);
  // 40 keys in 32 buckets (too few to grow) must share chains, so some
  // removals unlink entries from the middle or end of a chain.
  for (int key = 0; key < 40; ++key) hash::insert(Item::number(key * 10), Item::number(key), *table);
  for (int key = 0; key < 40; key += 3) EXPECT_EQ(hash::remove(Item::number(key), *table), 1);
  EXPECT_EQ(hash::remove(Item::number(0), *table), 0);
  for (int key = 0; key < 40; ++key) {
    const hash::Entry* entry = hash::find(Item::number(key), *table);
    if (key % 3 == 0) {
      EXPECT_EQ(entry, nullptr) << key;
    } else {
      ASSERT_NE(entry, nullptr) << key;
      EXPECT_EQ(entry->value.integer(), key * 10);
    }
  }
  expect_consistent(*table);
}

// The check before each insertion counts operations once the table holds an
// entry (so before the 2nd insertion the count is 1); with 32 buckets it
// acts when the count exceeds 16: before the 18th and the 35th insertions it
// finds 17 and 34 entries, below 32 + 3 = 35; before the 52nd it finds 51
// and doubles to 64 buckets. With 64 buckets the interval stays 16, so the
// remaining 15 insertions leave the count at 14.
TEST(Hash, KeywordRowsGrowTheTableOnceBeforeThe52ndInsertion) {
  auto table = hash::create(hash::case_insensitive_keys);
  const auto& rows = keyword_rows();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    hash::insert(Item::number(rows[i].code), Item::referenced(rows[i].name), *table);
    std::size_t inserted = i + 1;
    EXPECT_EQ(table->bucket_count, inserted < 52 ? 32u : 64u) << inserted;
    if (inserted == 17) {
      EXPECT_EQ(table->operations_since_check, 16u);
    }
    if (inserted == 18 || inserted == 35 || inserted == 52) {
      EXPECT_EQ(table->operations_since_check, 0u);
    }
  }
  EXPECT_EQ(table->entry_count, 66u);
  EXPECT_EQ(table->operations_since_check, 14u);
  expect_consistent(*table);
}

// A table of the keyword rows holds 66 entries in 64 buckets with its count
// at 14 (as above). Each removal counts one: the 3rd removal reaches 17 and
// finds 63 entries, above 64 - 6 = 58; the 20th reaches 17 again and finds
// 46, so the table halves to 32 buckets.
TEST(Hash, RemovalsShrinkATableOfTheKeywordRowsAtThe20th) {
  auto built = hash::create(hash::case_insensitive_keys);
  hash::Table& table = *built;
  const auto& rows = keyword_rows();
  for (const KeywordRow& row : rows) hash::insert(Item::number(row.code), Item::referenced(row.name), table);
  for (std::size_t i = 0; i < 20; ++i) {
    EXPECT_EQ(hash::remove(Item::referenced(rows[i].name), table), 1);
    EXPECT_EQ(table.bucket_count, i + 1 < 20 ? 64u : 32u) << i + 1;
  }
  EXPECT_EQ(table.entry_count, 46u);
  for (std::size_t i = 20; i < rows.size(); ++i) {
    const hash::Entry* entry = hash::find(Item::referenced(rows[i].name), table);
    ASSERT_NE(entry, nullptr) << rows[i].name;
    EXPECT_EQ(entry->value.integer(), rows[i].code);
  }
  expect_consistent(table);
}
