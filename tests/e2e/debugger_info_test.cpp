#include "e2e_support.h"

#include <chrono>
#include <ctime>
#include <filesystem>

using omlc_e2e::bytes;
using omlc_e2e::ScratchDirectory;

namespace {

class DebuggerInfo : public ScratchDirectory {};

std::string record(const std::string& text) { return bytes({static_cast<int>(text.size())}) + text; }

std::string hex4(unsigned value) {
  char text[16];
  std::snprintf(text, sizeof text, "%4x", value);
  return text;
}

}  // namespace

TEST_F(DebuggerInfo, RecordsFollowTheCode) {
  copy_data("debugger/two_procedures.s", "source.s");
  // A fixed last-write time, so that its FAT stamp can be worked out here.
  std::time_t stamp = 1700000000;
  std::filesystem::last_write_time(
      path("source.s"), std::chrono::file_clock::from_sys(std::chrono::system_clock::from_time_t(stamp)));
  std::tm local = *std::localtime(&stamp);
  unsigned date = local.tm_mday | ((local.tm_mon + 1) << 5) | ((local.tm_year + 1900 - 1980) << 9);
  unsigned time = (local.tm_sec / 2) | (local.tm_min << 5) | (local.tm_hour << 11);

  auto result = run({"-q", "-v", "source"});
  EXPECT_EQ(result.exit_code, 0);
  // Code: Main = RET at 0; P = PARMS 4, RET at 1..4.
  std::string file = read_file("source.mac");
  std::size_t code_end = 50 + 26 + 5;
  ASSERT_GE(file.size(), code_end);
  EXPECT_EQ(file.substr(50 + 26, 5), bytes({0x97, 0x95, 0x04, 0x00, 0x97}));
  std::string expected =
      bytes({0xFF, 0xFF}) + "Tavix" + bytes({0x60, 0x30, 0x04}) + std::string(40, '\0') +  // kind 4
      // procedures 2, local declarations 1 (the parameter), globals 0, line items 4, files 1
      record("   2   1   0   4   1") +
      record("   1" + hex4(date) + hex4(time) + path("source.s")) +
      // file, index, address, end address, variable records, records before, type, kind 2, name
      record(" 1   1   0   0   0   0   0   2Main") + record(" 1   2   1   4   1   0   0   2P") +
      // a: file 1, frame offset 12, integer, size 0
      record(" 1       c  12   0a") +
      // Line items: each procedure's head and its end; P's end moved back by
      // the 3 bytes of the removed ENTER (7 - 3 = 4).
      record(" 1   0   1") + record(" 1   0   2") + record(" 1   1   3") + record(" 1   4   4");
  EXPECT_EQ(file.substr(code_end), expected);
}

// A line record's number has 16 bits. A line past 65535 is recorded as
// 65535, which the record shows as "****" (0xFFFF is widened to ffffffff),
// not as the low 16 bits of its number (65536 would read 0, 70003 would
// read 0x1173 = 4467); the first such line gives warning 1110, which
// #warning can switch off. The source is an empty Main whose "end" stands
// on the given line: RET at 0, line items for the head (line 1) and the end.
TEST_F(DebuggerInfo, LinesPast65535AreRecordedAsTooWide) {
  struct Case {
    std::string first_line;
    int end_line;
    std::string warning;
  };
  const Case cases[] = {
      {"proc Main()", 65535, ""},
      {"proc Main()", 65536, "Warning 1110  (65536,1)  Debugger information records no line after 65535\n"},
      {"proc Main()", 70003, "Warning 1110  (70003,1)  Debugger information records no line after 65535\n"},
      {"#warning LineNumberTooLarge 0 proc Main()", 70003, ""},
  };
  for (const Case& c : cases) {
    write_file("source.s", c.first_line + std::string(static_cast<std::size_t>(c.end_line - 1), '\n') + "end\n");
    auto result = run({"-q", "-v", "source"});
    EXPECT_EQ(result.output, console(".", c.warning, true)) << c.end_line;
    EXPECT_EQ(result.exit_code, c.warning.empty() ? 0 : 1) << c.end_line;
    const std::string tail = record(" 1   0   1") + record(" 1   0****");
    const std::string file = read_file("source.mac");
    ASSERT_GE(file.size(), tail.size());
    EXPECT_EQ(file.substr(file.size() - tail.size()), tail) << c.end_line;
  }
}
