// Whole compilations of help and data definitions: their compressed lines
// worked out by hand, their headers, calls that name them, forward
// declarations, the map lines they add and their diagnostics. Instruction
// bytes used below:
//   0x97 RET  0x9F PUSHINT  0xA7 LDLITINT  0xF8 0x5D InsertData (0x15D)
//   0xF8 0x5E QuickHelp (0x15E)
// A compressed block is the line count (16 bits), the 14 most frequent
// bytes (ties to the smaller byte, 0 when none is left) and nibbles, two to
// a byte with the first in the low half: per line its length (high nibble
// first), then a table index per byte, or 15, a count - 2 and an index for
// a run.
#include "e2e_support.h"


using omlc_e2e::blanks;
using omlc_e2e::bytes;
using omlc_e2e::macro_file;
using omlc_e2e::summary_row;

namespace {

class HelpDefinitions : public omlc_e2e::SourceCompilation {
 protected:
  HelpDefinitions() : SourceCompilation("help") {}
};

// A map entry line of a help or data definition: no marker, the name in 32
// columns, its bytes and no stack.
std::string map_line(const std::string& label, const std::string& name, int code_bytes) {
  std::string code = std::to_string(code_bytes);
  return label + " " + name + blanks(32 - name.size()) + blanks(8 - code.size()) + code + "       0\r\n";
}

}  // namespace

// Info: the header (byte 0 is 0; flags 0x0080, y not given; height 3 lines;
// width 4, the longest line; x 5), the title, then the lines abc, the empty
// line and aaaa. a occurs 5 times, b and c once: the table is a, b, c and
// eleven zeros. Nibbles: 0 3 (length), 0 1 2; 0 0; 0 4, 15 2 0 (a run of
// four a's): 0x30 0x10 0x02 0x00 0xF4 0x02.
// Names: the line bb; the table b and thirteen zeros; nibbles 0 2, 0 0 (two
// frequent bytes are coded singly): 0x20 0x00.
// Main passes each definition's address as a word (passing code 3).
TEST_F(HelpDefinitions, HelpAndDataWithTheirCompressedLines) {
  auto result = compile("info", {"-m"});
  EXPECT_EQ(result.output, console("...", "", true));
  EXPECT_EQ(result.exit_code, 0);
  const std::string info = bytes({0x00, 0x80, 0x00, 3, 4, 0, 5, 0, 0, 0}) +  // 0: header
                           bytes({2}) + "Hi" +                                // 10: title
                           bytes({3, 0}) + "abc" + std::string(11, '\0') +    // 13: 3 lines, table
                           bytes({0x30, 0x10, 0x02, 0x00, 0xF4, 0x02});       // 29: nibbles; 35 bytes
  const std::string names = bytes({1, 0}) + "b" + std::string(13, '\0') +     // 35: 1 line, table
                            bytes({0x20, 0x00});                              // 51: nibbles; 18 bytes
  const std::string main = bytes({0xA7, 0, 0, 0x9F, 0xF8, 0x5E,               // 53: QuickHelp(Info)
                                  0xA7, 35, 0, 0x9F, 0xF8, 0x5D,              // InsertData(Names)
                                  0x97});
  EXPECT_EQ(read_file("source.mac"), macro_file(53, info + names + main));
  const std::string map = read_file("source.map");
  for (const std::string& line : {map_line("Help:    ", "Info", 35), map_line("Data:    ", "Names", 18),
                                  summary_row("Help:    ", "35"), summary_row("Data:    ", "18")})
    EXPECT_NE(map.find(line), std::string::npos) << line << map;
}

// Later and Empty are used before their definitions. Empty has no lines and
// takes no bytes: its address is KeyAssignments', which has no lines
// either and an empty title. Later's header: flags 0x0040 (x not given),
// height 2 and width 20 as given, y 1. Its line Later has five bytes that
// occur once each: the table L, a, e, r, t and nine zeros; nibbles 0 5,
// 0 1 4 2 3 and a 0 to fill the last byte.
TEST_F(HelpDefinitions, ForwardDeclaredAndEmpty) {
  auto result = compile("forward");
  EXPECT_EQ(result.output, console("....", "", true));
  EXPECT_EQ(result.exit_code, 0);
  const std::string main = bytes({0xA7, 24, 0, 0x9F, 0xF8, 0x5E,           // 0: QuickHelp(Later)
                                  0xA7, 13, 0, 0x9F, 0xF8, 0x5D, 0x97});   // InsertData(Empty), RET
  const std::string key_assignments = bytes({0, 0xC0, 0, 0, 0, 0, 0, 0, 0, 0, 0});  // 13: header, no title
  const std::string later = bytes({0, 0x40, 0, 2, 20, 0, 0, 0, 1, 0, 0}) +            // 24: header, no title
                            bytes({1, 0}) + "Laert" + std::string(9, '\0') +          // 35: 1 line, table
                            bytes({0x50, 0x10, 0x24, 0x03});                          // 51: nibbles
  EXPECT_EQ(read_file("source.mac"), macro_file(0, main + key_assignments + later));
}

TEST_F(HelpDefinitions, Diagnostics) {
  struct Case {
    std::string data;
    std::string diagnostics;
  };
  for (const Case& c : {
           Case{"not_constant", "Error   2212  (3,3)      constant string required\n"
                                "Note    0001  (2,9)      'Lines' declared but never used\n"},
           Case{"unknown_option", "Error   2207  (2,3)      Unknown menu option 'history'\n"
                                  "Note    0001  (1,9)      'Info' declared but never used\n"},
           Case{"wrong_name", "Error   2336  (3,5)      identifier 'Info' expected\n"},
       }) {
    auto result = compile(c.data);
    EXPECT_EQ(result.output, console(".", c.diagnostics, false)) << c.data;
    EXPECT_EQ(result.exit_code, 2) << c.data;
    EXPECT_FALSE(exists("source.mac")) << c.data;
  }
}

// A line longer than 255 bytes keeps its first 255 with a warning; lines
// that do not fit into the code buffer when compressed end the run, and
// neither the compiled macro file nor the map file is left.
TEST_F(HelpDefinitions, LinesThatDoNotFit) {
  write_file("source.s", "datadef Long\n  \"" + std::string(300, 'x') + "\"\nend\n");
  auto long_line = run({"-q", "source.s"});
  EXPECT_EQ(long_line.output, console(".",
                                     "Warning 1105  (2,3)      String truncated\n"
                                     "Note    0001  (1,9)      'Long' declared but never used\n",
                                     true));
  EXPECT_EQ(long_line.exit_code, 1);
  // One line of 255 x's: a run of 17 takes 3 nibbles, 15 of them cover it.
  EXPECT_EQ(read_file("source.mac").size(), 50u + 4u + 2 + 14 + (2 + 15 * 3 + 1) / 2);

  // Printable characters without quote and backslash, so that hardly any
  // byte is frequent: nearly every byte takes three nibbles.
  std::string alphabet;
  for (char c = ' '; c <= '~'; ++c)
    if (c != '"' && c != '\\') alphabet += c;
  std::string text = "helpdef Big\n";
  for (int line = 0; line < 200; ++line) {
    std::string characters;
    for (int i = 0; i < 250; ++i) characters += alphabet[static_cast<std::size_t>(line * 7 + i) % alphabet.size()];
    text += "  \"" + characters + "\"\n";
  }
  write_file("source.s", text + "end\n");
  auto too_long = run({"-q", "-m", "source.s"});
  EXPECT_EQ(too_long.output, console(".", "Error   2332  (202,1)    Macro too long\n", false));
  EXPECT_EQ(too_long.exit_code, 2);
  EXPECT_FALSE(exists("source.mac"));
  EXPECT_FALSE(exists("source.map"));
}

// The configuration-bearing file begins with the configuration area, whose
// bytes 50 to 53 hold the offset of KeyAssignments' compressed lines (any
// letter case): after its 10-byte header and empty title, 11.
TEST_F(HelpDefinitions, KeyAssignmentsOffsetInTheConfigurationArea) {
  copy_data("help/key_assignments.ui", "source.s");  // an interface source, compiled on its own
  auto result = run({"-q", "source.s"});
  EXPECT_EQ(result.output, console("..", "", true));  // the configuration section and the help
  EXPECT_EQ(result.exit_code, 0);
  const std::string file = read_file("source.mac");
  ASSERT_GT(file.size(), 54u);
  EXPECT_EQ(file[9], '\x01');  // kind: carries a configuration area
  EXPECT_EQ(file.substr(50, 4), omlc_e2e::long_word(11));
}
