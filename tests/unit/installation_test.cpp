// The pieces of an installation that the end-to-end tests cannot reach: the
// signature search on its own, the source name an interface records, and
// the question asked when burning in fails.
#include "diagnostics/console.h"
#include "files/file_names.h"
#include "install/burn_in.h"
#include "install/editor_names.h"
#include "install/interface_block.h"
#include "install/installation.h"
#include "output/compiled_image.h"
#include "compiler_records.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using omlc_test::CompilerSourceTest;

namespace {

std::vector<std::uint8_t> bytes_of(const std::string& text) { return {text.begin(), text.end()}; }

const std::string signature = "\xFF\xFFTavix";

TEST(ConfigurationAreaSearch, FindsTheFirstWholeArea) {
  const std::string area = signature + std::string(3993 - 7, '\0');
  const struct {
    std::string bytes;
    std::optional<std::size_t> found;
  } cases[] = {
      {"ab" + area, 2},
      {"\xFF\xFF\xFFTavix" + std::string(3993, '\0'), 1},  // a lone 0xFF before it
      {"\xFF\xFFTavi" + area, 6},                          // a broken signature first
      {area + area, 0},
      {area.substr(0, 3992), std::nullopt},  // the area runs past the end
      {signature, std::nullopt},
      {"\xFF\xFFTavi", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(install::find_configuration_area(bytes_of(c.bytes)), c.found) << c.bytes.size();
}

// With -q and -! a source in a release directory (a name beginning with a
// digit) is recorded in the directory "ui" beside it.
TEST(RecordedSourceName, ReleaseDirectoriesBecomeUi) {
  const struct {
    std::string name;
    bool quiet, no_prompting;
    std::string recorded;
  } cases[] = {
#if defined(_WIN32)
      {"C:\\e\\editor\\4.0\\main.ui", true, true, "C:\\e\\editor\\ui\\main.ui"},
      {"C:\\4.0\\main.ui", true, true, "C:\\ui\\main.ui"},
      {"C:\\e\\editor\\4.0\\main.ui", true, false, "C:\\e\\editor\\4.0\\main.ui"},
      {"C:\\e\\editor\\4.0\\main.ui", false, true, "C:\\e\\editor\\4.0\\main.ui"},
      {"C:\\e\\editor\\v4\\main.ui", true, true, "C:\\e\\editor\\v4\\main.ui"},
      {"C:\\main.ui", true, true, "C:\\main.ui"},
#else
      {"/e/editor/4.0/main.ui", true, true, "/e/editor/ui/main.ui"},
      {"/4.0/main.ui", true, true, "/ui/main.ui"},
      {"/e/editor/4.0/main.ui", true, false, "/e/editor/4.0/main.ui"},
      {"/e/editor/4.0/main.ui", false, true, "/e/editor/4.0/main.ui"},
      {"/e/editor/v4/main.ui", true, true, "/e/editor/v4/main.ui"},
      {"/main.ui", true, true, "/main.ui"},
#endif
  };
  for (const auto& c : cases)
    EXPECT_EQ(install::recorded_source_name(c.name, c.quiet, c.no_prompting), c.recorded) << c.name;
}

// Burning into a file without a configuration area fails; the answer to the
// question decides about the separate files.
class FallbackQuestion : public CompilerSourceTest {
 protected:
  void SetUp() override {
    CompilerSourceTest::SetUp();
    answers_ = path("answers");
    image_.publics_table = {4, 0, 0, 0};  // no interface, only settings
    image_.configuration_present = true;
  }
  void TearDown() override {
    std::freopen(omlc_test::null_device.c_str(), "r", stdin);
    CompilerSourceTest::TearDown();
  }
  // A run of its own for each answer.
  std::string install_answering(const std::string& answer) {
    files::Options options;
    options.burn_in = true;
    options.editor_name = write("plain.exe", "MZ no area here");
    fresh_run(options);
    std::ofstream(answers_) << answer;
    EXPECT_NE(std::freopen(answers_.c_str(), "r", stdin), nullptr);
    output();
    install::install_interface(cx, image_);
    return output();
  }

  const std::string question = "Create separate automatically-loaded interface file(s) instead? [Y/N] ";
  const std::string unable = "Unable to burn in interface - continuing...\n";

 private:
  std::string answers_;
  output::CompiledImage image_;
};

TEST_F(FallbackQuestion, YesWritesTheSeparateFiles) {
  const std::string printed = install_answering("yes\n");
  EXPECT_EQ(printed.substr(printed.find(unable)),
            unable + question + "Creating separate settings files '" + path("orvcfg.dat") +
                "'\nInstallation successful! Separate interface file(s) created.\n");
  EXPECT_TRUE(std::filesystem::exists(path("orvcfg.dat")));
  EXPECT_EQ(diagnostics::diagnostics_state().exit_level, 1);  // the downgraded "Configuration area not found"
}

TEST_F(FallbackQuestion, AnythingElseIsError228) {
  for (const std::string answer : {"n\n", "\n", "", "x"}) {
    const std::string printed = install_answering(answer);
    const std::string tail = printed.substr(printed.find(unable));
    EXPECT_EQ(tail.substr(0, unable.size() + question.size() + 13), unable + question + "Error   2228 ") << answer;
    EXPECT_NE(tail.find("Error burning in configuration in '" + path("plain.exe") + "'\n"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(path("orvcfg.dat")));
    EXPECT_EQ(diagnostics::diagnostics_state().exit_level, 2);
  }
}

}  // namespace

// Without an editor name the default orved.exe is taken when it exists,
// else the first edition's executable that does, else the last one tried.
class EditorExecutable : public CompilerSourceTest {
 protected:
  void SetUp() override {
    CompilerSourceTest::SetUp();
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(path(""));
  }
  void TearDown() override {
    std::filesystem::current_path(previous_);
    CompilerSourceTest::TearDown();
  }
  std::string found(const std::string& given) {
    files::Options options;
    options.editor_name = given;
    fresh_run(options);
    install::find_editor_executable(cx);
    return omlc_test::file_names().editor;
  }

 private:
  std::filesystem::path previous_;
};

TEST_F(EditorExecutable, DefaultThenTheEditions) {
  EXPECT_EQ(found(""), path("orvlite.exe"));
  write("orvedc.exe", "");
  write("orved32.exe", "");
  EXPECT_EQ(found(""), path("orvedc.exe"));
  write("orved.exe", "");
  EXPECT_EQ(found(""), path("orved.exe"));
  EXPECT_EQ(found("mine"), path("mine.exe"));  // a name given is only completed
}
