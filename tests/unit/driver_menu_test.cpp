#include "diagnostics/console.h"
#include "driver/menu.h"
#include "files/run_settings.h"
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
    answers_ = (std::filesystem::temp_directory_path() / "omlc-menu-answers").string();
  }
  void TearDown() override {
    std::freopen(omlc_test::null_device.c_str(), "r", stdin);
    std::filesystem::remove(answers_);
    DriverTest::TearDown();
  }
  void answer(const std::string& text) {
    std::ofstream(answers_) << text;
    ASSERT_NE(std::freopen(answers_.c_str(), "r", stdin), nullptr);
  }

 private:
  std::string answers_;
};

}  // namespace

TEST_F(Menu, CompileChoiceAsksForTheSource) {
  answer("x\nc\n\"my prog\"\n");
  EXPECT_TRUE(driver::run_menu());
  // An unknown choice shows the menu again; an empty line follows each answer.
  EXPECT_EQ(output(), menu + "Choice: \n" + menu + "Choice: \nName of source file to compile: ");
  EXPECT_EQ(files::run_settings().source_name, "my prog");
}

TEST_F(Menu, BurnInChoiceShowsTheEditorName) {
  answer("B\nconfig\n\n");
  EXPECT_TRUE(driver::run_menu());
  std::string editor = (std::filesystem::current_path() / "orved.exe").string();
  EXPECT_EQ(output(),
            menu + "Choice: \nFilename of interface file: Filename of The Orvanta Editor:  [" + editor + "] ");
  EXPECT_TRUE(files::run_settings().burn_in);
  EXPECT_EQ(files::run_settings().source_name, "config");
  EXPECT_EQ(files::run_settings().editor_name, editor);
}

TEST_F(Menu, EmptyAnswersEndTheRun) {
  for (const char* text : {"", "\n", "c\n\n", "b\n\n"}) {
    answer(text);
    EXPECT_FALSE(driver::run_menu()) << text;
  }
}
