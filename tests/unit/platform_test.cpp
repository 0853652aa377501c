#include "platform/filesystem.h"
#include "platform/process.h"
#include "scratch_directory.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

class Platform : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(scratch_.path().empty());
    directory_ = scratch_.path();
  }
  std::string touch(const std::string& name) {
    fs::create_directories((directory_ / name).parent_path());
    std::ofstream(directory_ / name) << "x";
    return at(name);
  }
  std::string at(const std::string& name) const { return (directory_ / name).string(); }

 private:
  omlc_test::ScratchDirectory scratch_;
  fs::path directory_;
};

}  // namespace

TEST_F(Platform, DiskSpellingFollowsAUniqueCaseInsensitiveMatch) {
  touch("Sub/Prog.S");
  touch("twice/a.s");
  touch("twice/A.s");
  EXPECT_EQ(platform::disk_spelling(at("sub/prog.s")), at("Sub/Prog.S"));
  EXPECT_EQ(platform::disk_spelling(at("twice/a.s")), at("twice/a.s"));  // exact wins
  EXPECT_EQ(platform::disk_spelling(at("twice/A.S")), at("twice/A.S"));  // two candidates: left as written
  EXPECT_EQ(platform::disk_spelling(at("none/x.s")), at("none/x.s"));
}

TEST_F(Platform, FullPathFoldsDotsAndKeepsATrailingSeparator) {
  EXPECT_EQ(platform::full_path("/a/./b/../c"), "/a/c");
  EXPECT_EQ(platform::full_path("/a/b/"), "/a/b/");
  EXPECT_EQ(platform::full_path("/.."), "/");
  EXPECT_EQ(platform::full_path("x.s"), fs::current_path().string() + "/x.s");
}

TEST_F(Platform, WildCardsMatchWithoutRegardToCase) {
  touch("alpha.s");
  touch("Beta.S");
  touch("gamma.txt");
  std::vector<std::string> names;
  for (const auto& entry : platform::search_directory(at("*.s"))) names.push_back(entry.name);
  EXPECT_EQ(names, (std::vector<std::string>{"alpha.s", "Beta.S"}));  // listed without regard to case
  names.clear();
  for (const auto& entry : platform::search_directory(at("?amma.*"))) names.push_back(entry.name);
  EXPECT_EQ(names, (std::vector<std::string>{"gamma.txt"}));
}

TEST_F(Platform, ProgramThatCannotStartGivesTheSystemError) {
  int exit_code = -1;
  EXPECT_EQ(platform::run_and_wait(at("missing-program"), {"missing-program"}, exit_code), ENOENT);
  EXPECT_EQ(platform::run_and_wait("/bin/true", {"true"}, exit_code), 0);
  EXPECT_EQ(exit_code, 0);
  EXPECT_EQ(platform::run_and_wait("/bin/sh", {"sh", "-c", "exit 3"}, exit_code), 0);
  EXPECT_EQ(exit_code, 3);
  EXPECT_EQ(platform::run_and_wait("/bin/sh", {"sh", "-c", "kill -TERM $$"}, exit_code), 0);
  EXPECT_EQ(exit_code, 128 + 15);  // ended by SIGTERM
  // The child, and only the child, carries the mark of multi-file mode.
  EXPECT_FALSE(platform::is_multi_file_child());
  EXPECT_EQ(platform::run_and_wait("/bin/sh", {"sh", "-c", "test \"$OMLC_MULTI_FILE_CHILD\" = 1"}, exit_code), 0);
  EXPECT_EQ(exit_code, 0);
}
