#include "platform/command_line_text.h"
#include "platform/filesystem.h"
#include "platform/output_files.h"
#include "platform/process.h"
#include "scratch_directory.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#if defined(_WIN32)
#include "platform/win32_system.h"
#else
#include <sys/stat.h>
#endif

namespace fs = std::filesystem;

namespace {

class Platform : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(scratch_.path().empty()); }
  std::string touch(const std::string& name) {
    fs::create_directories(fs::path(at(name)).parent_path());
    std::ofstream(at(name)) << "x";
    return at(name);
  }
  // A name inside the scratch folder, "/" between its folders, in the
  // system's own form.
  std::string at(const std::string& name) const { return scratch_.at(name); }
  std::string dir() const { return scratch_.path().string(); }

  std::vector<std::string> names_found(const std::string& pattern) const {
    std::vector<std::string> names;
    for (const auto& entry : platform::search_directory(at(pattern))) names.push_back(entry.name);
    return names;
  }

 private:
  omlc_test::ScratchDirectory scratch_;
};

struct Spelling {
  std::string written;
  std::string on_disk;
};

}  // namespace

TEST_F(Platform, DiskSpellingFollowsTheEntriesOnDisk) {
  touch("Sub/Prog.S");
#if defined(_WIN32)
  // The file system finds every name without regard to case; each component
  // that exists takes its entry's spelling, separators stay as written.
  const Spelling cases[] = {
      {at("sub/prog.s"), at("Sub/Prog.S")},
      {dir() + "\\SUB/PROG.S", dir() + "\\Sub/Prog.S"},
      {at("sub/none.s"), at("Sub/none.s")},
      {at("s*b/prog.s"), at("s*b/prog.s")},  // a wild card names no one entry
  };
#else
  touch("twice/a.s");
  touch("twice/A.s");
  const Spelling cases[] = {
      {at("sub/prog.s"), at("Sub/Prog.S")},
      {at("twice/a.s"), at("twice/a.s")},  // exact wins
      {at("twice/A.S"), at("twice/A.S")},  // two candidates: left as written
      {at("none/x.s"), at("none/x.s")},
  };
#endif
  for (const Spelling& c : cases) EXPECT_EQ(platform::disk_spelling(c.written), c.on_disk) << c.written;
}

TEST_F(Platform, FullPathFoldsDotsAndKeepsATrailingSeparator) {
  std::string current = fs::current_path().string();
#if defined(_WIN32)
  const Spelling cases[] = {
      {"C:\\a\\.\\b\\..\\c", "C:\\a\\c"},
      {"C:/a/b/", "C:\\a\\b\\"},  // "/" is read as a separator
      {"C:\\..", "C:\\"},
      {"\\\\server\\share\\a\\..\\b.s", "\\\\server\\share\\b.s"},
      {"x.s", current + "\\x.s"},
  };
#else
  const Spelling cases[] = {
      {"/a/./b/../c", "/a/c"},
      {"/a/b/", "/a/b/"},
      {"/..", "/"},
      {"/a/b/../../c", "/c"},   // each ".." drops the part before it
      {"/a/../../b", "/b"},     // a ".." at the root stays there
      {"/a//b/./", "/a/b/"},    // empty and "." parts go; the trailing separator stays
      {"/a/b/../..", "/"},      // nothing left after the root, so no trailing separator
      {"a\\b.s", current + "/a\\b.s"},  // a backslash is part of the name
      {"x.s", current + "/x.s"},
  };
#endif
  for (const Spelling& c : cases) EXPECT_EQ(platform::full_path(c.written), c.on_disk) << c.written;
}

// Only a name that depends on the current directory is relative: on
// Windows a drive or a leading separator alone already ties it elsewhere.
TEST(PlatformNames, RelativePaths) {
  struct Case {
    std::string name;
    bool relative;
  };
#if defined(_WIN32)
  const Case cases[] = {{"a.s", true},    {"sub\\a.s", true}, {"sub/a.s", true},  {"C:\\a.s", false},
                        {"C:a.s", false}, {"\\a.s", false},   {"/a.s", false},    {"\\\\server\\share\\a.s", false}};
#else
  const Case cases[] = {{"a.s", true}, {"sub/a.s", true}, {"C:\\a.s", true}, {"/a.s", false}, {"//a.s", false}};
#endif
  for (const Case& c : cases) EXPECT_EQ(platform::is_relative_path(c.name), c.relative) << c.name;
}

// One file has one identity by every name and handle; another file, a
// directory and a missing name have none of it.
TEST_F(Platform, FileIdentities) {
  touch("a.s");
  touch("b.s");
  fs::create_hard_link(at("a.s"), at("link.s"));
  platform::FileHandle handle = platform::open_file(at("a.s"), platform::OpenMode::read);
  ASSERT_NE(handle, platform::no_file_handle);
  const auto of_handle = platform::identity_of_open_file(handle);
  EXPECT_TRUE(platform::close_file(handle));
  ASSERT_TRUE(of_handle.has_value());
  EXPECT_EQ(platform::identity_of_named_file(at("a.s")), of_handle);
  EXPECT_EQ(platform::identity_of_named_file(at("link.s")), of_handle);
  EXPECT_NE(platform::identity_of_named_file(at("b.s")), of_handle);
  EXPECT_FALSE(platform::identity_of_named_file(dir()).has_value());
  EXPECT_FALSE(platform::identity_of_named_file(at("missing.s")).has_value());
}

TEST_F(Platform, WildCardsMatchWithoutRegardToCase) {
  touch("alpha.s");
  touch("Beta.S");
  touch("gamma.txt");
  EXPECT_EQ(names_found("*.s"), (std::vector<std::string>{"alpha.s", "Beta.S"}));  // listed without regard to case
  EXPECT_EQ(names_found("?amma.*"), (std::vector<std::string>{"gamma.txt"}));
}

TEST_F(Platform, HiddenAndSystemEntriesAreMarked) {
  touch("plain.s");
#if defined(_WIN32)
  // Windows keeps both as attributes of the file.
  const std::string hidden = "hidden.s", system = "system.s";
  ASSERT_TRUE(SetFileAttributesA(touch(hidden).c_str(), FILE_ATTRIBUTE_HIDDEN));
  ASSERT_TRUE(SetFileAttributesA(touch(system).c_str(), FILE_ATTRIBUTE_SYSTEM));
#else
  // A name beginning with "." is hidden; what is neither a regular file nor
  // a directory (here a named pipe) counts as a system file.
  const std::string hidden = ".hidden.s", system = "system.s";
  touch(hidden);
  ASSERT_EQ(mkfifo(at(system).c_str(), 0600), 0);
#endif
  for (const platform::DirectoryEntry& entry : platform::search_directory(at("*.s"))) {
    EXPECT_EQ(entry.is_hidden, entry.name == hidden) << entry.name;
    EXPECT_EQ(entry.is_system, entry.name == system) << entry.name;
    EXPECT_FALSE(entry.is_directory) << entry.name;
  }
  EXPECT_EQ(platform::search_directory(at("*.s")).size(), 3u);
}

// An ordinary file holds data of its own: a hidden one is one, a folder, a
// missing name and a device are none. The current folder follows
// set_current_directory, and a missing folder leaves it as it was.
TEST_F(Platform, OrdinaryFilesAndTheCurrentFolder) {
  EXPECT_TRUE(platform::is_ordinary_file(touch("plain.s")));
  EXPECT_TRUE(platform::is_ordinary_file(touch(".hidden.s")));
  EXPECT_FALSE(platform::is_ordinary_file(dir()));
  EXPECT_FALSE(platform::is_ordinary_file(at("missing.s")));
#if defined(_WIN32)
  EXPECT_FALSE(platform::is_ordinary_file("NUL"));
#else
  EXPECT_FALSE(platform::is_ordinary_file("/dev/null"));
#endif
  const fs::path before = fs::current_path();
  touch("inner/x.s");
  ASSERT_TRUE(platform::set_current_directory(at("inner")));
  EXPECT_EQ(platform::full_path("x.s"), at("inner/x.s"));
  EXPECT_FALSE(platform::set_current_directory(at("missing")));
  EXPECT_EQ(platform::full_path("x.s"), at("inner/x.s"));
  ASSERT_TRUE(platform::set_current_directory(before.string()));
}

// The cores are those the process may run on: at least one, and never more
// than the machine has.
TEST_F(Platform, UsableCoresAreThoseOfTheProcess) {
  EXPECT_GE(platform::usable_cores(), 1u);
  if (std::thread::hardware_concurrency() > 0) EXPECT_LE(platform::usable_cores(), std::thread::hardware_concurrency());
}

TEST(CommandLineText, AProgramGetsItsArgumentsBackExactly) {
  // Worked out by the C runtime's rules: quotes around arguments with blanks
  // or quotes; before a quote, 2n backslashes stand for n and one more
  // escapes the quote; backslashes elsewhere stand for themselves.
  const Spelling cases[] = {
      {"plain", "plain"},
      {"", "\"\""},
      {"two words", "\"two words\""},
      {"C:\\dir\\a.s", "C:\\dir\\a.s"},
      {"\"C:\\my dir\\a.s\"", "\"\\\"C:\\my dir\\a.s\\\"\""},       // the quotes are kept
      {"\"C:\\out\\", "\"\\\"C:\\out\\\\\""},                          // a closing quote follows the backslash
      {"a\\\\\"b", "\"a\\\\\\\\\\\"b\""},                               // a\\"b: two backslashes, then a quote
      {"-dX=1", "-dX=1"},
  };
  for (const Spelling& c : cases)
    EXPECT_EQ(platform::command_line_text({"omlc", c.written}), "\"omlc\" " + c.on_disk) << c.written;
  // The program's name is read up to the next quote: it is always quoted and
  // holds no quote of its own.
  EXPECT_EQ(platform::command_line_text({"\"C:\\my dir\\omlc.exe\""}), "\"C:\\my dir\\omlc.exe\"");
}
