#include "e2e_support.h"

using omlc_e2e::bytes;
using omlc_e2e::ScratchDirectory;

namespace {

class Statements : public ScratchDirectory {
 protected:
  // Compiles a data file from statements/ under the name source.s.
  omlc_e2e::RunResult compile(const std::string& data) {
    copy_data("statements/" + data + ".s", "source.s");
    return run({"-q", "source.s"});
  }
  std::string console(const std::string& diagnostics, bool written) {
    std::string text = "\nFile: " + path("source.s") + "\nCompiling....\n" + diagnostics;
    if (written) text += "Writing output to file '" + path("source.mac") + "'\n";
    return text;
  }
};

}  // namespace

// Global data comes first in the code, Main's code after it; the code is
// the end of the compiled file.
TEST_F(Statements, GlobalsAndALoop) {
  auto result = compile("globals_and_loop");
  EXPECT_EQ(result.output, console("Note    0002  (2,8)      's' is assigned a value but never used\n", true));
  EXPECT_EQ(result.exit_code, 0);
  const std::string data = bytes({0, 0, 0, 0,                 // n at 0
                                  0, 0, 0, 0,                 // total at 4
                                  2, 0, 'a', 'b', 0, 0});     // s at 8: length 2, "ab", capacity 4
  // Main at 14, without a frame (ENTER removed):
  //   n = 3:              LDLITBYTE 3 (A6 03), STGLBB 0 (B6 00)
  //   T: n > 0:           LDGLBB 0 (AD 00), PUSH (9D), LDZERO (A4), GT (EA)
  //   JZ X, shortened:    JZS (D3) 16, from its operand at 24 to 40
  //   total = total + n:  LDGLBB 4, PUSH, LDGLBB 0, ADD (E0), STGLBB 4
  //   n = n - 1:          LDGLBB 0, DEC (D7), STGLBB 0
  //   JMP T, shortened:   JMPS (D1) -21 (EB), from 39 back to 18
  //   X: s[1] = "x":      PUSHONE (91) twice for start and length,
  //                       LDGLBADDR 8 (AE 08 00), PUSH, LDSTR 1 "x" (BA 01 00 78),
  //                       REPSTR 4 (C4 04)
  //   RET (97)
  const std::string main = bytes({0xA6, 0x03, 0xB6, 0x00,                                      //
                                  0xAD, 0x00, 0x9D, 0xA4, 0xEA, 0xD3, 0x10,                    //
                                  0xAD, 0x04, 0x9D, 0xAD, 0x00, 0xE0, 0xB6, 0x04,              //
                                  0xAD, 0x00, 0xD7, 0xB6, 0x00, 0xD1, 0xEB,                    //
                                  0x91, 0x91, 0xAE, 0x08, 0x00, 0x9D, 0xBA, 0x01, 0x00, 0x78,  //
                                  0xC4, 0x04, 0x97});
  const std::string file = read_file("source.mac");
  const std::string code = data + main;
  ASSERT_GE(file.size(), code.size());
  EXPECT_EQ(file.substr(file.size() - code.size()), code);
}

TEST_F(Statements, LoopWithoutExitIsNoted) {
  auto result = compile("infinite_loop");
  EXPECT_EQ(result.output, console("Note    0003  (3,3)      Possibly infinite loop\n", true));
  EXPECT_EQ(result.exit_code, 0);
}

TEST_F(Statements, ErrorsKeepTheFileFromBeingWritten) {
  struct Case {
    std::string data;
    std::string diagnostics;
  };
  for (const Case& c : {
           Case{"break_outside", "Error   2208  (2,3)      'Break' statement only allowed in loops\n"},
           Case{"constant_assignment", "Error   2210  (3,3)      Constant identifier not allowed\n"},
           // The label waits for a place that never comes.
           Case{"undefined_label", "Error   2224  (2,8)      'nowhere' declared but not defined\n"},
       }) {
    auto result = compile(c.data);
    EXPECT_EQ(result.output, console(c.diagnostics, false)) << c.data;
    EXPECT_EQ(result.exit_code, 2) << c.data;
    EXPECT_FALSE(exists("source.mac")) << c.data;
  }
}
