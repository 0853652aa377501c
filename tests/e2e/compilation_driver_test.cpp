#include "e2e_support.h"

using omlc_e2e::bytes;
using omlc_e2e::ScratchDirectory;

namespace {

class CompilationDriver : public ScratchDirectory {};

}  // namespace

TEST_F(CompilationDriver, DescriptionLinesGoIntoTheCompiledMacroFile) {
  copy_data("descriptions.s");
  auto result = run({"-q", "descriptions"});
  EXPECT_EQ(result.output, "\nFile: " + path("descriptions.s") + "\nCompiling...\nWriting output to file '" +
                               path("descriptions.mac") + "'\n");
  EXPECT_EQ(result.exit_code, 0);
  // The second line "Second" is compressed: every byte occurs once, so the
  // table holds S c d e n o in byte order, then eight zero bytes. Nibbles:
  // length 0,6; then S=0 e=3 c=1 o=5 n=4 d=2; packed low nibble first:
  // 60 30 51 24. Block: count 01 00, 14 table bytes, 4 stream bytes = 20.
  std::string block = bytes({0x01, 0x00, 0x53, 0x63, 0x64, 0x65, 0x6E, 0x6F, 0, 0, 0, 0, 0, 0, 0, 0,
                             0x60, 0x30, 0x51, 0x24});
  std::string expected =
      bytes({0xFF, 0xFF}) + "Tavix" + bytes({0x60, 0x30, 0x00}) +  // mark, signature, version 0x3060, kind 0
      std::string(16, '\xFF') +                                     // no Main, WhenLoaded, WhenPurged, MainMenu
      bytes({0, 0, 0, 0, 0, 0}) +                                   // key tables: size 0 at 0
      bytes({4, 0, 0, 0, 0, 0}) +                                   // publics: 4 bytes at 0
      bytes({0, 0, 4, 0, 0, 0}) +                                   // code: 0 bytes at 4
      bytes({30, 0, 10, 0, 0, 0}) +                                 // description: 10 + 20 bytes, first line 10
      "First line" + block +                                        // the description area
      bytes({4, 0, 0, 0});                                          // publics table: 4 bytes, no records
  EXPECT_EQ(read_file("descriptions.mac"), expected);
}

TEST_F(CompilationDriver, SourcesThatCannotStartADeclaration) {
  struct Case {
    const char* data;
    std::string diagnostic;
  };
  const Case cases[] = {
      {"empty.s", "Error   2326  (1,1)      Unexpected end-of-file\n"},
      {"stray_identifier.s", "Error   2333  (2,3)      syntax error\n"},
      // Line 2 is ESC ] 0 ; owned BEL, which would set the terminal's title:
      // ESC (0x1B) shows as "^[", its partner 0x5B in caret notation.
      {"escape_character.s", "Error   2346  (2,1)      Invalid character '^[' (0x1b)\n"},
  };
  for (const Case& c : cases) {
    copy_data(c.data, "source.s");
    write_file("source.mac", "old");
    auto result = run({"-q", "source"});
    EXPECT_EQ(result.output, "\nFile: " + path("source.s") + "\nCompiling...\n" + c.diagnostic) << c.data;
    EXPECT_EQ(result.exit_code, 2);
    EXPECT_FALSE(exists("source.mac")) << c.data;
  }
}

TEST_F(CompilationDriver, MapFileSurvivesErrorsButNotAFatalStop) {
  copy_data("descriptions.s");
  run({"-q", "-m", "-dN=1x", "descriptions"});  // a non-fatal error
  EXPECT_TRUE(exists("descriptions.map"));
  EXPECT_FALSE(exists("descriptions.mac"));
  copy_data("empty.s");
  run({"-q", "-m", "empty"});  // a fatal error ends the run inside the driver
  EXPECT_FALSE(exists("empty.map"));
}
