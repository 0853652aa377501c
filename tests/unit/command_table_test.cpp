/*
 * Checks the command table's rows and the name indexes built over them. Whole-table tests cover
 * the row count, the grouping by first letter, the sharing of parameter lists, call kinds, repeat
 * counts and hints. Hand-copied sample rows pin individual fields. Lookup tests first restart the
 * compilation, because find_command takes its mode from that run's sources and internal rows are
 * found only in internal mode. The index and name-order tests use small constexpr tables, so some
 * of their checks are static_asserts that fail the build rather than a test.
 */
#include "vocabulary/command_table.h"

#include "bound_module_records.h"
#include "compiler/context.h"
#include "compiler/declarations.h"
#include "files/options.h"
#include "compiler_records.h"
#include "vocabulary_test_support.h"
#include "vocabulary/first_letter_index.h"
#include "vocabulary/letter_case.h"
#include "vocabulary/name_order.h"
#include "vocabulary/name_sorted_index.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using vocabulary::CommandRow;
using vocabulary::command_rows;
// Looked up as the compiler does, in the run's internal mode.
const vocabulary::CommandRow* find_command(std::string_view name) {
  // The mode is read from whatever run was last started, so a lookup's result depends on the most
  // recent compilation.restart and the options it was given.
  return vocabulary::find_command(name, source::internal_mode(omlc_test::sources()));
}
using Pairs = std::vector<std::pair<std::uint32_t, std::uint32_t>>;

// Flattening to (type, passing) pairs lets parameter lists be compared by value, both as map keys
// in the sharing test and against the hand-written samples.
Pairs pairs_of(const CommandRow& row) {
  Pairs pairs;
  for (const vocabulary::Parameter& parameter : row.parameters) pairs.emplace_back(parameter.type, parameter.passing);
  return pairs;
}

// Rows are reached by exact spelling through the shared test helper over the whole table.
const CommandRow& row_named(std::string_view name) { return omlc_test::row_named(command_rows(), name); }

using omlc_test::lower;
using omlc_test::upper;

// ---- The table's shape ----

TEST(CommandTable, HasEveryRowWithNamesThatFitTheirSlots) {
  // The index test depends on this count too: there the last letter range must end at 788.
  EXPECT_EQ(command_rows().size(), 788u);
  for (const CommandRow& row : command_rows()) {
    EXPECT_LE(row.name.size(), 30u) << row.name;
    // Folding first lets names that begin with an upper-case letter pass the a–z check, which
    // matches the index's one range per letter.
    char first = vocabulary::to_lower(row.name.front());
    EXPECT_TRUE(first >= 'a' && first <= 'z') << row.name;
  }
}

// Neighbours are checked in pairs. First letters may never decrease, and within one letter each
// name must compare strictly below the next. compare_names folds case, so two spellings of one
// name would fail here.
TEST(CommandTable, IsGroupedByFirstLetterAndSortedInNameOrderWithinEachGroup) {
  auto rows = command_rows();
  for (std::size_t i = 1; i < rows.size(); ++i) {
    char before = vocabulary::to_lower(rows[i - 1].name.front());
    char here = vocabulary::to_lower(rows[i].name.front());
    EXPECT_LE(before, here) << rows[i].name;
    if (before == here) {
      EXPECT_LT(vocabulary::compare_names(rows[i - 1].name, rows[i].name), 0) << rows[i].name;
    }
  }
}

// list_of keeps the first data pointer seen for each distinct list of pairs. A later row with
// equal pairs but a different pointer is reported as holding a copy. The set counts distinct
// pointers.
TEST(CommandTable, RowsWithTheSameParametersShareOneList) {
  std::map<Pairs, const vocabulary::Parameter*> list_of;
  std::set<const vocabulary::Parameter*> lists;
  for (const CommandRow& row : command_rows()) {
    if (!row.has_parameters()) {
      // A row without parameters cannot have any omissible ones.
      EXPECT_EQ(row.omissible, 0) << row.name;
      continue;
    }
    EXPECT_LE(row.omissible, row.parameters.size()) << row.name;
    // emplace leaves an existing entry untouched, so entry->second is the first row's pointer even
    // when this row adds nothing new.
    auto [entry, added] = list_of.emplace(pairs_of(row), row.parameters.data());
    EXPECT_EQ(entry->second, row.parameters.data()) << row.name << " has a copy of a shared list";
    lists.insert(row.parameters.data());
  }
  // The rows use 107 different parameter lists.
  EXPECT_EQ(lists.size(), 107u);
}

// A kind-one row has no parameters of its own and hands over to the next table row. In 63 of the
// 64 cases that next row is its name followed by "+". The one exception is isAutoLoaded, which
// hands over to isAutoLoaded2.
TEST(CommandTable, EveryCallKindOneRowHandsArgumentsToTheRowAfterIt) {
  auto rows = command_rows();
  int plus_pairs = 0;
  int kind_one = 0;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (rows[i].kind() != vocabulary::call_kind::arguments_in_next_row) continue;
    ++kind_one;
    ASSERT_LT(i + 1, rows.size());
    EXPECT_FALSE(rows[i].has_parameters()) << rows[i].name;
    EXPECT_EQ(&vocabulary::row_for_call_with_arguments(rows[i]), &rows[i + 1]);
    if (rows[i + 1].name == std::string(rows[i].name) + "+")
      ++plus_pairs;
    else
      EXPECT_EQ(rows[i].name, "isAutoLoaded");
  }
  EXPECT_EQ(plus_pairs, 63);
  EXPECT_EQ(kind_one, 64);
  // Every "+" row is the arguments row of the row before it.
  int plus_rows = 0;
  // With exactly 63 names ending in "+", every "+" row is accounted for by the pairs counted
  // above.
  for (const CommandRow& row : rows)
    if (row.name.back() == '+') ++plus_rows;
  EXPECT_EQ(plus_rows, 63);

  const CommandRow& auto_loaded = row_named("isAutoLoaded");
  EXPECT_EQ(vocabulary::row_for_call_with_arguments(auto_loaded).name, "isAutoLoaded2");
  const CommandRow& ordinary = row_named("AddLine+");
  // A row of another kind, here an arguments row itself, maps to itself.
  EXPECT_EQ(&vocabulary::row_for_call_with_arguments(ordinary), &ordinary);
  // A row outside the table never reaches past itself.
  CommandRow copy = row_named("AddLine");
  // The sample rows give AddLine call kind 1, so this copy is a kind-one row. It still maps to
  // itself, because its next neighbour is not a table row.
  EXPECT_EQ(&vocabulary::row_for_call_with_arguments(copy), &copy);
}

TEST(CommandTable, RepeatCountRowsAreExactlyTheMovementAndDeletionCommands) {
  const std::set<std::string_view> expected = {
      "BackSpace", "DelAnyChar", "DelChar", "DelLeftWord", "DelLine", "DelRightWord", "Down", "DupLine",
      "KillLine", "Left", "NextChar", "PageDown", "PageUp", "PrevChar", "Right", "RollDown", "RollDown2",
      "RollLeft", "RollRight", "RollUp", "RollUp2", "ScrollDown", "ScrollLeft", "ScrollRight", "ScrollUp",
      "SplitLine", "TabLeft", "TabRight", "Up", "WordLeft", "WordRight"};
  std::set<std::string_view> found;
  for (const CommandRow& row : command_rows()) {
    // Every repeat-count row must be of the ordinary kind and take no parameters.
    if (!row.takes_repeat_count()) continue;
    found.insert(row.name);
    EXPECT_EQ(row.kind(), vocabulary::call_kind::ordinary) << row.name;
    EXPECT_FALSE(row.has_parameters()) << row.name;
  }
  // The size is checked before the set so that a row added or lost shows up as a plain count.
  EXPECT_EQ(found.size(), 31u);
  EXPECT_EQ(found, expected);
}

TEST(CommandTable, SpecialCallKindsBelongToTheirCommands) {
  namespace kind = vocabulary::call_kind;
  const std::map<std::string_view, int> expected = {
      {"Query", kind::query},        {"Toggle", kind::toggle},       {"Set", kind::set},
      {"QueryInt", kind::query_int}, {"QueryStr", kind::query_str},  {"SetInt", kind::set_int},
      {"SetStr", kind::set_str},     {"ToggleInt", kind::toggle_int}, {"Format", kind::output_items},
      {"Message", kind::output_items}, {"Warn", kind::output_items}, {"Write", kind::output_items},
      {"WriteLine", kind::output_items}};
  std::map<std::string_view, int> found;
  for (const CommandRow& row : command_rows())
    if (row.kind() > kind::arguments_in_next_row) found[row.name] = row.kind();
  EXPECT_EQ(found, expected);
}

// ---- Sample rows, copied by hand from the command list ----

struct SampleRow {
  std::string_view name;
  bool internal;
  std::uint32_t result;
  // Compared with row.result_length. Most samples hold 255, while string results such as ChrSet,
  // FFSizeStr and VersionStr hold smaller lengths.
  int length;
  int code;
  // Compared with the raw row.call_kind field, not with kind(). RollUp holds 0x40 here, yet the
  // repeat-count test expects its kind() to be ordinary.
  int call_kind;
  int omissible;
  Pairs parameters;
};

// Each sample is looked up by exact name and compared field by field. SCOPED_TRACE puts the
// sample's name on any failure.
TEST(CommandTable, SampleRowsMatchTheCommandList) {
  const SampleRow samples[] = {
      {"AbandonEditor", false, 0x11, 255, 0x123, 0, 1, {{0x12, 3}}},
      {"AddLine", false, 0x11, 255, 0x28, 1, 0, {}},
      {"AddLine+", false, 0x11, 255, 0x14C, 0, 1, {{0x28, 5}, {0x12, 4}}},
      {"Addr", false, 0x12, 255, 0xFFFF, 0, 0, {{0x800, 1}}},
      {"AskFilename", false, 0x11, 255, 0x424, 0, 2, {{0x28, 8}, {0xC28, 0x10}, {0x12, 7}, {0x12, 7}}},
      {"ChrSet", false, 0x28, 32, 0x356, 0, 0, {{0x28, 5}}},
      {"DecodeDTA", false, 0x28, 80, 0, 0, 0, {{0x28, 0xB}}},
      {"Disable", false, 0, 255, 0x501, 0, 0, {{0x3000, 3}}},
      {"FFSizeStr", false, 0x28, 15, 0x3B0, 0, 0, {}},
      {"Flip", false, 0, 255, 0x2F, 1, 0, {}},
      {"Flip+", false, 0x28, 255, 0x322, 0, 0, {{0x28, 1}}},
      {"GetBit", false, 0x12, 255, 0x510, 0, 0, {{0x428, 0xB}, {0x12, 3}}},
      {"GetData", true, 0x28, 255, 0x37B, 0, 0, {{0x6000, 3}, {0x12, 4}}},
      {"GetDrive", false, 0x24, 255, 0x104, 0, 0, {}},
      {"HookDisplay", false, 0, 255, 0x335, 0, 0, {{0x42, 0x8003}, {0x42, 0x8003}, {0x42, 0x8003}, {0x42, 0x8003}}},
      {"Intr", false, 0, 255, 0, 0, 0, {{0x12, 3}, {0x100, 4}}},
      {"lProcess", true, 0x12, 255, 0x50C, 0, 0, {{0x4000, 3}, {0x12, 3}}},
      {"MenuStr", false, 0x28, 255, 0x311, 0, 0, {{0x5000, 3}, {0x12, 3}}},
      {"Message", false, 0, 255, 0x14F, 10, 0, {}},
      {"PopWinOpen", false, 0x11, 255, 0x114, 0, 0,
       {{0x12, 3}, {0x12, 3}, {0x12, 3}, {0x12, 3}, {0x12, 3}, {0x28, 5}, {0x12, 2}}},
      {"PrintChar", false, 0x11, 255, 0x121, 0, 0, {{0x24, 2}}},
      {"QueryInt", true, 0, 255, 0, 5, 0, {}},
      {"QuickHelp", false, 0x11, 255, 0x15E, 0, 0, {{0x7000, 3}}},
      {"RollUp", false, 0x11, 255, 0xF, 0x40, 0, {}},
      {"SetMenuBar", false, 0x12, 255, 0x37F, 0, 0, {{0x5C12, 3}}},
      {"Str", false, 0x28, 32, 0x30C, 0, 1, {{0x12, 4}, {0x12, 3}}},
      {"StrFind", false, 0x12, 255, 0x46F, 0, 3, {{0x28, 8}, {0x28, 8}, {0x28, 8}, {0x12, 7}, {0xC12, 7}}},
      {"Toggle", false, 0x12, 255, 0, 3, 0, {}},
      {"UnHook", false, 0x12, 255, 0x161, 0, 0, {{0x42, 3}}},
      {"VersionStr", false, 0x28, 23, 0x468, 0, 0, {}},
      {"WriteFile", true, 0x11, 255, 0x180, 0, 1, {{0x28, 0x40FF}, {0x12, 3}, {0x12, 3}}},
      {"ZoomWindow", false, 0x11, 255, 0x4E, 0, 0, {}},
  };
  for (const SampleRow& sample : samples) {
    SCOPED_TRACE(std::string(sample.name));
    const CommandRow& row = row_named(sample.name);
    EXPECT_EQ(row.internal, sample.internal);
    EXPECT_EQ(row.result_type, sample.result);
    EXPECT_EQ(row.result_length, sample.length);
    EXPECT_EQ(row.code, sample.code);
    EXPECT_EQ(row.call_kind, sample.call_kind);
    EXPECT_EQ(row.omissible, sample.omissible);
    // The parameter list is compared in order, so swapping two entries fails even when the types
    // match.
    EXPECT_EQ(pairs_of(row), sample.parameters);
  }
}

// Hinted rows must all have code 0, as DecodeDTA and Intr also do in the samples. The exact map
// match means no other row carries a hint.
TEST(CommandTable, UnsupportedCommandsCarryTheirHints) {
  const std::map<std::string_view, std::string_view> expected = {
      {"AddrPageSize", ""},
      {"ExecCmd", ""},
      {"GetVideoInfo", ""},
      {"InByte", ""},
      {"InWord", ""},
      {"Intr", ""},
      {"OutByte", ""},
      {"OutWord", ""},
      {"BuildPickBuffer", "See BuildPickBufferEx() command"},
      {"DecodeDTA", "See FFName() and related functions"},
      {"DecodePickBuffer", "See PBName() and related functions"},
      {"FindFirst", "See FindFirstFile() command"},
      {"FindNext", "See FindNextFile() command"},
      {"SetDTA", "See FindFirstFile() and related functions"},
  };
  std::map<std::string_view, std::string_view> found;
  for (const CommandRow& row : command_rows()) {
    if (!row.has_hint()) continue;
    found[row.name] = row.hint;
    EXPECT_EQ(row.code, 0) << row.name;
  }
  EXPECT_EQ(found, expected);
}

// ---- Lookup ----

class CommandLookup : public omlc_test::CompilerTest {};

TEST_F(CommandLookup, FindsEveryRowByItsNameInAnyLetterCase) {
  // Internal-mode options make internal rows visible. Each row must then come back as its own
  // pointer under three spellings.
  compilation.restart(omlc_test::internal_mode_options());
  for (const CommandRow& row : command_rows()) {
    EXPECT_EQ(find_command(row.name), &row) << row.name;
    EXPECT_EQ(find_command(lower(row.name)), &row) << row.name;
    EXPECT_EQ(find_command(upper(row.name)), &row) << row.name;
  }
  const CommandRow* up_case = find_command("UpCase");
  ASSERT_NE(up_case, nullptr);
  // A mixed-case spelling must reach the same row as the others.
  for (std::string_view spelling : {"upcase", "UPCASE", "uPcAsE", "Upcase"}) EXPECT_EQ(find_command(spelling), up_case);
}

TEST_F(CommandLookup, FindsNothingForNamesThatAreNoCommand) {
  compilation.restart(omlc_test::internal_mode_options());
  // At 64 bytes this name is longer than any row name, which fits 30.
  const std::string long_name(64, 'a');
  // The list covers the empty string, prefixes, extensions and names that start with a byte other
  // than a letter. '@' and '[' sit just below 'A' and just above 'Z'.
  for (std::string_view name : {"", "Add", "AddLin", "AddLineX", "AddLine++", "ZoomWindows", "Zzz", "Aa", "jump",
                                "1AddLine", "+", " AddLine", "\xC1" "ddLine", "@ddLine", "[ddLine"})
    EXPECT_EQ(find_command(name), nullptr) << name;
  EXPECT_EQ(find_command(long_name), nullptr);
}

TEST_F(CommandLookup, NamesBeginningWithAnUnderscoreAreNeverCommands) {
  compilation.restart(omlc_test::internal_mode_options());
  // Underscores are refused even when the rest, as in _AddLine and _Message, is a real command.
  for (std::string_view name : {"_AddLine", "_", "_insert_", "_Message"}) EXPECT_EQ(find_command(name), nullptr) << name;
}

TEST_F(CommandLookup, InternalRowsAreHiddenOutsideInternalMode) {
  // Started without options, the run is not in internal mode, so internal rows must stay hidden.
  compilation.restart();
  int internal_rows = 0;
  for (const CommandRow& row : command_rows()) {
    if (row.internal) {
      ++internal_rows;
      EXPECT_EQ(find_command(row.name), nullptr) << row.name;
    } else {
      EXPECT_EQ(find_command(row.name), &row) << row.name;
    }
  }
  // There are 65 internal rows; WriteFile and GetData are among them in the samples.
  EXPECT_EQ(internal_rows, 65);
  EXPECT_EQ(find_command("WriteFile"), nullptr);
  // UpCase is found in internal mode in the test above but not here, so it is an internal row.
  EXPECT_EQ(find_command("upcase"), nullptr);

  compilation.restart(omlc_test::internal_mode_options());
  ASSERT_NE(find_command("WriteFile"), nullptr);
  // The lower-case spelling still reaches WriteFile's row, with the code 0x180 listed in the
  // samples.
  EXPECT_EQ(find_command("writefile")->code, 0x180);
}

TEST(FirstLetterIndex, RangesCoverEachLetterAndEmptyLettersFindNothing) {
  // The command table: "a" begins the table, one row each for "j", "x", "y"
  // and "z", and the last range ends with the table.
  const auto& index = vocabulary::command_index();
  // range_start(n) is the first row of letter n, and range_start(letter_count) is one past the
  // last row.
  EXPECT_EQ(index.range_start(0), 0u);
  EXPECT_EQ(index.range_start(vocabulary::letter_count), 788u);
  for (char letter : {'j', 'x', 'y', 'z'}) {
    int n = letter - 'a';
    // The difference between neighbouring starts is the number of rows for that letter.
    EXPECT_EQ(index.range_start(n + 1) - index.range_start(n), 1u) << letter;
  }
  EXPECT_EQ(command_rows()[index.range_start('j' - 'a')].name, "JoinLine");
  // lower_case_name gives the folded spelling of the row at that position.
  EXPECT_EQ(index.lower_case_name(index.range_start('z' - 'a')), "zoomwindow");

  // A small table without "b" and "c": their ranges are empty.
  static constexpr std::string_view small_names[] = {"Alpha", "alphabet", "Delta", "delta2", "Echo"};
  // Worked through: 'a' holds rows 0–1, 'b' and 'c' are empty, so starts 1, 2 and 3 are all 2. 'd'
  // holds rows 2–3, giving start 4 = 4, and 'e' holds row 4, giving start 5 = 5.
  constexpr vocabulary::FirstLetterIndex small(small_names);
  static_assert(small.in_name_order());
  EXPECT_EQ(small.range_start(1), 2u);
  EXPECT_EQ(small.range_start(2), 2u);
  EXPECT_EQ(small.range_start(3), 2u);
  EXPECT_EQ(small.range_start(4), 4u);
  EXPECT_EQ(small.range_start(5), 5u);
  // Lookups that land in an empty range find nothing.
  EXPECT_EQ(small.find("Bravo"), std::nullopt);
  EXPECT_EQ(small.find("charlie"), std::nullopt);
  EXPECT_EQ(small.find("ALPHABET"), 1u);
  EXPECT_EQ(small.find("DELTA2"), 3u);
  EXPECT_EQ(small.find("echo"), 4u);
  // A name whose letter lies past every row finds nothing.
  EXPECT_EQ(small.find("Zulu"), std::nullopt);
}

TEST(FirstLetterIndex, NamesAlikeInTheirFirstEightBytesAreToldApartByTheWholeName) {
  // Folded to upper case: SETHELP < SETHELPLEVE < SETHELPLEVEL <
  // SETHELPLEVELX < SETHELPLINE; all but the first begin with the same eight
  // bytes, SETHELPL, and the first with SETHELP and a zero where it ends.
  static constexpr std::string_view names[] = {"SetHelp", "SetHelpLeve", "SetHelpLevel", "SetHelpLevelX",
                                               "SetHelpLine"};
  // The constructor is constexpr, so in_name_order can be checked at compile time.
  constexpr vocabulary::FirstLetterIndex index(names);
  static_assert(index.in_name_order());
  EXPECT_EQ(index.find("SETHELP"), 0u);
  EXPECT_EQ(index.find("sethelpleve"), 1u);
  EXPECT_EQ(index.find("SETHELPLEVEL"), 2u);
  EXPECT_EQ(index.find("SetHelpLevelx"), 3u);
  EXPECT_EQ(index.find("sethelpline"), 4u);
  // The absent names are prefixes or extensions that share a first byte run with the stored names.
  for (std::string_view absent : {"SetHel", "SetHelpL", "SetHelpLev", "SetHelpLevelY", "SetHelpLinee"})
    EXPECT_EQ(index.find(absent), std::nullopt) << absent;
  // A zero byte is a byte of the name, not its end.
  EXPECT_EQ(index.find(std::string_view("SetHelp\0", 8)), std::nullopt);
  // A trailing zero makes this a 12-byte name, which differs from the 11-byte SetHelpLeve.
  EXPECT_EQ(index.find(std::string_view("SetHelpLeve\0", 12)), std::nullopt);
}

// What the check beside each table refuses: letters out of order, a name
// twice in another letter case, a name out of order within its letter, a
// name that does not begin with a letter.
static constexpr std::string_view letters_swapped[] = {"Delta", "Alpha"};
static constexpr std::string_view twice[] = {"Alpha", "ALPHA"};
static constexpr std::string_view within_letter[] = {"alphabet", "Alpha"};
static constexpr std::string_view no_letter[] = {"_Alpha", "Beta"};
// These checks run at namespace scope, so a table the check wrongly accepts stops the build.
static_assert(!vocabulary::FirstLetterIndex(letters_swapped).in_name_order());
static_assert(!vocabulary::FirstLetterIndex(twice).in_name_order());
static_assert(!vocabulary::FirstLetterIndex(within_letter).in_name_order());
static_assert(!vocabulary::FirstLetterIndex(no_letter).in_name_order());

namespace {

// Has only a name field, which is all that NameSortedIndex is shown to read here.
struct NamedRow {
  std::string_view name;
};

}  // namespace

TEST(NameSortedIndex, FindsRowsKeptInAnyOrderInAnyLetterCase) {
  // The rows are deliberately unsorted, and each find must return a pointer into this very array.
  static constexpr NamedRow rows[] = {{"Zeta"}, {"alpha"}, {"Mu"}, {"al"}};
  constexpr vocabulary::NameSortedIndex index(rows);
  static_assert(index.names_distinct());
  EXPECT_EQ(index.find("ZETA"), &rows[0]);
  EXPECT_EQ(index.find("Alpha"), &rows[1]);
  EXPECT_EQ(index.find("mu"), &rows[2]);
  EXPECT_EQ(index.find("AL"), &rows[3]);
  // "a" and "alp" are prefixes of stored names and "alphas" an extension; none of them match.
  for (std::string_view absent : {"", "a", "alp", "alphas", "Zeta2", "Omega"})
    EXPECT_EQ(index.find(absent), nullptr) << absent;
  static constexpr NamedRow twice[] = {{"Mu"}, {"Zeta"}, {"MU"}};
  // Mu and MU are the same name once case is folded.
  static_assert(!vocabulary::NameSortedIndex(twice).names_distinct());
}

TEST(NameOrder, FoldsToUpperCaseComparesUnsignedAndPutsShorterNamesFirst) {
  using vocabulary::compare_names;
  EXPECT_EQ(compare_names("AddLine", "ADDLINE"), 0);
  EXPECT_LT(compare_names("AddLine", "AddLine+"), 0);  // ends first
  EXPECT_LT(compare_names("AddLine+", "AddLineX"), 0);  // '+' (0x2B) below 'X'
  // '3' is 0x33, which is below 'A' at 0x41.
  EXPECT_LT(compare_names("is32BitApp", "isAlpha"), 0);  // '3' below 'A'
  // '_' (0x5F) lies between the upper-case (0x41..0x5A) and lower-case
  // letters: after folding to upper case it sorts after every letter.
  EXPECT_GT(compare_names("a_", "AZ"), 0);
  EXPECT_GT(compare_names("a\xC0", "az"), 0);  // unsigned: 0xC0 above 'Z'
  EXPECT_TRUE(vocabulary::same_name("fRead", "FREAD"));
  // A longer name is never the same name, even when it shares every byte of the shorter one.
  EXPECT_FALSE(vocabulary::same_name("fRead", "fRead2"));
}

// ---- Parameter modifiers of external procedures ----

TEST(ParameterModifiers, NameTheirPassingCodesInAnyLetterCase) {
  // Unknown words, including the prefixes "strp" and "str" and the extension "bytes", give -1.
  const std::pair<std::string_view, int> cases[] = {
      {"byte", 2},    {"WORD", 3},    {"Long", 4},       {"strval", 5},  {"StrPtr", 11},
      {"strptrref", 13}, {"STRREF", 12}, {"cstrval", 6},
      {"dword", -1},  {"", -1},       {"strp", -1},      {"bytes", -1},  {"str", -1},
  };
  for (auto [word, code] : cases) EXPECT_EQ(vocabulary::passing_code_of_modifier(word), code) << word;
}

class ModifierReport : public omlc_test::CompilerTest {};

TEST_F(ModifierReport, AnUnknownModifierIsAnUndefinedSymbol) {
  // A known modifier returns its code and prints nothing.
  EXPECT_EQ(compiler::passing_code_of_modifier_or_report(cx, "strref"), 12);
  EXPECT_EQ(output(), "");
  // 335 is fatal: the run ends with exit code 2.
  EXPECT_EQ(exit_code_of([&] { compiler::passing_code_of_modifier_or_report(cx, "dword"); }), 2);
  // The message quotes the modifier as written.
  EXPECT_NE(output().find("Undefined symbol 'dword' encountered"), std::string::npos);
}

}  // namespace
