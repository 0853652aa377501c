/*
 * Checks the named-constant table and how a source word between underscores becomes a number
 * token. The table is checked first: its size, that each name is lower case without underscores,
 * and that each name is found again in any case. Hand-copied sample rows then pin values at the
 * start, end and middle. The last two tests run source text through the SourceTest fixture: a
 * known word reads as its constant's value, and an unknown word reports error 2203 and reads as 0.
 */
#include "vocabulary/named_constants.h"

#include "bound_module_records.h"
#include "source_test_support.h"
#include "vocabulary/letter_case.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using vocabulary::named_constant_rows;
using vocabulary::named_constant_value;
namespace tc = source::token_code;

// ---- The table ----

TEST(NamedConstantTable, HasEveryRowOnceInLowerCaseWithoutUnderscores) {
  // The row count is fixed. Adding or removing a constant must change this number.
  EXPECT_EQ(named_constant_rows().size(), 410u);
  std::set<std::string_view> names;
  for (const vocabulary::NamedConstant& row : named_constant_rows()) {
    EXPECT_FALSE(row.name.empty());
    // Only a-z and 0-9 pass, so an upper-case letter or an underscore stored in a name fails here.
    for (char c : row.name) EXPECT_TRUE((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) << row.name;
    // set::insert returns false for a name already present, so a duplicate row is reported under
    // its own name.
    EXPECT_TRUE(names.insert(row.name).second) << row.name << " occurs twice";
  }
  // Each row is found under its name, as written and in upper case.
  for (const vocabulary::NamedConstant& row : named_constant_rows()) {
    EXPECT_EQ(named_constant_value(row.name), row.value) << row.name;
    EXPECT_EQ(named_constant_value(vocabulary::upper_case(row.name)), row.value) << row.name;
  }
}

// First, last and a few rows between, copied by hand from the constant list.
TEST(NamedConstantTable, SampleRowsAndTheirValues) {
  auto rows = named_constant_rows();
  EXPECT_EQ(rows.front().name, "quiet");
  EXPECT_EQ(rows.front().value, 1);
  EXPECT_EQ(rows.back().name, "usehomepath");
  EXPECT_EQ(rows.back().value, 32768);
  const std::pair<std::string_view, std::int32_t> samples[] = {
      {"overwrite", 2},       {"insert", 8},           {"none", 0},
      {"ateol", -1},          {"beyondeol", -2},       {"25lines", 1},
      {"exclusive", 536870912}, {"startnoactivate", 262144}, {"mfskip", 1048576},
      {"mfcloseallafter", 393216}, {"sizeoffindinfo", 3899}, {"onchangingwindows", 56},
      {"leftshiftkey", 16},   {"fixcapslock2", 512},   {"stateeditorpaused", 16},
  };
  for (auto [name, value] : samples) {
    std::optional<std::int32_t> found = named_constant_value(name);
    ASSERT_TRUE(found.has_value()) << name;
    EXPECT_EQ(*found, value) << name;
  }
}

// Lookup matches whole names only. "overwrit" and "overwrites" miss although they share a prefix,
// and "25line" misses "25lines". An underscore inside a looked-up name is not skipped, so
// "over_write" misses.
TEST(NamedConstantTable, NamesAreComparedWithoutRegardToCase) {
  EXPECT_EQ(named_constant_value("OVERWRITE"), 2);
  EXPECT_EQ(named_constant_value("OverWrite"), 2);
  EXPECT_EQ(named_constant_value("30X94"), 11);
  for (std::string_view name : {"", "overwrit", "overwrites", "nosuchthing", "over_write", "25line"})
    EXPECT_EQ(named_constant_value(name), std::nullopt) << name;
}

// ---- Words between underscores in a source ----

class UnderscoreWords : public omlc_test::SourceTest {};

// The token keeps the word's spelling, underscores included, at column 1. Its value is the
// constant's, so inner and doubled underscores ("_Over_Write_", "__overwrite__") are dropped
// before the lookup.
TEST_F(UnderscoreWords, ReadAsTheConstantsValue) {
  const std::pair<std::string, std::int32_t> cases[] = {
      {"_OVERWRITE_", 2}, {"_Over_Write_", 2}, {"__overwrite__", 2}, {"_INSERT_", 8},
      {"_NONE_", 0},      {"_ATEOL_", -1},     {"_25lines_", 1},     {"_UseHomePath_", 32768},
  };
  for (const auto& [word, value] : cases) {
    SCOPED_TRACE(word);
    // Each word gets its own run, so the empty output check applies to that word alone.
    fresh_run();
    open_main(word + " x");
    EXPECT_EQ(current(), (omlc_test::Lexeme{tc::number, word, 1, 1}));
    EXPECT_EQ(source::current_token(omlc_test::tokens()).value, value);
    EXPECT_EQ(output(), "");
  }
}

// Error 203 at the word: label "Error" in 7 characters, a blank, 2203
// (200-class offset 2000), a blank, then " (1,3)" padded to 12 characters.
// The word still reads as the number 0.
TEST_F(UnderscoreWords, AnUnknownWordIsAnErrorAndReadsAsZero) {
  // Columns: "x" at 1, the word at 3 through 15, a blank at 16 and the lone "_" at 17. A bare
  // underscore is also an unknown word.
  open_main("x _NOSUCHTHING_ _");
  source::next_token(omlc_test::tokens());
  EXPECT_EQ(current(), (omlc_test::Lexeme{tc::number, "_NOSUCHTHING_", 1, 3}));
  EXPECT_EQ(source::current_token(omlc_test::tokens()).value, 0);
  source::next_token(omlc_test::tokens());
  EXPECT_EQ(current(), (omlc_test::Lexeme{tc::number, "_", 1, 17}));
  EXPECT_EQ(source::current_token(omlc_test::tokens()).value, 0);
  EXPECT_EQ(output(),
            "Error   2203  (1,3)      Unknown keyword '_NOSUCHTHING_'\n"
            "Error   2203  (1,17)     Unknown keyword '_'\n");
  // Both unknown words count as errors, and neither stops the run.
  EXPECT_EQ(diagnostics::diagnostics_state().error_count, 2);
}

}  // namespace
