// Code that once came out wrong: the bytes that programs like these must
// compile to, worked out instruction by instruction.
#include "e2e_support.h"

using omlc_e2e::bytes;

namespace {

class CodeFaults : public omlc_e2e::ScratchDirectory {
 protected:
  // Compiles faults/<name>.s quietly; the whole file written.
  std::string compiled(const std::string& name, bool debugger_information = false) {
    copy_data("faults/" + name + ".s", name + ".s");
    std::vector<std::string> arguments = {"-q", name + ".s"};
    if (debugger_information) arguments.insert(arguments.begin(), "-v");
    const omlc_e2e::RunResult result = run(arguments);
    EXPECT_EQ(result.exit_code, 0) << result.output;
    EXPECT_EQ(result.output.find("Note"), std::string::npos) << result.output;
    return read_file(name + ".mac");
  }
};

// The 50-byte header and the 26 bytes of publics (the main entry record)
// come before the code.
constexpr std::size_t code_start = 50 + 26;

}  // namespace

// A return as the last statement: the jumps to the end of the iifs land
// on its RET, not one byte short of it.
TEST_F(CodeFaults, JumpsToTheEndLandOnTheFinalReturn) {
  const std::string file = compiled("return_iif_last", true);
  const std::string f = bytes({
      0x95, 0x04, 0x00,  // 0000 PARMS 4: a at 12
      0x96, 0x04, 0x00,  // 0003 ENTER 4: v at -4
      0xA5, 0xB4, 0xFC,  // 0006 v = 1: LDONE, STLOCB -4
      0xAB, 0x0C, 0x9D, 0xA5, 0xEB,  // 0009 a >= 1: LDLOCB 12, PUSH, LDONE, GE
      0xD3, 0x05,        // 000e JZS to 0014, the second branch
      0xAB, 0x0C,        // 0010 a
      0xD1, 0x0F,        // 0012 JMPS to 0022, the RET
      0xAB, 0x0C, 0x9D, 0xA6, 0x02, 0xF2,  // 0014 a <> 2: LDLOCB 12, PUSH, LDLITBYTE 2, NE
      0xD3, 0x05,        // 001a JZS to 0020
      0xA6, 0x05,        // 001c 5
      0xD1, 0x03,        // 001e JMPS to 0022
      0xAB, 0xFC,        // 0020 v
      0x97,              // 0022 RET
  });
  EXPECT_EQ(file.substr(code_start, f.size()), f);
}

// The lines of the return statement and of "end" both name the RET; no
// line names the middle of an instruction. Main is LDSTR "x" (4 bytes) and
// Message (f8 4f), then the RET at 6 once the empty ENTER is gone.
TEST_F(CodeFaults, TheReturnAndEndLinesNameTheFinalReturn) {
  const std::string file = compiled("return_line", true);
  EXPECT_EQ(file.substr(code_start, 7), bytes({0xBA, 0x01, 0x00, 'x', 0xF8, 0x4F, 0x97}));
  // The last four records, file, code offset and line each: the procedure
  // and Message at 0, return and end at 6.
  const std::string lines = bytes({10}) + " 1   0   1" + bytes({10}) + " 1   0   2" + bytes({10}) + " 1   6   3" +
                            bytes({10}) + " 1   6   4";
  ASSERT_GE(file.size(), lines.size());
  EXPECT_EQ(file.substr(file.size() - lines.size()), lines);
}

// An and-chain passed or returned as an integer is 0 or 1: BOOL after it.
TEST_F(CodeFaults, AndChainsArePassedAndReturnedAsZeroOrOne) {
  const std::string file = compiled("pending_argument");
  const std::string code = bytes({
      3, 0, 0, 0, 5, 0, 0, 0,  // 0000 gx = 3, gy = 5
      0x95, 0x08, 0x00,        // 0008 f: PARMS 8, a at 16, b at 12
      0xAB, 0x10, 0xD3, 0x03,  // 000b a; JZS to 0011
      0xAB, 0x0C,              // 000f b
      0xD8,                    // 0011 BOOL
      0x97,                    // 0012 RET
      0xAD, 0x00, 0xD3, 0x03,  // 0013 Main: gx; JZS to 0019
      0xAD, 0x04,              // 0017 gy
      0xD8, 0x9D,              // 0019 BOOL, PUSH: the first argument
      0x91,                    // 001b PUSHONE: the second
      0x99, 0x08, 0x00,        // 001c CALL f
      0xB6, 0x00,              // 001f STGLBB gx
      0x97,                    // 0021 RET
  });
  EXPECT_EQ(file.substr(code_start), code);
}
