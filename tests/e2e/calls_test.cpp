// Whole compilations of sources whose procedures call procedures and
// built-in commands. Instruction bytes used below:
//   0x95 PARMS  0x96 ENTER  0x97 RET  0x99 CALL  0x9D PUSH  0xA0 PUSHLONG
//   0xA1 PUSHSTR  0xA4 LDZERO  0xA6 LDLITBYTE  0xA7 LDLITINT  0xAA LDLOCADDR
//   0xAB LDLOCB  0xBA LDSTR  0xBC STSTR  0xBE CATSTR  0xCC LOOPCMD  0xCD SWAP
//   0xD3 JZS
// A command code from 256 up is the prefix 247 + its high byte, then its
// low byte: Message 0x14F is 0xF8 0x4F.
#include "e2e_support.h"

#include <cstdint>

using omlc_e2e::bytes;
using omlc_e2e::macro_file;

namespace {

class Calls : public omlc_e2e::ScratchDirectory {
 protected:
  omlc_e2e::RunResult compile(const std::string& data) {
    copy_data("calls/" + data + ".s", "source.s");
    return run({"-q", "source.s"});
  }
};

}  // namespace

// Main's body is the string literal, the command and RET; its empty frame
// leaves no ENTER.
TEST_F(Calls, MainCallsMessage) {
  auto result = compile("hello");
  EXPECT_EQ(result.output, console(".", "", true));
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(read_file("source.mac"), macro_file(0, bytes({0xBA, 0x02, 0x00, 'H', 'i', 0xF8, 0x4F, 0x97})));
}

// Twice(s, n) has the string parameter s at frame offset 16 and n at 12.
// Its Message joins s and n in a temporary of 255 at -257 (0xFEFF), which
// makes its frame 257 bytes (ENTER 0x0101). Without a return it warns and
// gives the empty string. Main calls it with a temporary of its own for
// the result, pushed first, and copies the result into it with STSTR.
TEST_F(Calls, ProcedureWithParametersAndAResult) {
  auto result = compile("result");
  // The warning ends the line of progress dots; Main's dot starts a new one.
  EXPECT_EQ(result.output, console(".", "Warning 1104  (3,1)      Return value expected\n.\n", true));
  EXPECT_EQ(result.exit_code, 1);
  const std::string twice = bytes({0x95, 0x08, 0x00,        // PARMS 8
                                   0x96, 0x01, 0x01,        // ENTER 257
                                   0xAB, 0x10,              // s's slot holds its address
                                   0x9D, 0xAA, 0xFF, 0xFE,  // PUSH, the temporary
                                   0xCD, 0xBC, 0xFF,        // SWAP, STSTR 255: s copied into it
                                   0x9D, 0xAB, 0x0C,        // PUSH, n
                                   0xA0, 0xA4, 0xFA, 0x14,  // PUSHLONG, width 0, command 788
                                   0xBE, 0xFF,              // CATSTR 255
                                   0xF8, 0x4F,              // Message
                                   0xBA, 0x00, 0x00,        // the empty string
                                   0x97});                  // RET: 30 bytes
  const std::string main = bytes({0x96, 0x01, 0x01,              // ENTER 257
                                  0xAA, 0xFF, 0xFE, 0x9D,        // the result's temporary, PUSH
                                  0xBA, 0x02, 0x00, 'a', 'b', 0x9D,  // "ab", passing code 15: PUSH
                                  0xA6, 0x03, 0x9D,              // 3, passing code 7: PUSH
                                  0x99, 0x00, 0x00,              // CALL Twice at 0
                                  0xBC, 0xFF,                    // STSTR 255
                                  0xF8, 0x4F, 0x97});            // Message, RET
  EXPECT_EQ(read_file("source.mac"), macro_file(30, twice + main));
}

// Walk(n) repeats Down (command 4) n times: JZS over the loop for 0, PUSH,
// the command, LOOPCMD back to it; PARMS 4 and no ENTER. Main: AddLine
// without arguments is 0x28, with one the row AddLine+ (0x14C) with its
// omitted integer 0; Down(3) is three commands, Down(300) the loop.
TEST_F(Calls, BuiltInRowsAndRepeatCounts) {
  auto result = compile("builtins");
  EXPECT_EQ(result.output, console("..", "", true));
  EXPECT_EQ(result.exit_code, 0);
  const std::string walk = bytes({0x95, 0x04, 0x00,                          // PARMS 4
                                  0xAB, 0x0C, 0xD3, 0x05,                    // n, JZS to the RET
                                  0x9D, 0x04, 0xCC, 0xFE, 0x97});            // 12 bytes
  const std::string main = bytes({0x28,                                      // AddLine
                                  0xBA, 0x01, 0x00, 'x', 0xA1, 0xA4, 0xA0,   // "x" PUSHSTR, 0 PUSHLONG
                                  0xF8, 0x4C,                                // AddLine+
                                  0x04, 0x04, 0x04,                          // Down(3)
                                  0xA7, 0x2C, 0x01, 0x9D, 0x04, 0xCC, 0xFE,  // Down(300)
                                  0xA6, 0x02, 0x9D, 0x99, 0x00, 0x00,        // Walk(2): CALL 0
                                  0x97});
  EXPECT_EQ(read_file("source.mac"), macro_file(12, walk + main));
}

// Main calls Later before its body exists: the CALL's word is filled in at
// the end with Later's address, 4 (Alarm is command 0x340).
TEST_F(Calls, ForwardReferencedProcedure) {
  auto result = compile("forward");
  EXPECT_EQ(result.output, console("..", "", true));
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(read_file("source.mac"), macro_file(0, bytes({0x99, 0x04, 0x00, 0x97, 0xFA, 0x40, 0x97})));
}

TEST_F(Calls, BadCallsWriteNothing) {
  const struct {
    std::string data, dots, diagnostics;
    int exit_code;
  } cases[] = {
      // Called, declared with forward, never defined.
      {"forward_only", ".", "Error   2224  (1,14)     'Never' declared but not defined\n", 2},
      {"undefined", ".", "Error   2335  (2,3)      Undefined symbol 'Nope' encountered\n", 2},
      {"too_many", ".", "Error   2336  (2,17)     ')' expected\n", 2},
      {"unsupported", ".", "Error   2227  (2,3)      'FindNext' not supported in the Win32 version. See FindNextFile() command\n",
       2},
  };
  for (const auto& c : cases) {
    write_file("source.mac", "an older compiled file");
    auto result = compile(c.data);
    EXPECT_EQ(result.output, console(c.dots, c.diagnostics, false)) << c.data;
    EXPECT_EQ(result.exit_code, c.exit_code) << c.data;
    EXPECT_FALSE(exists("source.mac")) << c.data;
  }
}
