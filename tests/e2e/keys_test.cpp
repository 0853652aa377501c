// Key bindings end to end: top-level key assignments with a prefix key, a
// key definition with the prompt keys, a command map, and the diagnostics
// of keys that cannot be bound. Byte values used below:
//   0x28 AddLine   0x29 DelLine   0x09 BegLine   0x0A EndLine   0x50C lProcess
//   0x97 RET       0x99 CALL      0x9F PUSHINT   0xA4 LDZERO    0xA7 LDLITINT
//   0xBA LDSTR     0xFC prefix of the commands 0x500..0x5FF
// Key codes: a character is its byte, Ctrl 0x0200, Alt 0x0400 (a letter in
// lower case under either), a named key its number with 0x1000: F1 0x1070,
// F2 0x1071, F3 0x1072, Escape 0x101B, HelpLine 0x100E.
#include "e2e_support.h"

using omlc_e2e::blanks;
using omlc_e2e::bytes;
using omlc_e2e::map_line;
using omlc_e2e::ScratchDirectory;
using omlc_e2e::summary_row;

namespace {

class KeyBindings : public ScratchDirectory {
 protected:
  // Compiles a data file from keys/ under the name source.s (or .si), with
  // a map file.
  omlc_e2e::RunResult compile(const std::string& data, const std::string& extension = ".s") {
    copy_data("keys/" + data + extension, "source" + extension);
    return run({"-q", "-m", "source" + extension});
  }
};

// Mark, signature, version 0x3060, kind 0, and four entry points none.
const std::string file_start = bytes({0xFF, 0xFF}) + "Tavix" + bytes({0x60, 0x30, 0x00}) + std::string(16, '\xFF');
const std::string no_description = bytes({0, 0, 0, 0, 0, 0});

// The main record of a source with code but without Main: length 20, place
// -1, kind 1, eight zero bytes, the name's length 8 and the name; 4 + 22
// bytes with the table's head.
const std::string publics_without_main = bytes({26, 0, 1, 0, 0x14, 0x00, 0xFF, 0xFF, 0x01, 0, 0, 0, 0, 0, 0, 0, 0,
                                                0x08}) +
                                         "++main++";

}  // namespace

// Go is RET at 0. <Ctrl K><Ctrl B> AddLine() is one command: the body goes
// and the key gets 40. <Ctrl K><x> Go() and <F1> Go() are one call of Go:
// 256 + 0. <Alt a> keeps its two commands and RET at 1: 257. The second
// <F1> runs other code (106); the third is the same call again (nothing
// happens); <Ctrl K> alone is already a prefix (106). <F2> has no body: its
// RET stays at 4 and nothing is bound.
TEST_F(KeyBindings, PrefixKeyWithSecondKeysAndRepeatedKeys) {
  auto result = compile("prefix");
  EXPECT_EQ(result.output, console(".",
                                   "Warning 1106  (9,1)      Duplicate key defined... ignored\n"
                                   "Warning 1106  (11,1)     Duplicate key defined... ignored\n",
                                   true));
  EXPECT_EQ(result.exit_code, 1);
  const std::string key_tables =
      bytes({0x01, 0x00,              // one table
             0x2B, 0x00, 0x00, 0x00,  // at 2: 43 bytes, the top-level keys
             // first keys at 6: no name, 3 keys: Ctrl K, F1, Alt a
             0x00, 0x03, 0x00, 0x6B, 0x02, 0x70, 0x10, 0x61, 0x04,
             0x15, 0x00, 0x00, 0x80,  // Ctrl K: its second keys 21 bytes on, at 27
             0x00, 0x01, 0x00, 0x00,  // F1: 256, Go
             0x01, 0x01, 0x00, 0x00,  // Alt a: 257, the body at 1
             // second keys at 27: the name 2 "K" and its zero (length 3), 2 keys: Ctrl B, x
             0x03, 0x02, 0x4B, 0x00, 0x02, 0x00, 0x62, 0x02, 0x78, 0x00,
             0x28, 0x00, 0x00, 0x00,    // AddLine
             0x00, 0x01, 0x00, 0x00});  // Go
  const std::string code = bytes({0x97,               // Go
                                  0x28, 0x29, 0x97,   // <Alt a>
                                  0x97});             // <F2>
  // Sections: key tables 45 bytes at 0, publics 26 at 45, code 5 at 71.
  const std::string expected = file_start + bytes({45, 0, 0, 0, 0, 0, 26, 0, 45, 0, 0, 0, 5, 0, 71, 0, 0, 0}) +
                               no_description + key_tables + publics_without_main + code;
  EXPECT_EQ(read_file("source.mac"), expected);
  // What stays of the key assignments counts as procedure code: 3 + 1.
  const std::string map = "Map file of: " + path("source.s") + "\r\n\r\n" + blanks(47) + "Code   Stack\r\n" +
                          map_line("Proc:    ", "Go", "1", "0") + map_line("KeyDef:  ", "unnamed", "45", "0") +
                          "\r\n" + blanks(25) + "*** Summary ***\r\n\r\n" + summary_row("Proc:    ", "5") +
                          summary_row("Binary:  ", "0") + summary_row("Publics: ", "26") +
                          summary_row("KeyDef:  ", "45") + summary_row("Menu:    ", "0") +
                          summary_row("Help:    ", "0") + summary_row("Data:    ", "0") +
                          summary_row("Variable:", "0") + "\r\nTotal" + blanks(38) + "      76\r\n";
  EXPECT_EQ(read_file("source.map"), map);
}

// The key definition PromptKeys binds Escape, and the key named by the
// constant MyKey (0x1071); it is used by its name, so no note. <0x1070> is
// F1 (note 5). The help line's text stays as a body at 0 (LDSTR, length 11,
// the text, RET: 15 bytes); F3 followed by the help line is a prefix whose
// second key runs the body at 15.
TEST_F(KeyBindings, KeyDefinitionHelpLineAndKeysByNumberAndConstant) {
  auto result = compile("keydef");
  EXPECT_EQ(result.output, console(".", "Note    0005  (6,1)      ORV name for key <0x1070> is <F1>\n", true));
  EXPECT_EQ(result.exit_code, 0);
  const std::string key_tables =
      bytes({0x02, 0x00,              // two tables
             0x25, 0x00, 0x00, 0x00,  // at 2: 37 bytes, the top-level keys
             // first keys at 6: F1, HelpLine, F3
             0x00, 0x03, 0x00, 0x70, 0x10, 0x0E, 0x10, 0x72, 0x10,
             0x09, 0x00, 0x00, 0x00,  // BegLine
             0x00, 0x01, 0x00, 0x00,  // the body at 0
             0x15, 0x00, 0x00, 0x80,  // F3: its second keys at 27
             // "F3" and its zero (length 3), one key: HelpLine, the body at 15
             0x03, 0x46, 0x33, 0x00, 0x01, 0x00, 0x0E, 0x10, 0x0F, 0x01, 0x00, 0x00,
             0x13, 0x80, 0x00, 0x00,  // at 39: 19 bytes, a key definition's
             // first keys at 43: Escape, MyKey
             0x00, 0x02, 0x00, 0x1B, 0x10, 0x71, 0x10, 0x28, 0x00, 0x00, 0x00, 0x29, 0x00, 0x00, 0x00});
  const std::string code = bytes({0xBA, 0x0B, 0x00}) + "Press a key" + bytes({0x97, 0xBA, 0x06, 0x00}) + "Second" +
                           bytes({0x97});
  // Sections: key tables 58 bytes at 0, publics 26 at 58, code 25 at 84.
  const std::string expected = file_start + bytes({58, 0, 0, 0, 0, 0, 26, 0, 58, 0, 0, 0, 25, 0, 84, 0, 0, 0}) +
                               no_description + key_tables + publics_without_main + code;
  EXPECT_EQ(read_file("source.mac"), expected);
  // The first table's growth counts the area's 2-byte count.
  const std::string map = read_file("source.map");
  EXPECT_NE(map.find(map_line("KeyDef:  ", "unnamed", "39", "0") + map_line("KeyDef:  ", "PromptKeys", "19", "0")),
            std::string::npos)
      << map;
}

// OnStart is RET at 0. The command map begins at 1: the startup hook
// (CALL 0, RET) at 1, the cell for Keys at 5; [AddLine] runs one command
// (41) and its body goes; [BegLine] keeps its body at 7: LDLITINT of the
// map itself (patched to the record at 17), PUSHINT, LDZERO, PUSHINT,
// lProcess, RET; [EndLine] is a lone RET at 16. The record at 17: 3
// entries, the hooks, flags 3, the cell at 5, the command numbers and what
// each runs. Keys' table follows the empty top-level one at 10.
TEST_F(KeyBindings, CommandMapWithHooksAndEntries) {
  auto result = compile("cmdmap", ".si");
  EXPECT_EQ(result.output, console("...", "", true, ".si"));
  EXPECT_EQ(result.exit_code, 0);
  const std::string key_tables = bytes({0x02, 0x00,                          // two tables
                                        0x08, 0x00, 0x00, 0x00, 0, 0, 0, 0,  // the empty top-level table
                                        0x08, 0x80, 0x00, 0x00, 0, 0, 0, 0});  // Keys at 10, empty
  const std::string code = bytes({0x97,                                // OnStart
                                  0x99, 0x00, 0x00, 0x97,              // startup hook
                                  0x0A, 0x00,                          // the cell: Keys' table at 10
                                  0xA7, 0x11, 0x00, 0x9F, 0xA4, 0x9F,  // [BegLine]: Map at 17, 0
                                  0xFC, 0x0C, 0x97,                    // lProcess, RET
                                  0x97,                                // [EndLine]
                                  0x03, 0x00,                          // the record: 3 entries
                                  0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,  // default, prologue, epilogue
                                  0x01, 0x00, 0xFF, 0xFF,              // startup at 1, cleanup
                                  0x03, 0x00, 0x05, 0x00,              // flags, the cell at 5
                                  0x28, 0x09, 0x0A,                    // AddLine, BegLine, EndLine
                                  0x29, 0x00, 0x07, 0x01, 0x10, 0x01});  // 41, 256 + 7, 256 + 16
  // Sections: key tables 18 bytes at 0, publics 26 at 18, code 42 at 44.
  const std::string expected = file_start + bytes({18, 0, 0, 0, 0, 0, 26, 0, 18, 0, 0, 0, 42, 0, 44, 0, 0, 0}) +
                               no_description + key_tables + publics_without_main + code;
  EXPECT_EQ(read_file("source.mac"), expected);
  // From the map's start to its record's end; the row is summed in internal
  // mode.
  const std::string map = "Map file of: " + path("source.si") + "\r\n\r\n" + blanks(47) + "Code   Stack\r\n" +
                          map_line("Proc:    ", "OnStart", "1", "0") + map_line("CmdMap:  ", "Map", "41", "0") +
                          map_line("KeyDef:  ", "unnamed", "10", "0") + map_line("KeyDef:  ", "Keys", "8", "0") +
                          "\r\n" + blanks(25) + "*** Summary ***\r\n\r\n" + summary_row("Proc:    ", "1") +
                          summary_row("Binary:  ", "0") + summary_row("Publics: ", "26") +
                          summary_row("KeyDef:  ", "18") + summary_row("CmdMap:  ", "41") +
                          summary_row("Menu:    ", "0") + summary_row("Help:    ", "0") +
                          summary_row("Data:    ", "0") + summary_row("Variable:", "0") + "\r\nTotal" + blanks(38) +
                          "      86\r\n";
  EXPECT_EQ(read_file("source.map"), map);
}

// Keys that cannot be bound: each at its key literal, the third key of a
// line at that key; compilation goes on, and a stale compiled file of the
// same name is removed.
TEST_F(KeyBindings, UnreadableKeysAreReportedAndNothingIsWritten) {
  write_file("source.mac", "stale");
  auto result = compile("unreadable");
  EXPECT_EQ(result.output, console("",
                                   "Error   2213  (1,1)      unknown key <Foo>\n"
                                   "Error   2213  (2,1)      unknown key 'Foo' in <Ctrl Foo>\n"
                                   "Error   2216  (3,9)      Too many keys in definition\n"
                                   "Warning 1106  (5,1)      Duplicate key defined... ignored\n",
                                   false));
  EXPECT_EQ(result.exit_code, 2);
  EXPECT_FALSE(exists("source.mac"));
}

// Declarations that end the compilation, each with its position.
TEST_F(KeyBindings, FatalDiagnosticsOfKeyDefinitionsAndCommandMaps) {
  expect_fatal_cases("keys", {
      {"redeclared", "..", "Error   2327  (4,8)      duplicate identifier 'K'\n"},
      {"wrong_end", ".", "Error   2336  (2,5)      identifier 'K' expected\n"},
      {"undefined_body", "", "Error   2335  (1,6)      Undefined symbol 'Nothing' encountered\n"},
      {"cmdmap_field", ".", "Error   2335  (2,3)      Undefined symbol 'bogus' encountered\n"},
      {"cmdmap_command", ".", "Error   2334  (2,4)      Unknown command 'Bogus'\n"},
      {"cmdmap_keydef", "..", "Error   2336  (4,12)     'KeyDef' type expected\n"},
  });
}

// The top-level table's list of 1364 keys takes 1 + 2 + 6 * 1364 = 8187
// bytes after the area's count and the table head (6 bytes): 8193, one more
// than the area's 8192, so the table is refused whole. The keys are named
// by constants (30000 and up), which draw no note.
TEST_F(KeyBindings, KeyTableAreaOverflowIsOutOfMemory) {
  std::string source;
  for (int i = 0; i < 1364; ++i) source += "constant k" + std::to_string(i) + " = " + std::to_string(30000 + i) + "\n";
  for (int i = 0; i < 1364; ++i) source += "<k" + std::to_string(i) + "> AddLine()\n";
  write_file("source.s", source);
  auto result = run({"-q", "source.s"});
  EXPECT_EQ(result.output, console("", "Error   2304  (0,0)      Out of Memory\n", false));
  EXPECT_EQ(result.exit_code, 2);
  EXPECT_FALSE(exists("source.mac"));
  // One key fewer fits: 6 + 1 + 2 + 6 * 1363 = 8187 bytes.
  source.clear();
  for (int i = 0; i < 1363; ++i) source += "constant k" + std::to_string(i) + " = " + std::to_string(30000 + i) + "\n";
  for (int i = 0; i < 1363; ++i) source += "<k" + std::to_string(i) + "> AddLine()\n";
  write_file("source.s", source);
  result = run({"-q", "source.s"});
  EXPECT_EQ(result.exit_code, 0) << result.output;
  EXPECT_EQ(read_file("source.mac").substr(26, 2), bytes({0xFB, 0x1F}));  // section 0: 8187 bytes
}
