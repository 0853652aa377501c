/*
 * Checks the table of editor variables and the lookup of names in it. The shape tests cover row
 * count, name length, grouping by first letter with sorting inside each group, and which places
 * each kind of row may use. Further tests check the hints of rows no longer used, hand-copied
 * sample rows, and how a row's access bits decide whether it can be set, queried or used in a
 * configuration. Lookup tests restart the compilation with or without internal mode, because the
 * local find_editor_variable reads the mode of the current run.
 */
#include "vocabulary/editor_variables.h"

#include "bound_module_records.h"
#include "files/options.h"
#include "compiler_records.h"
#include "vocabulary/letter_case.h"
#include "vocabulary/name_order.h"
#include "vocabulary_test_support.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace {

using vocabulary::EditorVariable;
using vocabulary::editor_variable_rows;

// Looked up as the compiler does, in the run's internal mode.
const EditorVariable* find_editor_variable(std::string_view name) {
  // The mode is read at each call, so the result depends on the options of the most recent
  // restart.
  return vocabulary::find_editor_variable(name, source::internal_mode(omlc_test::sources()));
}
namespace type = vocabulary::variable_type;

const EditorVariable& row_named(std::string_view name) { return omlc_test::row_named(editor_variable_rows(), name); }

using omlc_test::lower;
using omlc_test::upper;

// ---- The table's shape ----

TEST(EditorVariableTable, HasEveryRowGroupedByFirstLetterAndSortedWithinEachGroup) {
  // Neighbours are compared only by the lower-cased first letter. Within a group, compare_names
  // must be strictly less, so a name cannot appear twice.
  auto rows = editor_variable_rows();
  EXPECT_EQ(rows.size(), 276u);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_LE(rows[i].name.size(), 21u) << rows[i].name;
    char here = vocabulary::to_lower(rows[i].name.front());
    // A first letter outside a–z fails here, so no name may begin with a digit or an underscore.
    EXPECT_TRUE(here >= 'a' && here <= 'z') << rows[i].name;
    if (i == 0) continue;
    char before = vocabulary::to_lower(rows[i - 1].name.front());
    EXPECT_LE(before, here) << rows[i].name;
    if (before == here) {
      EXPECT_LT(vocabulary::compare_names(rows[i - 1].name, rows[i].name), 0) << rows[i].name;
    }
  }
}

// Settings lie in the configuration area's settings block: strings from 331
// to the last string at 3574, 16-bit words from 3611 on, every word at an
// odd position (3611 + 2n), the last one at 3991.
TEST(EditorVariableTable, PlacesAreCommandsOrSettingsOfTheRightKind) {
  // Collects string places so that two string variables at one place are caught. Word places are
  // not checked this way, and HelpReplaceAttr and HelpTopicAttr share 3649.
  std::set<std::uint32_t> string_places;
  for (const EditorVariable& row : editor_variable_rows()) {
    SCOPED_TRACE(std::string(row.name));
    EXPECT_TRUE(row.type == type::boolean || row.type == type::integer || row.type == type::string);
    // A row reached through a command keeps its command code in place, so it must have one, and it
    // carries no hint.
    if (row.is_reached_through_command()) {
      EXPECT_TRUE(row.has_place());
      EXPECT_FALSE(row.has_hint());
      continue;
    }
    // Exactly the obsolete variables have no place, and each has a hint.
    EXPECT_EQ(row.has_place(), !row.has_hint());
    if (!row.has_place()) continue;
    if (row.type == type::string) {
      EXPECT_GE(row.place, 331u);
      EXPECT_LE(row.place, 3574u);
      EXPECT_TRUE(string_places.insert(row.place).second) << "two strings at " << row.place;
    } else {
      EXPECT_GE(row.place, 3611u);
      EXPECT_LE(row.place, 3991u);
      // For example, 3649 = 3611 + 2*19 and 3991 = 3611 + 2*190.
      EXPECT_EQ((row.place - 3611) % 2, 0u);
    }
  }
  // 25 string settings, each with a variable of its own.
  EXPECT_EQ(string_places.size(), 25u);
}

TEST(EditorVariableTable, VariablesNoLongerUsedCarryTheirHints) {
  int hinted = 0;
  for (const EditorVariable& row : editor_variable_rows()) {
    if (!row.has_hint()) continue;
    ++hinted;
    if (row.name != "LeftHandedMouse") {
      EXPECT_STREQ(row.hint, "") << row.name;
    }
  }
  // Of the 40 hinted rows, LeftHandedMouse is the only one whose hint has text; the other 39 are
  // expected to be "".
  EXPECT_EQ(hinted, 40);
  EXPECT_STREQ(row_named("LeftHandedMouse").hint, "Instead, use the Windows Control Panel to set this option");
  for (std::string_view name : {"AltBlockAttr", "AltHelpTopicAttr", "AnsiColor", "AttrSet", "EliminateSnow", "MaxEMS",
                                "MaxXMS", "PrintDevice", "PrintInit", "SwapPath", "PrintAddFF", "PrintUseFF",
                                "StartupAttrSet", "UseEnhancedKbd", "UseExtendedKbdDriver"})
    EXPECT_STREQ(row_named(name).hint, "") << name;
}

// ---- Sample rows, copied by hand from the variable list and the
// configuration area's layout ----

struct SampleRow {
  std::string_view name;
  bool internal;
  int access;
  std::uint32_t type;
  std::uint32_t place;
};

TEST(EditorVariableTable, SampleRowsMatchTheVariableList) {
  // Places in hex are command codes of rows reached through commands, for example 0x202 for Attr.
  // The others are settings places, from HelpFile at 331 (the first string) to ThousandsSeparator
  // at 3991 (the last word).
  const SampleRow samples[] = {
      {"AltBlockAttr", false, 0x03, type::integer, 0},
      {"Attr", false, 0x18, type::integer, 0x202},
      {"AutoIndent", false, 0, type::integer, 3901},
      {"BlockBegCol", false, 0x10, type::integer, 0x20D},
      {"BorderFlags", true, 0, type::integer, 3987},
      {"Break", false, 0x04, type::boolean, 3965},
      {"CurrVideoMode", false, 0x18, type::integer, 0x18B},
      {"DefaultExt", false, 0, type::string, 3003},
      {"HelpFile", false, 0x04, type::string, 331},
      {"HelpLevel", true, 0x04, type::integer, 3983},
      {"HelpReplaceAttr", false, 0, type::integer, 3649},
      {"HelpTopicAttr", false, 0, type::integer, 3649},
      {"Insert", false, 0, type::boolean, 3911},
      {"LeftHandedMouse", false, 0, type::boolean, 0},
      {"MouseEnabled", false, 0x01, type::integer, 3953},
      {"PathToExe", true, 0, type::string, 1701},
      {"PrinterFontName", false, 0, type::string, 3574},
      {"StatusLineRow", false, 0x01, type::integer, 3981},
      {"TabWidth", false, 0, type::integer, 3923},
      {"ThousandsSeparator", false, 0x04, type::integer, 3991},
      {"UIFilename", false, 0x10, type::string, 0x3AD},
      {"WinClipFormat", false, 0, type::integer, 3611},
      {"X1", false, 0, type::integer, 3937},
      {"ZeroBasedTab", false, 0, type::boolean, 3815},
  };
  for (const SampleRow& sample : samples) {
    SCOPED_TRACE(std::string(sample.name));
    const EditorVariable& row = row_named(sample.name);
    EXPECT_EQ(row.internal, sample.internal);
    EXPECT_EQ(row.access, sample.access);
    EXPECT_EQ(row.type, sample.type);
    EXPECT_EQ(row.place, sample.place);
  }
}

// ---- What each access allows ----

struct AccessCase {
  std::string_view name;
  bool settable;
  bool queryable;
  bool in_config;
};

TEST(EditorVariableTable, AccessFlagsDecideSetQueryAndConfig) {
  // Worked flags: 0x01 alone still allows a query, so the 0x02 bit in 0x03 is what removes it.
  // 0x10 alone cannot be set, so the 0x08 bit in 0x18 is what adds setting through a command.
  const AccessCase cases[] = {
      {"TabWidth", true, true, true},
      {"MouseEnabled", false, true, true},   // 0x01
      {"HelpFile", true, true, false},       // 0x04
      {"AltBlockAttr", false, false, true},  // 0x03
      {"BlockBegCol", false, true, false},   // 0x10: read through a command only
      {"Attr", true, true, false},           // 0x18: changed and read through commands
  };
  for (const AccessCase& c : cases) {
    SCOPED_TRACE(std::string(c.name));
    const EditorVariable& row = row_named(c.name);
    EXPECT_EQ(row.can_be_set(), c.settable);
    EXPECT_EQ(row.can_be_queried(), c.queryable);
    EXPECT_EQ(row.allowed_in_config(), c.in_config);
  }
  // No row is changed through a command without being read through one; such
  // a variable could be set but not read.
  EditorVariable changed_only{"ChangedOnly", false, vocabulary::variable_access::changed_by_command, type::integer, 0x300};
  EXPECT_TRUE(changed_only.can_be_set());
  EXPECT_FALSE(changed_only.can_be_queried());
  EXPECT_FALSE(changed_only.allowed_in_config());
}

// Attr is changed by command 0x202 and read by the code after it; BlockBegCol
// is read by its own code.
TEST(EditorVariableTable, CommandsThatChangeAndReadAVariable) {
  const EditorVariable& attr = row_named("Attr");
  // Attr's change command is its place, and its read command is the next code. BlockBegCol and
  // ViewFindsId read at their own codes.
  EXPECT_EQ(attr.change_command(), 0x202u);
  EXPECT_EQ(attr.read_command(), 0x203u);
  EXPECT_EQ(row_named("BlockBegCol").read_command(), 0x20Du);
  EXPECT_EQ(row_named("ViewFindsId").read_command(), 0x3ABu);
}

// ---- Lookup ----

class EditorVariableLookup : public omlc_test::CompilerTest {};

TEST_F(EditorVariableLookup, FindsEveryRowByItsNameInAnyLetterCase) {
  // Internal mode is on, so every row, internal ones included, must be found. The result must
  // point at the table row itself, not at a copy.
  compilation.restart(omlc_test::internal_mode_options());
  for (const EditorVariable& row : editor_variable_rows()) {
    EXPECT_EQ(find_editor_variable(row.name), &row) << row.name;
    EXPECT_EQ(find_editor_variable(lower(row.name)), &row) << row.name;
    EXPECT_EQ(find_editor_variable(upper(row.name)), &row) << row.name;
  }
  EXPECT_EQ(find_editor_variable("tABwIDTH"), &row_named("TabWidth"));
}

TEST_F(EditorVariableLookup, FindsNothingForNamesThatAreNoVariable) {
  compilation.restart(omlc_test::internal_mode_options());
  // No variable begins with "j"; "Attr" and "AttrSet" are neighbours.
  for (std::string_view name : {"", "Att", "AttrS", "AttrSets", "TabWidth2", "Jump", "ZeroBasedTabs", "1X", "X",
                                "X2", " TabWidth", "AddLine", "_TabWidth", "_", "_insert_", "_x1"})
    EXPECT_EQ(find_editor_variable(name), nullptr) << name;
  // Longer than the 21-character limit, so no row can match it.
  EXPECT_EQ(find_editor_variable(std::string(64, 'x')), nullptr);
}

TEST_F(EditorVariableLookup, InternalRowsAreHiddenOutsideInternalMode) {
  // A restart with default options runs outside internal mode.
  compilation.restart();
  std::set<std::string_view> internal_rows;
  for (const EditorVariable& row : editor_variable_rows()) {
    if (row.internal) {
      internal_rows.insert(row.name);
      EXPECT_EQ(find_editor_variable(row.name), nullptr) << row.name;
    } else {
      EXPECT_EQ(find_editor_variable(row.name), &row) << row.name;
    }
  }
  // Exactly these eight rows are internal.
  EXPECT_EQ(internal_rows, (std::set<std::string_view>{"BorderFlags", "FooterLen", "HelpLevel", "HiFind", "MenuBarY",
                                                       "PathToExe", "ReadInUse", "SaveSettingsEnd"}));
  EXPECT_EQ(find_editor_variable("helplevel"), nullptr);
  // The same name is hidden before this restart and found after it, with the place listed in the
  // samples.
  compilation.restart(omlc_test::internal_mode_options());
  ASSERT_NE(find_editor_variable("helplevel"), nullptr);
  EXPECT_EQ(find_editor_variable("helplevel")->place, 3983u);
}

}  // namespace
