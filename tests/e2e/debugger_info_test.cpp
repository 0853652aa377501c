#include "e2e_support.h"

#include <chrono>
#include <ctime>
#include <filesystem>

using omlc_e2e::bytes;
using omlc_e2e::ScratchDirectory;

namespace {

std::string record(const std::string& text) { return bytes({static_cast<int>(text.size())}) + text; }

std::string hex4(unsigned value) {
  char text[16];
  std::snprintf(text, sizeof text, "%4x", value);
  return text;
}

class DebuggerInfo : public ScratchDirectory {
 protected:
  struct Compiled {
    std::string file_record;  // source file 1
    std::string debugger;     // what follows the code
  };

  // Compiles the data file from debugger/ with -v as source with its
  // extension, after giving it a fixed last-write time whose FAT stamp is
  // worked out here for its file record; its code follows the header and
  // the 26 bytes of publics.
  Compiled compile(const std::string& data, const std::string& code) {
    const std::string source = "source" + std::filesystem::path(data).extension().string();
    copy_data("debugger/" + data, source);
    std::time_t stamp = 1700000000;
    std::filesystem::last_write_time(
        path(source), std::chrono::file_clock::from_sys(std::chrono::system_clock::from_time_t(stamp)));
    std::tm local = *std::localtime(&stamp);
    unsigned date = local.tm_mday | ((local.tm_mon + 1) << 5) | ((local.tm_year + 1900 - 1980) << 9);
    unsigned time = (local.tm_sec / 2) | (local.tm_min << 5) | (local.tm_hour << 11);
    Compiled compiled{record("   1" + hex4(date) + hex4(time) + path(source)), ""};
    auto result = run({"-q", "-v", source});
    EXPECT_EQ(result.exit_code, 0);
    const std::string file = read_file("source.mac");
    const std::size_t code_start = 50 + 26;
    if (file.size() < code_start + code.size()) {
      ADD_FAILURE() << "no room for the code in " << file.size() << " bytes";
      return compiled;
    }
    EXPECT_EQ(file.substr(code_start, code.size()), code);
    compiled.debugger = file.substr(code_start + code.size());
    return compiled;
  }
};

// The kind-4 header that begins the debugger information.
const std::string debugger_header = bytes({0xFF, 0xFF}) + "Tavix" + bytes({0x60, 0x30, 0x04}) + std::string(40, '\0');

}  // namespace

// Code: Main = RET at 0; P = PARMS 4, RET at 1..4.
TEST_F(DebuggerInfo, RecordsFollowTheCode) {
  const Compiled compiled = compile("two_procedures.s", bytes({0x97, 0x95, 0x04, 0x00, 0x97}));
  std::string expected =
      debugger_header +
      // procedures 2, local declarations 1 (the parameter), globals 0, line items 4, files 1
      record("   2   1   0   4   1") +
      compiled.file_record +
      // file, index, address, end address, variable records, records before, type, kind 2, name
      record(" 1   1   0   0   0   0   0   2Main") + record(" 1   2   1   4   1   0   0   2P") +
      // a: file 1, frame offset 12, integer, size 0
      record(" 1       c  12   0a") +
      // Line items: each procedure's head and its end; P's end moved back by
      // the 3 bytes of the removed ENTER (7 - 3 = 4).
      record(" 1   0   1") + record(" 1   0   2") + record(" 1   1   3") + record(" 1   4   4");
  EXPECT_EQ(compiled.debugger, expected);
}

// A procedure head in a dll block has no body: its code is removed again
// and its entry is placed there, so it leaves no line record and no
// procedure record. The code: the library header (0x80 and where "k"
// begins, 10), C's entry (0x20, not pascal, and where "C" begins, 12), "k"
// and "C" with their zeros.
TEST_F(DebuggerInfo, ExternalHeadLeavesNoLineRecord) {
  const Compiled compiled =
      compile("dll_head.s", bytes({0x80, 10, 0, 0, 0, 0x20, 12, 0, 0, 0, 'k', 0, 'C', 0}));
  // No procedures, declarations or line items; one file.
  EXPECT_EQ(compiled.debugger, debugger_header + record("   0   0   0   0   1") + compiled.file_record);
}

// Parameters count as local declarations exactly where they get a
// variable record: P's two once, with its body, not in its forward head;
// neither E's in the dll block nor Q's key definition. The code: the dll
// block (0..13: its header, E's entry, "k" and "E"); P at 14, PARMS 8 and
// RET (its ENTER removed); Q at 18, PARMS 4 and RET.
TEST_F(DebuggerInfo, LocalDeclarationsAreTheParametersWithRecords) {
  const Compiled compiled = compile("parameters.si", bytes({0x80, 10, 0, 0, 0, 0x20, 12, 0, 0, 0, 'k', 0, 'E', 0,  //
                                                            0x95, 8, 0, 0x97, 0x95, 4, 0, 0x97}));
  const std::string expected =
      debugger_header +
      // procedures 2, local declarations 2, globals 0, line items 4, files 1
      record("   2   2   0   4   1") + compiled.file_record +
      // P 14..17 with 2 variable records; Q 18..21 with none, 2 before it
      record(" 1   1   e  11   2   0   0   2P") + record(" 1   2  12  15   0   2   0   2Q") +
      // a at frame offset 16, b at 12: integers, size 0
      record(" 1      10  12   0a") + record(" 1       c  12   0b") +
      // Each body's head and end (moved back by its removed ENTER): lines 5
      // and 6 at 14 and 17, lines 7 and 8 at 18 and 21.
      record(" 1   e   5") + record(" 1  11   6") + record(" 1  12   7") + record(" 1  15   8");
  EXPECT_EQ(compiled.debugger, expected);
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
