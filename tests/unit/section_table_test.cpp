#include "file_format/key_table_layout.h"
#include "file_format/section_table.h"

#include <gtest/gtest.h>

using namespace file_format;

namespace {

// The area of a source without key tables (count 1, one empty table, 10
// bytes) takes no room in the file.
TEST(SectionTable, EmptyKeyTableAreaIsNotWritten) {
  SectionTable sections = compute_section_table(empty_key_table_area_size, 26, 5);
  EXPECT_EQ(sections[key_table_section].size, 0);
  EXPECT_EQ(sections[publics_section].offset, 0u);
  EXPECT_EQ(sections[code_section].offset, 26u);
  sections = compute_section_table(11, 26, 5);
  EXPECT_EQ(sections[publics_section].offset, 11u);
  EXPECT_EQ(sections[code_section].offset, 37u);
}

}  // namespace
