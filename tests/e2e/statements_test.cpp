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

// The map counts the global data as variables: n and total (4 bytes each)
// and s (2 + 4 bytes).
TEST_F(Statements, GlobalDataIsCountedInTheMap) {
  copy_data("statements/globals_and_loop.s", "source.s");
  auto result = run({"-q", "-m", "source.s"});
  EXPECT_EQ(result.exit_code, 0);
  const std::string row = "Variable:" + std::string(34, ' ') + std::string(6, ' ') + "14\r\n";
  EXPECT_NE(read_file("source.map").find(row), std::string::npos) << read_file("source.map");
}

// Every statement records its line and code offset for the debugger; the
// offsets follow the code as jumps shorten and the empty frame set-up goes.
TEST_F(Statements, StatementsRecordTheirLines) {
  copy_data("statements/globals_and_loop.s", "source.s");
  auto result = run({"-q", "-v", "source.s"});
  EXPECT_EQ(result.exit_code, 0);
  auto record = [](const std::string& text) { return bytes({static_cast<int>(text.size())}) + text; };
  // One procedure, no locals, three globals (n, total, s), seven line
  // items, one file.
  const std::string file = read_file("source.mac");
  EXPECT_NE(file.find(record("   1   0   3   7   1")), std::string::npos);
  // File 1, offset, line (hexadecimal). Before resolution Main's head is at
  // 14 (line 3) and the statements at 17 (n = 3), 21 (while), 29, 37 (its
  // body), 45 (s[1] = "x") and its end at 57 (line 10). Shortening the JZ
  // moves those after 27 back by 1, shortening the JMP those after 42 by
  // 1 more, and removing ENTER those after 14 by 3: 14, 18, 25, 33, 40, 52.
  const std::string lines = record(" 1   e   3") + record(" 1   e   4") + record(" 1  12   5") +
                            record(" 1  19   6") + record(" 1  21   7") + record(" 1  28   9") +
                            record(" 1  34   a");
  ASSERT_GE(file.size(), lines.size());
  EXPECT_EQ(file.substr(file.size() - lines.size()), lines);
}

// Locals and the loop's hidden slot make the frame: i at -4, total at -8,
// name (5 + 2 bytes) at -15, the bound of the for loop at -19.
TEST_F(Statements, LocalsAndAForLoop) {
  auto result = compile("locals_and_for");
  EXPECT_EQ(result.output, console("Note    0002  (3,10)     'name' is assigned a value but never used\n", true));
  EXPECT_EQ(result.exit_code, 0);
  //   ENTER 19 (96 13 00)
  //   total = 0:          LDZERO (A4), STLOCB -8 (B4 F8)
  //   name emptied:       CLRSTR -15 (92 F1 FF)
  //   i = 1:              LDONE (A5), STLOCB -4 (B4 FC)
  //   bound 3:            LDLITBYTE 3 (A6 03), STLOCB -19 (B4 ED)
  //   load i:             LDLOCB -4 (AB FC)
  //   T (18):             PUSH (9D), LDLOCB -19 (AB ED), SWAP (CD), LT (E9),
  //                       JNZ X shortened: JNZS (D2) 16, from 24 to 40
  //   total = total + i:  LDLOCB -8, PUSH, LDLOCB -4, ADD (E0), STLOCB -8
  //   step:               LDLOCB -4, INC (D6), STLOCB -4,
  //                       JMP T shortened: JMPS (D1) -21 (EB), from 39 to 18
  //   X: name = "ab":     LDLOCADDR -15 (AA F1 FF), PUSH, LDSTR 2 "ab" (BA 02 00 61 62),
  //                       STSTR 5 (BC 05)
  //   RET (97)
  const std::string code = bytes({0x96, 0x13, 0x00, 0xA4, 0xB4, 0xF8, 0x92, 0xF1, 0xFF, 0xA5, 0xB4, 0xFC, 0xA6, 0x03,
                                  0xB4, 0xED, 0xAB, 0xFC, 0x9D, 0xAB, 0xED, 0xCD, 0xE9, 0xD2, 0x10, 0xAB, 0xF8, 0x9D,
                                  0xAB, 0xFC, 0xE0, 0xB4, 0xF8, 0xAB, 0xFC, 0xD6, 0xB4, 0xFC, 0xD1, 0xEB, 0xAA, 0xF1,
                                  0xFF, 0x9D, 0xBA, 0x02, 0x00, 0x61, 0x62, 0xBC, 0x05, 0x97});
  const std::string file = read_file("source.mac");
  ASSERT_GE(file.size(), code.size());
  EXPECT_EQ(file.substr(file.size() - code.size()), code);
}
