#include "file_format/file_header.h"

#include <gtest/gtest.h>

#include <vector>

using namespace file_format;

namespace {

// A header of kind 0 with Main at 1, WhenLoaded at 0, WhenPurged absent and
// MainMenu at 0x1234; key tables 14 bytes at 0, publics 26 bytes at 14,
// code 2 bytes at 40, a description area of 23 bytes whose first line has
// 4. Little-endian throughout: 16-bit sizes, 32-bit offsets and entry
// points.
const std::vector<std::uint8_t> header_bytes = {
    0xFF, 0xFF, 'T', 'a', 'v', 'i', 'x',  // mark and signature
    0x60, 0x30,                           // format version 12384 = 0x3060
    0,                                    // kind
    1, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0x34, 0x12, 0, 0,
    14, 0, 0, 0, 0, 0,    // key tables
    26, 0, 14, 0, 0, 0,   // publics
    2, 0, 40, 0, 0, 0,    // code
    23, 0, 4, 0, 0, 0};   // description

const EntryPoints entry_points = {1, 0, -1, 0x1234};
const SectionTable sections = {SectionEntry{14, 0}, SectionEntry{26, 14}, SectionEntry{2, 40}, SectionEntry{23, 4}};

TEST(FileHeader, WritesEveryField) {
  const FileHeader header = build_file_header(file_kind_compiled_macro, entry_points, sections);
  EXPECT_EQ(std::vector<std::uint8_t>(header.begin(), header.end()), header_bytes);
}

TEST(FileHeader, ReadsTheFieldsItWrites) {
  ASSERT_EQ(header_bytes.size(), file_header_size);
  const HeaderFields fields =
      read_file_header(std::span<const std::uint8_t, file_header_size>(header_bytes.data(), file_header_size));
  EXPECT_EQ(fields.format_version, 12384);
  EXPECT_EQ(fields.kind, file_kind_compiled_macro);
  EXPECT_EQ(fields.entry_points, entry_points);
  for (std::size_t i = 0; i < sections.size(); ++i) {
    EXPECT_EQ(fields.sections[i].size, sections[i].size) << i;
    EXPECT_EQ(fields.sections[i].offset, sections[i].offset) << i;
  }
}

}  // namespace
