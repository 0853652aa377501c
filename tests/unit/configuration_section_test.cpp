// Configuration sections: the values go into the compiler's image of the
// configuration area, at the offsets of the settings. A word setting is its
// 16-bit value; a string setting is its maximum length, its current length,
// the characters and a zero byte.
#include "codegen/code_buffer.h"
#include "bound_module_records.h"
#include "codegen/fixups.h"
#include "compiler/configuration_section.h"
#include "compiler/context.h"
#include "compiler/whole_source.h"
#include "files/options.h"
#include "compiler_records.h"

#include <string>
#include <vector>

using omlc_test::CompilerSourceTest;

namespace {

class ConfigurationSection : public CompilerSourceTest {
 protected:
  // A run of its own for each source.
  void compile_source(const std::string& text, const std::string& name = "main.ui") {
    fresh_run(options);
    codegen::initialise_code_buffer(omlc_test::code_buffer());
    codegen::initialise_reference_table(omlc_test::fixups());
    source::open_source(omlc_test::sources(), omlc_test::run_files(), write(name, text));
    compiler::compile_whole_source(cx);
  }
  files::Options options;  // of each run
  // The image's bytes from the offset on.
  std::vector<int> image(std::size_t offset, std::size_t count) {
    const auto& area = cx.configuration.image;
    return std::vector<int>(area.begin() + offset, area.begin() + offset + count);
  }
};

TEST_F(ConfigurationSection, StoresEachValueAtItsSetting) {
  const std::string forty = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMN";
  compile_source("config\n"
                 "  constant Width = 3\n"
                 "  TabWidth = Width + 1\n"
                 "  Insert = False\n"
                 "  MouseBlockType = _line_\n"
                 "  KbdPath = \"c:\\keys\"\n"
                 "  DefaultExt = \"UI S\"\n"
                 "  FontName = \"" + forty + "\"\n"
                 "endconfig\n");
  EXPECT_EQ(output(), "\nCompiling....\nWarning 1105  (8,14)     String truncated\n");
  EXPECT_TRUE(cx.configuration.present);
  EXPECT_EQ(image(3923, 2), std::vector<int>({4, 0}));  // TabWidth, word 156
  EXPECT_EQ(image(3925, 2), std::vector<int>({74, 0}));  // SpecialEffects after it keeps its default
  EXPECT_EQ(image(3911, 2), std::vector<int>({0, 0}));  // Insert, word 150 (default 1)
  EXPECT_EQ(image(3897, 2), std::vector<int>({2, 0}));  // MouseBlockType: _LINE_ (4) is the third value
  // KbdPath at 2933: maximum 65, a backslash appended to the 7 characters.
  EXPECT_EQ(image(2933, 13), std::vector<int>({65, 0, 8, 0, 'c', ':', '\\', 'k', 'e', 'y', 's', '\\', 0}));
  // DefaultExt at 3003: maximum 128, lower case.
  EXPECT_EQ(image(3003, 9), std::vector<int>({128, 0, 4, 0, 'u', 'i', ' ', 's', 0}));
  // FontName at 3537: maximum 32, the first 32 characters kept.
  std::vector<int> font = {32, 0, 32, 0};
  for (char c : forty.substr(0, 32)) font.push_back(c);
  font.push_back(0);
  EXPECT_EQ(image(3537, 37), font);
}

TEST_F(ConfigurationSection, ValueOutOfRangeIsStoredButCountsAsAnError) {
  compile_source("config TabWidth = 0 Insert = 2 endconfig");
  EXPECT_EQ(output(),
            "\nCompiling....\n"
            "Error   2223  (1,19)     Value out of range\n"
            "min 1  max 255  actual 0\n"
            "Error   2223  (1,30)     Value out of range\n"
            "min 0  max 1  actual 2\n");
  EXPECT_EQ(image(3923, 2), std::vector<int>({0, 0}));
  EXPECT_EQ(image(3911, 2), std::vector<int>({2, 0}));
}

// A keyboard path of the full 65 characters has no room for its separator:
// its last character gives way.
TEST_F(ConfigurationSection, FullKeyboardPathLosesItsLastCharacterToTheSeparator) {
  compile_source("config KbdPath = \"" + std::string(65, 'k') + "\" endconfig");
  EXPECT_EQ(output(), "\nCompiling....\nWarning 1105  (1,18)     String truncated\n");
  EXPECT_EQ(image(2933 + 2, 2), std::vector<int>({65, 0}));
  EXPECT_EQ(image(2933 + 4 + 63, 3), std::vector<int>({'k', '\\', 0}));
}

TEST_F(ConfigurationSection, ObsoleteVariablesAreAcceptedAndIgnored) {
  const auto before = cx.configuration.image;
  compile_source("config LeftHandedMouse = 1 AltHelpBoldAttr = 7 endconfig");
  EXPECT_EQ(output(),
            "\nCompiling....\nWarning 1108  (1,8)      'LeftHandedMouse' not used in the Win32 version. Instead, use "
            "the Windows Control Panel to set this option\n"
            "Warning 1108  (1,28)     'AltHelpBoldAttr' not used in the Win32 version. \n");
  EXPECT_EQ(cx.configuration.image, before);
}

TEST_F(ConfigurationSection, ForbiddenSettingsAndValuesEndTheRun) {
  const struct {
    std::string source;
    std::string diagnostic;
  } cases[] = {
      {"config HelpFile = \"x\" endconfig",  // access flag 0x04
       "Error   2319  (1,8)      Option may not be set within Config/EndConfig\n"},
      {"config BlockBegCol = 1 endconfig",  // reached through a command
       "Error   2319  (1,8)      Option may not be set within Config/EndConfig\n"},
      {"config MouseBlockType = 2 endconfig", "Error   2319  (1,25)     Unrecognized value for MouseBlockType\n"},
      {"config MouseBlockType = _none_ endconfig",
       "Error   2319  (1,25)     Unrecognized value for MouseBlockType\n"},
      {"config Nothing = 1 endconfig", "Error   2336  (1,8)      configuration variable expected\n"},
      {"config BorderFlags = 1 endconfig",  // internal only
       "Error   2336  (1,8)      configuration variable expected\n"},
      {"config TabWidth = 2", "Error   2336  (1,20)     configuration variable expected\n"},  // no endconfig
      {"proc P()\nend\nconfig TabWidth = 2 endconfig",
       "Error   2303  (3,1)      No declarations allowed before configuration\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(exit_code_of([&] { compile_source(c.source); }), 2) << c.source;
    const std::string printed = output();
    EXPECT_EQ(printed.substr(printed.find('\n', 1) + 1), c.diagnostic) << c.source;
  }
}

// Internal sources compiled with -c set settings without marking the output
// as configuration-bearing, also after code.
TEST_F(ConfigurationSection, UnmarkedInInternalModeWithOptionC) {
  options.configuration_unmarked = true;
  compile_source("proc P()\nend\nconfig TabWidth = 2 endconfig", "main.si");
  EXPECT_FALSE(cx.configuration.present);
  EXPECT_EQ(image(3923, 2), std::vector<int>({2, 0}));
}

}  // namespace
