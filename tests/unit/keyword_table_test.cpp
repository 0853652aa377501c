/*
 * Checks the keyword table: rows sorted by length then name with 66 distinct codes, lookup that
 * ignores case and can take a hash from the caller, and "defined" found only while added. It also
 * checks that codes map back to their names.
 */
#include "source/keyword_table.h"
#include "symbols/hash.h"
#include "vocabulary/letter_case.h"

#include "hash_test_support.h"
#include "source_test_support.h"

#include <set>
#include <string>
#include <utility>

using namespace symbols;
using namespace source;
using hash::Item;
using omlc_test::expect_consistent;

namespace {

class KeywordTable : public omlc_test::CapturedRunTest<omlc_test::SourceRecords> {};

}  // namespace

TEST_F(KeywordTable, RowsAreOrderedByLengthThenName) {
  const auto& rows = keyword_rows();
  EXPECT_EQ(rows.size(), 66u);
  for (std::size_t i = 1; i < rows.size(); ++i) {
    // Comparing the pair puts length first, so "by" comes before every longer word. Strict
    // EXPECT_LT on neighbouring rows also rules out duplicate names.
    auto key = [](const KeywordRow& row) { return std::make_pair(row.name.size(), row.name); };
    EXPECT_LT(key(rows[i - 1]), key(rows[i])) << rows[i].name;
  }
  // The operator words keep their own codes; the other keywords take 28 to
  // 86 in row order.
  std::set<int> codes;
  for (const KeywordRow& row : rows) codes.insert(row.code);
  EXPECT_EQ(codes.size(), 66u);
  // The 7 operator codes plus the 59 codes from 28 to 86 make the 66 counted above, so no code is
  // shared or skipped.
  std::set<int> expected = {5, 6, 11, 12, 22, 23, 24};
  for (int code = 28; code <= 86; ++code) expected.insert(code);
  EXPECT_EQ(codes, expected);
  EXPECT_EQ(rows.front().name, "by");
  EXPECT_EQ(rows.front().code, 28);
  EXPECT_EQ(rows.back().name, "protected");
  EXPECT_EQ(rows.back().code, 86);
}

TEST_F(KeywordTable, LookupIgnoresCase) {
  const KeywordTableState keywords;
  struct Case {
    const char* word;
    int code;
  };
  for (Case row : {Case{"endif", 53}, {"ENDIF", 53}, {"EndIf", 53}, {"not", 5}, {"Shr", 11}, {"shl", 12},
                   {"OR", 24}, {"endwhile", 82}, {"tabset", 71}, {"ENDCONFIG", 84}, {"var", 41}}) {
    EXPECT_EQ(keyword_code(keywords, row.word), row.code) << row.word;
  }
  for (const char* word : {"procs", "pro", "", "defined", "end_if", "MaxInt"})
    EXPECT_FALSE(keyword_code(keywords, word)) << word;
  // Every row in upper case, and with its hash given as the lexer gives it.
  for (const KeywordRow& row : keyword_rows()) {
    std::string upper = vocabulary::upper_case(row.name);
    EXPECT_EQ(keyword_code(keywords, upper), row.code) << upper;
    // Passing the row's own spelling with the hash of its upper-case form must still find the row,
    // as a lexer-supplied hash would.
    EXPECT_EQ(keyword_code(keywords, row.name, hash::text_hash_ignoring_case(upper)), row.code) << row.name;
  }
}

TEST_F(KeywordTable, DefinedIsAKeywordOnlyWhileAdded) {
  KeywordTableState keywords;
  add_defined_keyword(keywords);
  EXPECT_EQ(keyword_code(keywords, "Defined"), 87);
  // entry_count is 1 after adding and 0 after removing, so the fixed rows are found without being
  // entries of this table.
  EXPECT_EQ(keywords.table->entry_count, 1u);
  remove_defined_keyword(keywords);
  EXPECT_FALSE(keyword_code(keywords, "defined"));
  EXPECT_EQ(keywords.table->entry_count, 0u);
  for (const KeywordRow& row : keyword_rows()) EXPECT_EQ(keyword_code(keywords, row.name), row.code);
  expect_consistent(*keywords.table);
}

TEST_F(KeywordTable, NamesOfCodes) {
  EXPECT_EQ(keyword_name(82), "endwhile");
  EXPECT_EQ(keyword_name(87), "defined");
  EXPECT_EQ(keyword_name(6), "mod");
  // Codes 1 and 27 lie outside the operator codes and outside 28 to 87, so no name comes back.
  EXPECT_FALSE(keyword_name(1));
  EXPECT_FALSE(keyword_name(27));
}
