#include "vocabulary/editor_variables.h"
#include "vocabulary/name_order.h"
#include "vocabulary/settings_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace vocabulary;
namespace area = vocabulary::configuration_area;

std::vector<std::string> names_of(const WordSetting& row) {
  std::istringstream words{std::string(row.names)};
  std::vector<std::string> names;
  for (std::string name; words >> name;) names.push_back(name);
  return names;
}

std::uint16_t word_at(const ConfigurationArea& image, std::size_t offset) {
  return static_cast<std::uint16_t>(image[offset] | image[offset + 1] << 8);
}

TEST(SettingsLayout, StringsFillTheAreaFrom331UpToTheWords) {
  auto strings = string_settings();
  ASSERT_EQ(strings.size(), 25u);
  std::uint32_t next = 331;  // after the header (329) and one unnamed word
  for (std::size_t i = 0; i < strings.size(); ++i) {
    EXPECT_EQ(strings[i].number, static_cast<int>(i));
    EXPECT_EQ(strings[i].offset, next) << strings[i].name;
    EXPECT_LE(strings[i].initial.size(), strings[i].maximum_length) << strings[i].name;
    next = strings[i].offset + strings[i].size();
  }
  EXPECT_EQ(next, first_word_offset);
}

TEST(SettingsLayout, WordsAreNumberedFrom3611ToTheEndOfTheArea) {
  auto words = word_settings();
  ASSERT_EQ(words.size(), 191u);
  for (std::size_t i = 0; i < words.size(); ++i) {
    EXPECT_EQ(words[i].number, static_cast<int>(i));
    EXPECT_EQ(words[i].offset, 3611 + 2 * i);
  }
  EXPECT_EQ(words.back().offset + 2u, area::size);  // ThousandsSeparator, word 190, ends the area
}

// Booleans take 0..1; each of the 50 words from 3835 to 3933 (booleans
// among them) has its own range (the unnamed words 112 and 144 only 0);
// no other integer is checked.
TEST(SettingsLayout, RangesOfBooleansAndTheRangedWords) {
  int ranged_words = 0;
  for (const WordSetting& row : word_settings()) {
    const bool in_range_table = row.offset >= 3835 && row.offset <= 3933;
    ranged_words += in_range_table;
    EXPECT_EQ(row.range.has_value(), in_range_table || row.form == WordForm::boolean) << row.names;
    if (row.form == WordForm::boolean) {
      ASSERT_TRUE(row.range.has_value()) << row.names;
      EXPECT_EQ(row.range->minimum, 0);
      EXPECT_EQ(row.range->maximum, 1);
    }
  }
  EXPECT_EQ(ranged_words, 50);
}

struct WordSample {
  int number;
  std::string_view names;
  WordForm form;
  std::uint16_t initial;
  std::optional<Range> range;
};

TEST(SettingsLayout, SampleRows) {
  const WordSample words[] = {
      {0, "WinClipFormat", WordForm::integer, 7, std::nullopt},
      {19, "HelpReplaceAttr HelpSubTopicAttr HelpTextAttr HelpTopicAttr", WordForm::integer, 23, std::nullopt},
      {66, "", WordForm::integer, 1, std::nullopt},
      {112, "", WordForm::integer, 0, Range{0, 0}},
      {114, "DateFormat", WordForm::integer, 4, Range{1, 12}},
      {120, "MaxHistorySize", WordForm::integer, 20000, Range{0, 65535}},
      {150, "Insert", WordForm::boolean, 1, Range{0, 1}},
      {156, "TabWidth", WordForm::integer, 8, Range{1, 255}},
      {177, "Break", WordForm::boolean, 0, Range{0, 1}},
      {190, "ThousandsSeparator", WordForm::integer, 44, std::nullopt},
  };
  for (const WordSample& sample : words) {
    const WordSetting& row = word_settings()[static_cast<std::size_t>(sample.number)];
    EXPECT_EQ(row.names, sample.names);
    EXPECT_EQ(row.form, sample.form) << sample.names;
    EXPECT_EQ(row.initial, sample.initial) << sample.names;
    ASSERT_EQ(row.range.has_value(), sample.range.has_value()) << sample.names;
    if (row.range) {
      EXPECT_EQ(row.range->minimum, sample.range->minimum) << sample.names;
      EXPECT_EQ(row.range->maximum, sample.range->maximum) << sample.names;
    }
  }
  const StringSetting& help = string_settings()[0];
  EXPECT_EQ(help.name, "HelpFile");
  EXPECT_EQ(help.offset, 331);
  EXPECT_EQ(help.maximum_length, 65);
  EXPECT_EQ(help.initial, "orvhelp");
  const StringSetting& font = string_settings()[23];
  EXPECT_EQ(font.name, "FontName");
  EXPECT_EQ(font.offset, 3537);
  EXPECT_EQ(font.maximum_length, 32);
  EXPECT_EQ(font.initial, "Courier New");
  EXPECT_EQ(string_settings()[24].name, "PrinterFontName");
  EXPECT_EQ(string_setting_at(2933)->name, "KbdPath");
  EXPECT_EQ(word_setting_at(3923)->names, "TabWidth");
  EXPECT_EQ(word_setting_at(3924), nullptr);
  EXPECT_EQ(word_setting_at(3993), nullptr);
  EXPECT_EQ(string_setting_at(332), nullptr);
}

// Every editor variable kept in the configuration area names the setting at
// its place, and every named setting is such a variable: the two tables
// agree on names, places and the kind of value.
TEST(SettingsLayout, AgreesWithTheEditorVariables) {
  int places = 0;
  for (const EditorVariable& variable : editor_variable_rows()) {
    if (!variable.has_place() || variable.is_reached_through_command()) continue;
    ++places;
    if (variable.type == variable_type::string) {
      const StringSetting* row = string_setting_at(variable.place);
      ASSERT_NE(row, nullptr) << variable.name;
      EXPECT_TRUE(same_name(row->name, variable.name)) << variable.name;
      continue;
    }
    const WordSetting* row = word_setting_at(variable.place);
    ASSERT_NE(row, nullptr) << variable.name;
    std::vector<std::string> names = names_of(*row);
    EXPECT_TRUE(std::any_of(names.begin(), names.end(),
                            [&](const std::string& name) { return same_name(name, variable.name); }))
        << variable.name;
    EXPECT_EQ(row->form == WordForm::boolean, variable.type == variable_type::boolean) << variable.name;
  }
  int named_settings = static_cast<int>(string_settings().size());
  for (const WordSetting& row : word_settings()) named_settings += static_cast<int>(names_of(row).size());
  EXPECT_EQ(places, named_settings);
}

// The image before any configuration section, byte by byte where it
// matters: header, the -1 fields, a string, a bit set and two words.
TEST(SettingsLayout, TemplateImage) {
  const ConfigurationArea image = configuration_area_template();
  // mark FF FF, "Tavix", version 12384 = 0x3060 as 60 30, kind 5
  const std::vector<std::uint8_t> head = {0xFF, 0xFF, 'T', 'a', 'v', 'i', 'x', 0x60, 0x30, 5};
  EXPECT_EQ(std::vector<std::uint8_t>(image.begin(), image.begin() + 10), head);
  for (std::size_t at = 10; at < 26; ++at) EXPECT_EQ(image[at], 0xFF) << at;  // four entry points -1
  for (std::size_t at = 26; at < 50; ++at) EXPECT_EQ(image[at], 0) << at;    // section table
  for (std::size_t at = 50; at < 58; ++at) EXPECT_EQ(image[at], 0xFF) << at;  // KeyAssignments, PromptKeys
  for (std::size_t at = 58; at < 331; ++at) EXPECT_EQ(image[at], 0) << at;   // sizes, dates, name, word
  // HelpFile at 331: maximum 65 (41 00), length 7 (07 00), "orvhelp", zero
  const std::vector<std::uint8_t> help = {65, 0, 7, 0, 'o', 'r', 'v', 'h', 'e', 'l', 'p', 0};
  EXPECT_EQ(std::vector<std::uint8_t>(image.begin() + 331, image.begin() + 343), help);
  // VarTabs at 3136: maximum 32, length 32, then the bit set 10 01 01 01 00 01
  const std::vector<std::uint8_t> tabs = {32, 0, 32, 0, 0x10, 0x01, 0x01, 0x01, 0x00, 0x01, 0x00};
  EXPECT_EQ(std::vector<std::uint8_t>(image.begin() + 3136, image.begin() + 3147), tabs);
  EXPECT_EQ(word_at(image, 3923), 8);   // TabWidth
  EXPECT_EQ(word_at(image, 3851), 20000);  // MaxHistorySize
  EXPECT_EQ(word_at(image, 3991), 44);  // ThousandsSeparator, the last word
}

}  // namespace
