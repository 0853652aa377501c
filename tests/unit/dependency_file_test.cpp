#include "files/dependency_file.h"

#include <gtest/gtest.h>

namespace {

// Make and ninja split names at blanks, begin a comment at "#" and expand
// "$": a blank and "#" take a backslash, "$" is doubled, and backslashes
// just before a blank or "#" are doubled so that they stay backslashes.
TEST(DependencyFile, NamesAreEscapedForMakeAndNinja) {
  struct Case {
    const char* name;
    const char* escaped;
  };
  const Case cases[] = {
      {"src/a.s", "src/a.s"},
      {"my macros/a.s", "my\\ macros/a.s"},
      {"a  b", "a\\ \\ b"},
      {"#1.sh", "\\#1.sh"},
      {"cost$.s", "cost$$.s"},
      {"dir\\ x", "dir\\\\\\ x"},  // one backslash before a blank: two, then the blank's own
      {"c:\\src\\a.s", "c:\\src\\a.s"},  // other backslashes stay as they are
  };
  for (const Case& c : cases) EXPECT_EQ(files::rule_escaped(c.name), c.escaped) << c.name;
}

// The targets on the first line, each prerequisite on a line continued
// from the one before it.
TEST(DependencyFile, RuleLayout) {
  EXPECT_EQ(files::make_rule({"a.mac", "a.map"}, {"a.s", "my inc.sh"}),
            "a.mac a.map: \\\n  a.s \\\n  my\\ inc.sh\n");
  EXPECT_EQ(files::make_rule({"a.mac"}, {}), "a.mac:\n");
}

}  // namespace
