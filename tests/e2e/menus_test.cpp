// Menus and menu bars end to end: the records with their hot keys, value
// fields, help texts and key labels, MainMenu in its entry-point slot, and
// the diagnostics of menus that cannot be compiled. Byte values used below:
//   0x28 AddLine   0x29 DelLine   0x97 RET   0x99 CALL   0xAD LDGLBB
//   0xBA LDSTR     0xF6 MENU      0xF7 the mark of a menu record
// Item flags: 0x00050000 close all before (the default), 0x00080000
// divider, 0x01000000 help text, 0x02000000 runs code, 0x0C000000 integer
// value field. Menu flags: 0x0001 history, 0x0008 an item has help, 0x0010
// Escape closes, 0x0020 menu bar, 0x0040 no x, 0x0080 no y, 0x0100 keys
// shown, 0x0200 check boxes.
#include "e2e_support.h"

using omlc_e2e::blanks;
using omlc_e2e::bytes;
using omlc_e2e::map_line;
using omlc_e2e::ScratchDirectory;
using omlc_e2e::summary_row;

namespace {

class Menus : public ScratchDirectory {
 protected:
  // Compiles a data file from menus/ under the name source.s, with a map
  // file.
  omlc_e2e::RunResult compile(const std::string& data) {
    copy_data("menus/" + data + ".s", "source.s");
    return run({"-q", "-m", "source.s"});
  }
};

std::string word(int value) { return bytes({value & 0xFF, (value >> 8) & 0xFF}); }
std::string long_word(std::uint32_t value) { return word(value & 0xFFFF) + word(value >> 16); }
std::string counted(const std::string& text) { return bytes({static_cast<int>(text.size())}) + text; }
std::string literal(const std::string& text) { return bytes({0xBA}) + word(static_cast<int>(text.size())) + text; }

const std::string mark_and_version = bytes({0xFF, 0xFF}) + "Tavix" + bytes({0x60, 0x30, 0x00});
const std::string no_entry = long_word(0xFFFFFFFF);
const std::string no_description = bytes({0, 0, 0, 0, 0, 0});

// The main record: length 20, Main's place, kind 1, eight zero bytes, the
// name's length 8 and the name; 4 + 22 bytes with the table's head.
std::string publics(int main_place) {
  return bytes({26, 0, 1, 0, 0x14, 0x00}) + word(main_place) + bytes({0x01, 0, 0, 0, 0, 0, 0, 0, 0, 0x08}) +
         "++main++";
}

}  // namespace

// count is the global integer 3 at 0; Save is RET at 4; <Ctrl S> runs Save
// (256 + 4) and <F5> AddLine (40). The menu File begins at 5 with the LDSTR
// of its title and of each item text, which stay in the code; "&Open" runs
// AddLine and "Sa&ve" runs Save, so neither body stays; the value field of
// "&Count" is the body at 37 (LDGLBB 0, RET). The record at 65 has five
// items; "A&&B\&C" shows "A&B&C" with the hot key "&" at column 4, and the
// divider has no hot key. Main at 159 runs the menu. After the compilation
// the labels "F5" (at 163) and Ctrl S (at 166: the combination byte 2 and
// "S") follow the code; the width grows from 16 ("Count" + 2 + 2 check
// boxes + 4 + 3) to 17 ("Save" + 4, + 6 for "Ctrl S", + 3).
TEST_F(Menus, MenuWithHotKeysValueFieldHelpAndKeyLabels) {
  auto result = compile("menu");
  EXPECT_EQ(result.output, console("...", "", true));
  EXPECT_EQ(result.exit_code, 0);
  const std::string key_tables = bytes({0x01, 0x00, 0x13, 0x00, 0x00, 0x00,  // one table of 19 bytes
                                        0x00, 0x02, 0x00, 0x73, 0x02, 0x74, 0x10}) +  // Ctrl s, F5
                                 long_word(0x104) + long_word(40);
  const std::string record =
      bytes({0xF7, 0xD8, 0x03,  // flags: keys, Escape, no x, no y, help, check boxes
             0x05, 0x11, 0x00, 0x00, 0x00, 0x00, 0x00}) +  // 5 items, width 17, history 0, x 0, y 0
      counted("File") + counted("File") + "ovc&" + bytes({0}) +  // name, title, hot keys
      long_word(0x02050000) + bytes({1}) + counted("Open") + word(40) + word(163) +
      long_word(0x02050000) + bytes({3}) + counted("Save") + word(0x104) + word(166) +
      long_word(0x0D000000) + bytes({1}) + counted("Count") + counted("How many") + word(37) + bytes({4}) +
      long_word(0x00050000) + bytes({4}) + counted("A&B&C") + long_word(0x00080000) + bytes({0}) + counted("-");
  const std::string code = bytes({0x03, 0x00, 0x00, 0x00, 0x97}) + literal("File") + literal("&Open") +
                           literal("Sa&ve") + literal("&Count") + bytes({0xAD, 0x00, 0x97}) +
                           literal("How many") + literal("A&&B\\&C") + literal("-") + record +
                           bytes({0xF6, 0x41, 0x00, 0x97}) + "F5" + bytes({0, 0x02}) + "S" + bytes({0});
  ASSERT_EQ(code.size(), 169u);
  // Main at 159; sections: key tables 21 bytes at 0, publics 26 at 21,
  // code 169 at 47.
  const std::string expected = mark_and_version + long_word(159) + no_entry + no_entry + no_entry +
                               bytes({21, 0, 0, 0, 0, 0, 26, 0, 21, 0, 0, 0, 169, 0, 47, 0, 0, 0}) + no_description +
                               key_tables + publics(159) + code;
  EXPECT_EQ(read_file("source.mac"), expected);
  // The menu's line counts from its title to the record's end (5 to 159);
  // the labels count to the menu total.
  const std::string map = "Map file of: " + path("source.s") + "\r\n\r\n" + blanks(47) + "Code   Stack\r\n" +
                          map_line("Proc:    ", "Save", "1") + map_line("Menu:    ", "File", "154") +
                          map_line("Proc:    ", "Main", "4") + map_line("KeyDef:  ", "unnamed", "21") + "\r\n" +
                          blanks(25) + "*** Summary ***\r\n\r\n" + summary_row("Proc:    ", "5") +
                          summary_row("Binary:  ", "0") + summary_row("Publics: ", "26") +
                          summary_row("KeyDef:  ", "21") + summary_row("Menu:    ", "160") +
                          summary_row("Help:    ", "0") + summary_row("Data:    ", "0") +
                          summary_row("Variable:", "4") + "\r\nTotal" + blanks(38) + "     216\r\n";
  EXPECT_EQ(read_file("source.map"), map);
}

// Edit looks its keys up in Keys (F2 runs AddLine) and runs DelLine for
// "&Delete", which has no command of its own; it has a history and x 10,
// y 2. View shows no keys and Escape does not close it. The menu bar
// MainMenu at 132 opens them through bodies that stay (MENU, RET at 109 and
// 121); its width is the sum of its items' (4 + 2 each), and its hot keys
// come in lower and in upper case.
TEST_F(Menus, MenuBarMainMenuWithOptions) {
  auto result = compile("bar");
  EXPECT_EQ(result.output, console("....", "", true));
  EXPECT_EQ(result.exit_code, 0);
  const std::string key_tables = bytes({0x02, 0x00, 0x08, 0x00, 0x00, 0x00, 0, 0, 0, 0,  // the empty top-level table
                                        0x0D, 0x80, 0x00, 0x00,                          // Keys at 10: 13 bytes
                                        0x00, 0x01, 0x00, 0x71, 0x10}) +                 // F2
                                 long_word(40);
  const std::string edit = bytes({0xF7, 0x11, 0x01, 0x02, 0x0A, 0x01, 0x0A, 0x00, 0x02, 0x00}) + counted("Edit") +
                           counted("") + "cd" + long_word(0x02050000) + bytes({1}) + counted("Cut") + word(40) +
                           word(185) + long_word(0x02050000) + bytes({1}) + counted("Delete") + word(41) +
                           word(0xFFFF);
  const std::string view = bytes({0xF7, 0xC0, 0x00, 0x01, 0x06, 0x00, 0x00, 0x00, 0x00, 0x00}) + counted("View") +
                           counted("") + "z" + long_word(0x02050000) + bytes({1}) + counted("Zoom") + word(40);
  const std::string bar = bytes({0xF7, 0x38, 0x00, 0x02, 0x0C, 0x01, 0x01, 0x00, 0x01, 0x00}) +
                          counted("MainMenu") + counted("") + "evEV" + long_word(0x02000000) + bytes({1}) +
                          counted("Edit") + word(256 + 109) + long_word(0x03000000) + bytes({1}) + counted("View") +
                          counted("Look") + word(256 + 121);
  const std::string code = literal("&Cut") + literal("&Delete") + edit + literal("&Zoom") + view + literal("&Edit") +
                           bytes({0xF6, 17, 0, 0x97}) + literal("&View") + bytes({0xF6, 72, 0, 0x97}) +
                           literal("Look") + bar + "F2" + bytes({0});
  ASSERT_EQ(code.size(), 188u);
  // MainMenu at 132; sections: key tables 23 bytes at 0, publics 26 at 23,
  // code 188 at 49.
  const std::string expected = mark_and_version + no_entry + no_entry + no_entry + long_word(132) +
                               bytes({23, 0, 0, 0, 0, 0, 26, 0, 23, 0, 0, 0, 188, 0, 49, 0, 0, 0}) + no_description +
                               key_tables + publics(0xFFFF) + code;
  EXPECT_EQ(read_file("source.mac"), expected);
}

// A menu bar item names its menu alone or calls it, with or without a
// title; a "(" on the next line begins the next item's text. File's item
// text (LDSTR, 8 bytes at 0) stays; its AddLine body becomes the binding
// 40 and goes; its record at 8 is 31 bytes (no key is bound, so the label
// slot stays 0xFFFF). MainMenu at 39: "&Bare" at 39 and its body at 47,
// MENU 8 and RET, as the body of "&Call" at 59 after its text at 51; the
// body of "&Titled" at 73 loads "T" and runs MENUT 8. The record at 81
// binds 256 + 47, 256 + 59 and 256 + 73; width 6 + 6 + 8.
TEST_F(Menus, MenuBarItemNamesItsMenuOrCallsIt) {
  auto result = compile("bar_forms");
  EXPECT_EQ(result.output, console("..", "", true));
  EXPECT_EQ(result.exit_code, 0);
  const std::string file = bytes({0xF7, 0xD0, 0x01, 0x01, 0x06, 0x00, 0x00, 0x00, 0x00, 0x00}) + counted("File") +
                           counted("") + "o" + long_word(0x02050000) + bytes({1}) + counted("Open") + word(40) +
                           word(0xFFFF);
  const std::string bar = bytes({0xF7, 0x30, 0x00, 0x03, 0x14, 0x01, 0x01, 0x00, 0x01, 0x00}) +
                          counted("MainMenu") + counted("") + "bctBCT" + long_word(0x02000000) + bytes({1}) +
                          counted("Bare") + word(256 + 47) + long_word(0x02000000) + bytes({1}) + counted("Call") +
                          word(256 + 59) + long_word(0x02000000) + bytes({1}) + counted("Titled") + word(256 + 73);
  const std::string code = literal("&Open") + file + literal("&Bare") + bytes({0xF6, 8, 0, 0x97}) +
                           literal("&Call") + bytes({0xF6, 8, 0, 0x97}) + literal("&Titled") + literal("T") +
                           bytes({0xF7, 8, 0, 0x97}) + bar;
  ASSERT_EQ(code.size(), 145u);
  // MainMenu at 81; sections: no key tables, publics 26 at 0, code 145 at
  // 26.
  const std::string expected = mark_and_version + no_entry + no_entry + no_entry + long_word(81) +
                               bytes({0, 0, 0, 0, 0, 0, 26, 0, 0, 0, 0, 0, 145, 0, 26, 0, 0, 0}) + no_description +
                               publics(0xFFFF) + code;
  EXPECT_EQ(read_file("source.mac"), expected);
}

// A value field of width -4 is aligned the other way but takes 4 columns,
// beside the key label as in the menu's width: "Count" + 2, + 4 + 3 for
// the field makes 14, and the label "F5" of AddLine (bound to <F5>) adds
// 2 + 3: width 19. count is the global integer 3 at 0; MainMenu's text at
// 4, its value field's body at 13 (LDGLBB 0, RET), its record at 16 and
// the label at 55.
TEST_F(Menus, NegativeFieldWidthTakesItsRoomBesideTheKeyLabel) {
  auto result = compile("negative_field");
  EXPECT_EQ(result.output, console(".", "", true));
  EXPECT_EQ(result.exit_code, 0);
  const std::string key_tables = bytes({0x01, 0x00, 0x0D, 0x00, 0x00, 0x00,  // one table of 13 bytes
                                        0x00, 0x01, 0x00, 0x74, 0x10}) +      // F5
                                 long_word(40);
  const std::string record =
      bytes({0xF7, 0xD0, 0x01, 0x01, 0x13, 0x00, 0x00, 0x00, 0x00, 0x00}) + counted("MainMenu") + counted("") + "c" +
      long_word(0x0E050000) + bytes({1}) + counted("Count") + word(13) + bytes({0xFC}) + word(40) + word(55);
  const std::string code = bytes({0x03, 0x00, 0x00, 0x00}) + literal("&Count") + bytes({0xAD, 0x00, 0x97}) + record +
                           "F5" + bytes({0});
  ASSERT_EQ(code.size(), 58u);
  // MainMenu at 16; sections: key tables 15 bytes at 0, publics 26 at 15,
  // code 58 at 41.
  const std::string expected = mark_and_version + no_entry + no_entry + no_entry + long_word(16) +
                               bytes({15, 0, 0, 0, 0, 0, 26, 0, 15, 0, 0, 0, 58, 0, 41, 0, 0, 0}) + no_description +
                               key_tables + publics(0xFFFF) + code;
  EXPECT_EQ(read_file("source.mac"), expected);
}

// An option that menus do not take, a menu without a selectable item, and
// a menu wider than 200: compilation goes on after each, and nothing is
// written.
TEST_F(Menus, UnknownOptionNoSelectableItemAndWideMenu) {
  write_file("source.mac", "stale");
  auto result = compile("unselectable");
  EXPECT_EQ(result.output, console(".",
                                   "Error   2207  (2,3)      Unknown menu option 'height'\n"
                                   "Error   2220  (1,1)      No selectable menu options defined\n"
                                   ".\n"
                                   "Note    0004  (6,1)      Menu width may exceed screen width\n"
                                   "Note    0001  (1,6)      'M' declared but never used\n"
                                   "Note    0001  (6,6)      'Wide' declared but never used\n",
                                   false));
  EXPECT_EQ(result.exit_code, 2);
  EXPECT_FALSE(exists("source.mac"));
}

// Menus that end the compilation, each at its position.
TEST_F(Menus, FatalDiagnostics) {
  expect_fatal_cases("menus", {
      {"redeclared", "..", "Error   2327  (4,6)      duplicate identifier 'M'\n"},
      {"text_not_constant", ".",
       "Error   2212  (3,3)      constant string required\n"
       "Error   2336  (4,3)      'end' keyword expected\n"},
      {"bar_item", ".", "Error   2336  (2,9)      'Menu' type expected\n"},
      {"bar_item_bare", ".", "Error   2336  (2,9)      'Menu' type expected\n"},
      {"bar_item_procedure", "..", "Error   2336  (4,9)      'Menu' type expected\n"},
      {"bar_item_undefined", ".", "Error   2336  (2,9)      'Menu' type expected\n"},
      {"keydef_option", ".", "Error   2336  (2,12)     'KeyDef' type expected\n"},
      {"value_field", "..", "Error   2345  (4,8)      String or Numeric expression expected\n"},
      {"wrong_end", ".", "Error   2336  (3,5)      identifier 'M' expected\n"},
  });
}

// 255 items fit; the 256th is fatal at its text.
TEST_F(Menus, TooManyItems) {
  std::string source = "menu M()\n";
  for (int i = 0; i < 256; ++i) source += "  \"x\"\n";
  write_file("source.s", source + "end\n");
  auto result = run({"-q", "source.s"});
  EXPECT_EQ(result.output, console(".", "Error   2316  (257,3)    Too many menu options\n", false));
  EXPECT_EQ(result.exit_code, 2);
}
