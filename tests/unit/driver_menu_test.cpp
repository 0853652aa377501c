#include "diagnostics/console.h"
#include "driver/compilation_state.h"
#include "driver/menu.h"
#include "files/file_names.h"
#include "scratch_directory.h"
#include "test_support.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

using omlc_test::DriverTest;

namespace {

const std::string menu =
    "B - Burnin/Configure editor\n"
    "C - Compile stand-alone Macro\n"
    "? - Show command-line parameters\n"
    "\n";

// Answers the menu's questions from a file put in place of standard input.
class Menu : public DriverTest {
 protected:
  void SetUp() override {
    DriverTest::SetUp();
    diagnostics::console_state().quiet = true;
    // A folder of the test's own: ctest runs the menu's tests side by side.
    answers_ = scratch_.at("answers");
  }
  void TearDown() override {
    std::freopen(omlc_test::null_device.c_str(), "r", stdin);
    DriverTest::TearDown();
  }
  void answer(const std::string& text) {
    std::ofstream(answers_) << text;
    ASSERT_NE(std::freopen(answers_.c_str(), "r", stdin), nullptr);
  }

 private:
  omlc_test::ScratchDirectory scratch_;
  std::string answers_;
};

}  // namespace

TEST_F(Menu, CompileChoiceAsksForTheSource) {
  answer("x\nc\n\"my prog\"\n");
  std::optional<files::Options> chosen = driver::run_menu(compilation.context());
  ASSERT_TRUE(chosen);
  // An unknown choice shows the menu again; an empty line follows each answer.
  EXPECT_EQ(output(), menu + "Choice: \n" + menu + "Choice: \nName of source file to compile: ");
  EXPECT_EQ(chosen->source_name, "my prog");
  EXPECT_FALSE(chosen->burn_in);
}

TEST_F(Menu, BurnInChoiceShowsTheEditorName) {
  answer("B\nconfig\n\n");
  std::optional<files::Options> chosen = driver::run_menu(compilation.context());
  ASSERT_TRUE(chosen);
  std::string editor = (std::filesystem::current_path() / "orved.exe").string();
  EXPECT_EQ(output(),
            menu + "Choice: \nFilename of interface file: Filename of The Orvanta Editor:  [" + editor + "] ");
  EXPECT_TRUE(chosen->burn_in);
  EXPECT_EQ(chosen->source_name, "config");
  EXPECT_EQ(chosen->editor_name, editor);
}

TEST_F(Menu, EmptyAnswersEndTheRun) {
  for (const char* text : {"", "\n", "c\n\n", "b\n\n"}) {
    answer(text);
    EXPECT_FALSE(driver::run_menu(compilation.context())) << text;
  }
}

// The compilation the answers lead to goes on from the one that asked: the
// banner is not shown again, and the editor's folder shows as it was typed.
TEST_F(Menu, TheCompilationOfTheAnswersGoesOnFromTheAskingOne) {
  const std::string banner_line = "OML Compiler V4.50.rc18 - 2024 Feb 16\n";
  driver::Compilation asking{files::Options{}};
  std::optional<files::Options> chosen;
  {
    driver::CompilationScope scope(asking);
    answer("b\nconfig\nsub/ed\n");
    chosen = driver::run_menu(asking.context());
  }
  ASSERT_TRUE(chosen);
  const std::string editor = (std::filesystem::current_path() / "sub" / "ed.exe").string();
  EXPECT_EQ(chosen->editor_name, editor);
  driver::Compilation compiling(*chosen, asking);
  driver::CompilationScope scope(compiling);
  diagnostics::say("next");
  EXPECT_EQ(files::given_form(omlc_test::given_directories(), editor), "sub/ed.exe");
  const std::string printed = output();
  EXPECT_EQ(printed.find(banner_line), 0u);
  EXPECT_EQ(printed.find(banner_line, 1), std::string::npos);
  // The answer read from a file is not echoed: the line goes on after the question.
  EXPECT_TRUE(printed.ends_with("] next\n")) << printed;
}
