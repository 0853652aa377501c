#include "e2e_support.h"

#include <filesystem>

using omlc_e2e::ScratchDirectory;

namespace {

class Example : public ScratchDirectory {};

}  // namespace

// The example of the README compiles cleanly: four procedures, a key
// definition, a menu and a menu bar, so seven dots.
TEST_F(Example, CompilesWithoutDiagnostics) {
  std::filesystem::copy_file(std::filesystem::path(OMLC_EXAMPLES) / "hello.s", path("hello.s"));
  auto result = run({"-q", "hello"});
  EXPECT_EQ(result.output,
            "\nFile: " + path("hello.s") + "\nCompiling..........\nWriting output to file '" + path("hello.mac") + "'\n");
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_TRUE(exists("hello.mac"));
}

// The README's interface: a configuration section, three procedures, the
// help on its keys, a menu and the menu bar (seven dots), written as the
// separate files into ui/. The settings file
// is the configuration area (3993 bytes, kind 1) with TabWidth (3923) 4.
TEST_F(Example, InterfaceWritesTheSeparateFiles) {
  std::filesystem::copy_file(std::filesystem::path(OMLC_EXAMPLES) / "editor.ui", path("editor.ui"));
  std::filesystem::create_directory(path("ui"));
  auto result = run({"-q", "-sui/", "editor"});
  EXPECT_EQ(result.output, "\nFile: " + path("editor.ui") +
                               "\nCompiling..........\n"
                               "Creating separate user-interface file 'ui/orvui.dat'\n"
                               "Creating separate settings files 'ui/orvcfg.dat'\n"
                               "Installation successful! Separate interface file(s) created.\n");
  EXPECT_EQ(result.exit_code, 0);
  const std::string settings = read_file("ui/orvcfg.dat");
  ASSERT_EQ(settings.size(), 3993u);
  EXPECT_EQ(settings[9], 1);
  EXPECT_EQ(settings.substr(3923, 2), omlc_e2e::bytes({4, 0}));
  EXPECT_GT(read_file("ui/orvui.dat").size(), 329u);
}
