#include "files/file_table.h"
#include "bound_module_records.h"
#include "source/list_file.h"
#include "source_test_support.h"

using namespace source;
using omlc_test::SourceTest;
using omlc_test::sources;
using omlc_test::run_files;
using omlc_test::file_table;

namespace {

class ListFile : public SourceTest {};

}  // namespace

// Every form of line end ends a line; LF CR makes an empty line, which is
// skipped like the others; the last line needs no line end.
TEST_F(ListFile, NonEmptyLinesAreEntries) {
  std::string list = write("files.lst", "a.s\r\n\r\nb.s\rc.s\n\rsub/d.s");
  EXPECT_EQ(read_list_file(sources(), run_files(), list), (std::vector<std::string>{"a.s", "b.s", "c.s", "sub/d.s"}));
  EXPECT_EQ(open_source_count(sources()), 0);
  EXPECT_EQ(file_table().open_count, 0);
  EXPECT_FALSE(file_table().records[1].open);
}

TEST_F(ListFile, EmptyListHasNoEntriesAndReportsNothing) {
  std::string list = write("empty.lst", "");
  EXPECT_TRUE(read_list_file(sources(), run_files(), list).empty());
  std::string blank_lines = write("blank.lst", "\n\r\n\n");
  EXPECT_TRUE(read_list_file(sources(), run_files(), blank_lines).empty());
  EXPECT_EQ(output(), "");
}

// A line holds at most 253 characters; the rest of a longer line is dropped.
TEST_F(ListFile, LongLinesAreCut) {
  std::string list = write("long.lst", std::string(300, 'n') + "\nshort\n");
  EXPECT_EQ(read_list_file(sources(), run_files(), list), (std::vector<std::string>{std::string(253, 'n'), "short"}));
}

TEST_F(ListFile, MissingListIsFatal) {
  std::string missing = path("missing.lst");
  EXPECT_EQ(exit_code_of([&] { read_list_file(sources(), run_files(), missing); }), 2);
  EXPECT_EQ(output(), "Error   2305  (0,0)      Error opening file '" + missing + "'\n");
}
