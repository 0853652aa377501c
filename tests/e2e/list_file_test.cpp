#include "e2e_support.h"

using omlc_e2e::ScratchDirectory;

namespace {

class ListFileMode : public ScratchDirectory {
 protected:
  // What a child prints for a listed name without a file behind it: the name
  // completed with ".s" in the scratch directory cannot be opened.
  std::string cannot_open(const std::string& name) {
    return "Error   2305  (0,0)      Error opening file '" + path(name + ".s") + "'\n";
  }
};

}  // namespace

TEST_F(ListFileMode, EmptyListStartsNothingAndReportsNothing) {
  write_file("empty.lst", "");
  write_file("blank.lst", "\r\n\n\r");
  for (std::string list : {"@empty.lst", "@blank.lst"}) {
    auto result = run({"-q", list});
    EXPECT_EQ(result.output, "Compiling multiple files...\n") << list;
    EXPECT_EQ(result.exit_code, 0);
  }
}

// Each non-empty line, whatever its line end, is compiled by a child of its
// own, in list order; a child that failed makes the whole run fail.
TEST_F(ListFileMode, EveryNonEmptyLineIsAChild) {
  write_file("files.lst", "missing1\r\n\r\nmissing2\rmissing3");
  auto result = run({"-q", "@files.lst"});
  EXPECT_EQ(result.output, "Compiling multiple files...\n" + cannot_open("missing1") + cannot_open("missing2") +
                               cannot_open("missing3"));
  EXPECT_EQ(result.exit_code, 2);
}

// The list is opened exactly as named after the "@", without an extension
// added.
TEST_F(ListFileMode, MissingListIsFatal) {
  write_file("files.s", "");
  auto result = run({"-q", "@files"});
  EXPECT_EQ(result.output, "Compiling multiple files...\nError   2305  (0,0)      Error opening file 'files'\n");
  EXPECT_EQ(result.exit_code, 2);
}
