// The reference pages say what the compiler's tables and rules say. Each
// expected row is written out from the tables of the vocabulary:
//   AddLine 0x28 boolean, call kind 1; AddLine+ (string by value, integer
//     as 32 bits, the last one omissible): an omitted integer is 0.
//   SubStr (string, integer, integer, the last omissible): SubStr's
//     omitted length is 255.
//   HookDisplay: four procedures that may be left empty.
//   Flip: none without arguments; Flip+ (string) gives a string.
//   FindFirst (string, integer) boolean, hint "See FindFirstFile() command".
//   Down boolean, a repeat count; Str (integer, omissible integer), a
//     string of at most 32, named like the keyword str; GetData (data
//     definition, integer) string, internal; Addr (any variable) integer,
//     no command; Query an editor variable; SetStr internal, the setting
//     number and a string.
//   TabWidth: integer, word 156 at 3923, range 1..255, initially 8.
//   MouseBlockType: set by the four names. BlockBegLine: read through
//     command 0x31D only. LeftHandedMouse: boolean without a place, hint
//     "Instead, use the Windows Control Panel to set this option".
//   FontName: string 23, at most 32 characters, initially "Courier New".
//   HelpReplaceAttr: one word with three other variables.
//   _OVERWRITE_ 2, _ATEOL_ -1 (no hexadecimal form for a negative value).
//   F1 0x1070; GreyEnter 0x900D; KeyPad5 0x2035; Grey* 0x802A; Spacebar
//   the space 0x0020; Shift with the backquote is the tilde 0x007E, with
//   the backslash the bar 0x007C (escaped in a table).
#include "reference/command_page.h"
#include "reference/constant_page.h"
#include "reference/key_page.h"
#include "reference/markdown.h"
#include "reference/variable_page.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The page holds the line whole.
void expect_line(const std::string& page, const std::string& line) {
  EXPECT_NE(("\n" + page).find("\n" + line + "\n"), std::string::npos) << line;
}

void expect_no_line_with(const std::string& page, const std::string& text) {
  EXPECT_EQ(page.find(text), std::string::npos) << text;
}

}  // namespace

TEST(ReferencePages, CommandsShowTheirCallsResultsAndNotes) {
  const std::string page = reference::command_page();
  expect_line(page, "| `AddLine()`<br>`AddLine(string, [integer = 0])` | boolean |  |");
  expect_line(page, "| `SubStr(string, integer, [integer = 255])` | string |  |");
  expect_line(page, "| `HookDisplay(procedure?, procedure?, procedure?, procedure?)` | none |  |");
  expect_line(page, "| `Flip()`<br>`Flip(string)` | none<br>string |  |");
  expect_line(page, "| `FindFirst(string, integer)` | boolean | not supported: See FindFirstFile() command |");
  expect_line(page, "| `Down([integer])` | boolean | the argument is a repeat count |");
  expect_line(page, "| `Str(integer, [integer = 0])` | string, at most 32 characters | written `str(...)`: the name "
                    "is a keyword, see the guide's operands |");
  expect_line(page, "| `GetData(datadef, integer)` | string | internal |");
  expect_line(page, "| `Addr(variable)` | integer | gives the variable's address |");
  expect_line(page, "| `Query(editor variable)` | the variable's type |  |");
  expect_line(page, "| `SetStr(integer, string)` | string | the setting's number, from `cfgint` or `cfgstr`; internal |");
  // The forms with arguments are no commands of their own.
  expect_no_line_with(page, "AddLine+");
}

TEST(ReferencePages, EditorVariablesShowTypeValuesAndAccess) {
  const std::string page = reference::variable_page();
  expect_line(page, "| `TabWidth` | integer | 1 .. 255 | 8 | yes | yes |  | yes |  |");
  expect_line(page, "| `MouseBlockType` | integer | `_INCLUSIVE_`, `_NON_INCLUSIVE_`, `_LINE_`, `_COLUMN_` | 0 | yes | "
                    "yes |  | yes |  |");
  expect_line(page, "| `BlockBegLine` | integer |  |  | yes |  |  |  | at run time, through a command |");
  expect_line(page, "| `LeftHandedMouse` | boolean | 0 .. 1 |  |  |  |  | yes | obsolete: Instead, use the Windows "
                    "Control Panel to set this option |");
  expect_line(page, "| `FontName` | string | up to 32 characters | `\"Courier New\"` | yes | yes |  | yes |  |");
  expect_line(page, "| `HelpReplaceAttr` | integer | not checked | 23 | yes | yes |  | yes | one setting with "
                    "`HelpSubTopicAttr`, `HelpTextAttr`, `HelpTopicAttr` |");
}

TEST(ReferencePages, NamedConstantsShowTheirValues) {
  const std::string page = reference::constant_page();
  expect_line(page, "| `_OVERWRITE_` | 2 | 0x2 |");
  expect_line(page, "| `_ATEOL_` | -1 |  |");
}

TEST(ReferencePages, KeysShowEveryWrittenFormWithItsCode) {
  const std::string page = reference::key_page();
  expect_line(page, "| `<F1>` | 0x1070 |");
  expect_line(page, "| `<GreyEnter>` | 0x900D |");
  expect_line(page, "| `<KeyPad5>` | 0x2035 |");
  expect_line(page, "| `<Grey*>` | 0x802A |");
  expect_line(page, "| `<Spacebar>` | 0x0020 |");
  expect_line(page, "| ``<Shift `>`` | `<~>` | 0x007E |");
  expect_line(page, "| `<Shift \\>` | `<\\|>` | 0x007C |");
  // A one-character name alone is the character's key, not the keypad's.
  expect_no_line_with(page, "| `<5>` |");
  expect_no_line_with(page, "<KeyPadPgUp>");
}

// Code spans hold backquotes, and table cells bars.
TEST(ReferencePages, MarkdownKeepsAnyTextIntact) {
  EXPECT_EQ(reference::code("a"), "`a`");
  EXPECT_EQ(reference::code("a`b"), "``a`b``");
  EXPECT_EQ(reference::code("`"), "`` ` ``");
  EXPECT_EQ(reference::table_row({"a|b", "c"}), "| a\\|b | c |\n");
  EXPECT_EQ(reference::table_head({"A", "B"}), "| A | B |\n| --- | --- |\n");
  EXPECT_EQ(reference::hexadecimal(0x2A, 4), "0x002A");
}
