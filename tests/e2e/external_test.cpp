// Whole compilations of external library procedures: dll blocks with their
// entries and names, calls through EXTARGS and CALLEXT with the parameters'
// passing codes, and the diagnostics of dll and binary blocks. Instruction
// bytes used below:
//   0x93 CALLEXT  0x97 RET  0x9B EXTARGS  0x9F PUSHINT  0xA0 PUSHLONG
//   0xA5 LDONE  0xA6 LDLITBYTE  0xAE LDGLBADDR
#include "e2e_support.h"

#include <filesystem>

using omlc_e2e::blanks;
using omlc_e2e::bytes;
using omlc_e2e::long_word;
using omlc_e2e::macro_file;
using omlc_e2e::summary_row;
using omlc_e2e::word;

namespace {

class External : public omlc_e2e::SourceCompilation {
 protected:
  External() : SourceCompilation("external") {}
};

std::string binary_not_supported(int line) {
  return "Error   2227  (" + std::to_string(line) + ",1)      'Binary' not supported in the Win32 version. \n";
}

}  // namespace

// MessageBeep is entered under the name Beep and passes its integer as 32
// bits (the default of an external block, passing code 4); GetName is
// declared with "pascal" and takes a string variable by reference (code
// 12: its address and the length pair) and a word (code 3).
TEST_F(External, DllBlockAndCallsOfBothProcedures) {
  auto result = compile("dll");
  EXPECT_EQ(result.output, console(".", "", true));
  EXPECT_EQ(result.exit_code, 0);
  const std::string buffer = word(0) + std::string(20, '\0');  // 0: string buffer[20], empty
  const std::string block = bytes({0xC0}) + long_word(37) +    // 22: header, the name was in <>, at 37
                            bytes({0x20}) + long_word(48) +    // 27: MessageBeep, not pascal, name at 48
                            bytes({0x00}) + long_word(53) +    // 32: GetName, pascal, name at 53
                            std::string("user32.dll\0", 11) +  // 37
                            std::string("Beep\0", 5) +         // 48: the entry-point name after ":"
                            std::string("GetName\0", 8);       // 53: its own name
  const std::string main = bytes({0x9B, 0xA5, 0xA0,            // 61: EXTARGS, 1, PUSHLONG
                                  0x93, 27, 0,                 // CALLEXT MessageBeep
                                  0x9B, 0xAE, 0, 0, 0xA0,      // EXTARGS, buffer's address, PUSHLONG
                                  0xA6, 20, 0x9F,              // its declared length 20, PUSHINT
                                  0xA6, 20, 0x9F,              // 20 as a word: PUSHINT
                                  0x93, 32, 0,                 // CALLEXT GetName
                                  0x97});
  EXPECT_EQ(read_file("source.mac"), macro_file(61, buffer + block + main));
}

// Each ends in its numbered diagnostic, and no compiled macro file or map
// file is left behind.
TEST_F(External, BadBlocks) {
  struct Case {
    std::string data;
    std::string diagnostics;
    bool map_kept;  // after an error that is not fatal
  };
  write_file("large.bin", std::string(70000, '\x90'));
  for (const Case& c : {
           Case{"redeclared", "Error   2217  (3,8)      Error in redeclaration of 'Beep'\n", true},
           Case{"no_procedure", "Error   2336  (2,1)      'integer', 'string', or 'proc' expected\n", false},
           Case{"bad_library_name", "Error   2302  (1,5)      type mismatch error\n", false},
           Case{"bad_entry_name", "Error   2302  (2,17)     type mismatch error\n", false},
           Case{"binary_missing",
                binary_not_supported(1) + "Error   2305  (1,8)      Error opening file 'missing.bin'\n", false},
           // The file fills the code buffer: as many bytes as fit are read.
           Case{"binary_too_large", binary_not_supported(1) + "Error   2332  (2,3)      Macro too long\n", false},
       }) {
    std::filesystem::remove(path("source.map"));
    auto result = compile(c.data, {"-m"});
    EXPECT_EQ(result.output, console("", c.diagnostics, false)) << c.data;
    EXPECT_EQ(result.exit_code, 2) << c.data;
    EXPECT_FALSE(exists("source.mac")) << c.data;
    EXPECT_EQ(exists("source.map"), c.map_kept) << c.data;
  }
}

// A binary block always reports that it is not supported, so no compiled
// macro file is written; the map file shows the block: 13 bytes of
// padding after the 3 of s, the bytes 85 and 195 and the 4 of data.
TEST_F(External, BinaryBlockInTheMapFile) {
  auto result = compile("binary_values", {"-m"});
  EXPECT_EQ(result.output,
            console("", binary_not_supported(2) + "Note    0002  (1,8)      's' is assigned a value but never used\n",
                    false));
  EXPECT_EQ(result.exit_code, 2);
  EXPECT_FALSE(exists("source.mac"));
  const std::string map = read_file("source.map");
  // The entry: the label, no marker, an empty name in 32 columns, 19 code
  // bytes and the stack column of a body without a frame.
  for (const std::string& line : {"Binary:   " + blanks(32) + "      19       0\r\n", summary_row("Binary:  ", "19"),
                                  summary_row("Variable:", "7")})
    EXPECT_NE(map.find(line), std::string::npos) << line << map;
}
