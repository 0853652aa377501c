#include "file_builder.h"

#include <gtest/gtest.h>

namespace {

using namespace omldump_test;

// Main at code offset 0, with the given code.
Bytes program(const Bytes& code, const std::vector<PublicEntry>& publics = {}) {
  FileParts parts;
  parts.entry_points[0] = 0;
  parts.publics = publics_table(publics);
  parts.code = code;
  return build_file(parts);
}

struct CodeCase {
  const char* what;
  Bytes code;
  Lines faults;
  std::vector<PublicEntry> publics = {};
};

TEST(OmldumpCode, AcceptsAnExternalProcedureEntry) {
  const Bytes code = {
      0x93, 0x04, 0x00,  // 0000 CALLEXT 0x0004
      0x97,              // 0003 RET
      0x20, 0x09, 0, 0, 0,  // 0004 an entry without "pascal", its name at 0x0009
      'F', 0,               // 0009
  };
  EXPECT_EQ(faults_of(program(code)), Lines{});
}

TEST(OmldumpCode, AcceptsBodiesWhoseJumpsOffsetsAndCommandsFit) {
  const Bytes code = {
      0x95, 0x04, 0x00,  // 0000 PARMS 4: one parameter at frame offset 12
      0x96, 0x08, 0x00,  // 0003 ENTER 8: locals at -4 and -8
      0xAB, 0x0C,        // 0006 LDLOCB 12
      0xB4, 0xF8,        // 0008 STLOCB -8
      0xD3, 0x04,        // 000a JZS: operand at 000b, + 4 = 000f
      0x28,              // 000c command 0x28 (AddLine)
      0xF8, 0x4F,        // 000d command 0x14f (Message)
      0xAD, 0x14,        // 000f LDGLBB 0x0014, the data after the body
      0xD1, 0xF8,        // 0011 JMPS: operand at 0012, - 8 = 000a
      0x97,              // 0013 RET
      0x01, 0x00, 0x00, 0x00,  // 0014 a global integer
  };
  EXPECT_EQ(faults_of(program(code)), Lines{});
}

// Each code breaks one rule; the fault names the instruction.
TEST(OmldumpCode, NamesTheInstructionThatBreaksARule) {
  const CodeCase cases[] = {
      // JZS at 0002, operand at 0003, - 2 = 0001: inside LDLITBYTE.
      {"jump into an operand", {0xA6, 0x05, 0xD3, 0xFE, 0x97},
       {"code 0x0002: JZS to 0x0001 does not land on an instruction of its body (0x0000..0x0004)"}},
      // The public B at 0004 jumps to Main's RET: JMP at 0004, operand at
      // 0005, - 5 = 0000.
      {"jump into another body", {0x97, 0x00, 0x00, 0x00, 0xCE, 0xFB, 0xFF, 0x97},
       {"code 0x0004: JMP to 0x0000 does not land on an instruction of its body (0x0004..0x0007)"}, {{"B", 4, 0}}},
      {"local below the frame", {0x96, 0x04, 0x00, 0xAB, 0xF8, 0x97},
       {"code 0x0003: LDLOCB frame offset -8 lies outside the frame (4 bytes of locals, 0 of parameters)"}},
      {"parameter beyond the parameters", {0x95, 0x04, 0x00, 0xAB, 0x10, 0x97},
       {"code 0x0003: LDLOCB frame offset 16 lies outside the frame (0 bytes of locals, 4 of parameters)"}},
      // PUSHTEMP -8 with capacity 10 needs 12 bytes below the base.
      {"temporary larger than the frame", {0x96, 0x08, 0x00, 0xA2, 0xF8, 0xFF, 0x0A, 0x97},
       {"code 0x0003: PUSHTEMP frame offset -8 lies outside the frame (8 bytes of locals, 0 of parameters)"}},
      {"command 0", {0x00, 0x97}, {"code 0x0000: command 0 is not in the command table"}},
      {"command 2048", {0xFF, 0x00, 0x97}, {"code 0x0000: command 2048 is not in the command table"}},
      {"no instruction", {0x94, 0x97}, {"code 0x0000: byte 148 is no instruction"}},
      {"no RET", {0xA5}, {"code 0x0000: body does not end in a RET before the end of the code"}},
      {"cut operand", {0xA5, 0xA7, 0x01}, {"code 0x0001: instruction cut short by the end of the code"}},
      {"global inside the body", {0xAD, 0x00, 0x97, 0x00},
       {"code 0x0000: LDGLBB 0x0000 lies inside the body or record at 0x0000"}},
      {"global beyond the code", {0xAC, 0x02, 0x00, 0x97},
       {"code 0x0000: LDGLB 0x0002 lies outside the code"}},
      {"ENTER inside", {0xA5, 0x96, 0x04, 0x00, 0x97}, {"code 0x0001: ENTER inside the body that starts at 0x0000"}},
      // CALL 0005 lands on the operand of LDLITBYTE in the public B at 0004.
      {"call into a body", {0x99, 0x05, 0x00, 0x97, 0xA6, 0x97, 0x97},
       {"code 0x0005: starts inside the body or record at 0x0004 (up to 0x0007)"}, {{"B", 4, 0}}},
      {"call beyond the code", {0x99, 0x00, 0x01, 0x97},
       {"code 0x0000: body 0x0100 lies outside the code (4 bytes)"}},
      // MENU 0002: byte 0x97 is no menu record's 247.
      {"menu run on code", {0xF6, 0x03, 0x00, 0x97},
       {"code 0x0003: no menu record here (byte 0 is not 247)"}},
      // CALLEXT 0004: an entry's flag byte is 0x20 or 0, its name a
      // zero-terminated text in the code.
      {"external entry with another flag", {0x93, 0x04, 0x00, 0x97, 0x21, 0x09, 0, 0, 0, 'F', 0},
       {"code 0x0000: CALLEXT 0x0004 lands on no external procedure entry"}},
      {"external entry naming beyond the code", {0x93, 0x04, 0x00, 0x97, 0x20, 0x10, 0, 0, 0, 'F', 0},
       {"code 0x0000: CALLEXT 0x0004 lands on no external procedure entry"}},
      {"external name without its zero", {0x93, 0x04, 0x00, 0x97, 0x20, 0x09, 0, 0, 0, 'F'},
       {"code 0x0000: CALLEXT 0x0004 lands on no external procedure entry"}},
  };
  for (const CodeCase& c : cases) EXPECT_EQ(faults_of(program(c.code, c.publics)), c.faults) << c.what;
}

}  // namespace
