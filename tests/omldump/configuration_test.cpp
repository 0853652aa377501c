// The files of an interface: settings files and compiled macro files headed
// by the configuration area (kind 1), and interface blocks headed by its
// first 329 bytes (kind 5). The area starts as the compiler's defaults.
#include "file_builder.h"
#include "omldump/listing.h"
#include "vocabulary/settings_layout.h"

#include <gtest/gtest.h>

namespace {

using namespace omldump_test;

void put(Bytes& file, std::size_t at, const Bytes& bytes) { std::copy(bytes.begin(), bytes.end(), file.begin() + at); }

// The defaults with the kind byte, Main at code offset 0 and a section table
// for no key tables, the empty publics table (4 bytes at 0) and one byte of
// code at 4.
Bytes area_of_kind(std::uint8_t kind, std::size_t size = 3993) {
  const vocabulary::ConfigurationArea defaults = vocabulary::configuration_area_template();
  Bytes area(defaults.begin(), defaults.begin() + static_cast<std::ptrdiff_t>(size));
  area[9] = kind;
  put(area, 10, long_word(0));
  put(area, 26, {0, 0, 0, 0, 0, 0, 4, 0, 0, 0, 0, 0, 1, 0, 4, 0, 0, 0});
  return area;
}

const Bytes ret = {0x97};

TEST(OmldumpConfiguration, SettingsFileWithoutFault) {
  Bytes file = area_of_kind(1);
  put(file, 3923, word(4));  // TabWidth, word 156
  const omldump::DecodedFile decoded = omldump::decode_file(file);
  EXPECT_EQ(fault_lines(decoded), Lines{});
  ASSERT_TRUE(decoded.layout && decoded.configuration);
  EXPECT_TRUE(decoded.layout->settings_only);
  const std::string text = omldump::listing(decoded, "orvcfg.dat");
  EXPECT_NE(text.find("  file kind       1 (settings file)\n"), std::string::npos);
  EXPECT_NE(text.find("  settings that differ from the defaults: 1\n"
                      "    TabWidth (word 156)              4 (default 8)\n"),
            std::string::npos);
}

TEST(OmldumpConfiguration, NamesDamagedSettings) {
  const struct {
    const char* what;
    std::size_t at;
    Bytes bytes;
    Lines faults;
  } cases[] = {
      {"maximum", 3537, word(31), {"setting FontName (string 23): maximum length 31, expected 32"}},
      {"length", 3539, word(40), {"setting FontName (string 23): length 40 exceeds its maximum 32"}},
      {"zero", 3537 + 4 + 11, {'x'}, {"setting FontName (string 23): the text has no terminating zero"}},
      {"range", 3923, word(0), {"setting TabWidth (word 156): 0 lies outside 1..255"}},
      {"boolean", 3911, word(2), {"setting Insert (word 150): 2 lies outside 0..1"}},
      {"unnamed", 3659, word(5), {"word 24: holds 5; a word without a name keeps 0"}},
      {"first word", 329, word(1), {"settings: the word before the strings is not 0"}},
      {"installation", 58, {1},
       {"configuration area: byte 58 of the fields that only an installation fills is 1, expected 0"}},
      {"name", 74, Bytes(255, 'a'), {"configuration area: the source name has no terminating zero"}},
  };
  for (const auto& c : cases) {
    Bytes file = area_of_kind(1);
    put(file, c.at, c.bytes);
    EXPECT_EQ(faults_of(file), c.faults) << c.what;
  }
}

// After the area: a description area of 3 bytes, no key tables, and the
// code (RET) at 3993 + 3. The publics table is not there, though the
// code's offset counts it.
TEST(OmldumpConfiguration, CompiledFileWithAConfigurationArea) {
  Bytes file = area_of_kind(1);
  append(file, "abc");
  append(file, ret);
  const omldump::DecodedFile decoded = omldump::decode_file(file);
  EXPECT_EQ(fault_lines(decoded), Lines{});
  ASSERT_TRUE(decoded.layout);
  EXPECT_EQ(decoded.layout->undivided_description.size(), 3u);
  EXPECT_EQ(decoded.layout->code_file_position, 3996u);
  ASSERT_EQ(decoded.code_map.bodies.size(), 1u);  // Main

  put(file, 50, long_word(5));  // KeyAssignments beyond the one byte of code
  EXPECT_EQ(faults_of(file), Lines{"configuration area: the KeyAssignments help text at 5 lies outside the code (1 bytes)"});
  put(file, 50, long_word(0xFFFFFFFF));
  put(file, 44, {3, 0});  // section 3 counts a description
  EXPECT_EQ(faults_of(file),
            Lines{"section 3 (description): size 3 and first line 0, expected 0 after a configuration area"});
  put(file, 44, {0, 0});
  put(file, 38, word(5));  // five bytes of code, where four are left after the area
  EXPECT_EQ(faults_of(file), Lines{"file: cut short: the key tables and the code need 5 bytes after the configuration "
                                   "area, 4 are there"});
}

// The area's first 329 bytes with kind 5, the publics table and the code.
TEST(OmldumpConfiguration, InterfaceBlock) {
  Bytes file = area_of_kind(5, 329);
  append(file, {4, 0, 0, 0});
  append(file, ret);
  const omldump::DecodedFile decoded = omldump::decode_file(file);
  EXPECT_EQ(fault_lines(decoded), Lines{});
  ASSERT_TRUE(decoded.configuration);
  EXPECT_FALSE(decoded.configuration->has_settings);
  EXPECT_EQ(decoded.layout->code_file_position, 333u);
  append(file, ret);
  EXPECT_EQ(faults_of(file), Lines{"file: 1 bytes follow the code of the interface block"});
}

}  // namespace
