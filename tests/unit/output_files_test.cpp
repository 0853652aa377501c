#include "platform/filesystem.h"
#include "platform/output_files.h"
#include "scratch_directory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#if defined(_WIN32)
#include "platform/win32_system.h"
#else
#include <climits>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

class OutputFiles : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(scratch_.path().empty()); }
  std::string at(const std::string& name) const { return scratch_.at(name); }
  void put(const std::string& name, const std::string& text) { std::ofstream(at(name), std::ios::binary) << text; }
  std::string text_of(const std::string& path) const {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::vector<std::string> names() const {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(scratch_.path())) found.push_back(entry.path().filename().string());
    std::sort(found.begin(), found.end());
    return found;
  }
  platform::OutputFile written(const std::string& name, const std::string& text) {
    platform::OutputFile file = platform::create_output_file(at(name));
    EXPECT_NE(file.handle, platform::no_file_handle);
    EXPECT_EQ(platform::write_file(file.handle, text.data(), text.size()), static_cast<long>(text.size()));
    EXPECT_TRUE(platform::close_output_file(file, true));
    return file;
  }

 private:
  omlc_test::ScratchDirectory scratch_;
};

}  // namespace

TEST_F(OutputFiles, TheTargetChangesOnlyOnCommit) {
  put("a.mac", "old");
  platform::OutputFile file = written("a.mac", "new");
  EXPECT_EQ(text_of(at("a.mac")), "old");  // until the commit the old file is whole
  EXPECT_EQ(fs::path(file.temporary).parent_path(), fs::path(at("a.mac")).parent_path());
  EXPECT_TRUE(platform::commit_output_file(file));
  EXPECT_EQ(text_of(at("a.mac")), "new");
  EXPECT_EQ(names(), std::vector<std::string>{"a.mac"});  // no temporary left

  file = written("a.mac", "abandoned");
  EXPECT_TRUE(platform::abandon_output_file(file));
  EXPECT_EQ(text_of(at("a.mac")), "new");
  EXPECT_EQ(names(), std::vector<std::string>{"a.mac"});

  file = written("b.map", "fresh");  // a new target is created by the commit
  EXPECT_FALSE(fs::exists(at("b.map")));
  EXPECT_TRUE(platform::commit_output_file(file));
  EXPECT_EQ(text_of(at("b.map")), "fresh");
}

// Linux offers files without a name: while it is written the output is no
// file of the directory at all, so a process killed outright leaves
// nothing; it gets its hidden name only when it is closed to be kept.
#if defined(__linux__)
TEST_F(OutputFiles, AnUnfinishedOutputHasNoName) {
  put("a.mac", "old");
  platform::OutputFile file = platform::create_output_file(at("a.mac"));
  ASSERT_NE(file.handle, platform::no_file_handle);
  EXPECT_TRUE(file.unnamed);
  EXPECT_EQ(platform::write_file(file.handle, "new", 3), 3);
  EXPECT_EQ(names(), std::vector<std::string>{"a.mac"});
  EXPECT_TRUE(platform::close_output_file(file, false));
  EXPECT_TRUE(platform::abandon_output_file(file));
  EXPECT_EQ(names(), std::vector<std::string>{"a.mac"});
  EXPECT_EQ(text_of(at("a.mac")), "old");

  file = written("a.mac", "kept");
  EXPECT_FALSE(file.unnamed);
  EXPECT_EQ(fs::path(file.temporary).parent_path(), fs::path(at("a.mac")).parent_path());
  EXPECT_EQ(text_of(file.temporary), "kept");
  EXPECT_TRUE(platform::commit_output_file(file));
  EXPECT_EQ(text_of(at("a.mac")), "kept");
  EXPECT_EQ(names(), std::vector<std::string>{"a.mac"});
}
#endif

TEST_F(OutputFiles, TwoOutputsOfOneTargetDoNotMix) {
  platform::OutputFile first = written("a.mac", "first run");
  platform::OutputFile second = written("a.mac", "second");
  EXPECT_NE(first.temporary, second.temporary);
  EXPECT_TRUE(platform::commit_output_file(first));
  EXPECT_TRUE(platform::commit_output_file(second));
  EXPECT_EQ(text_of(at("a.mac")), "second");  // one whole file, the last one committed
}

TEST_F(OutputFiles, WhatTheTargetIsStays) {
#if defined(_WIN32)
  // Windows keeps what a file is in its attributes: a hidden target stays
  // hidden, and a new one is a plain file although its temporary was hidden.
  put("tool", "old");
  ASSERT_TRUE(SetFileAttributesA(at("tool").c_str(), FILE_ATTRIBUTE_HIDDEN));
  EXPECT_TRUE(platform::commit_output_file(written("tool", "new")));
  EXPECT_EQ(GetFileAttributesA(at("tool").c_str()) & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM),
            static_cast<DWORD>(FILE_ATTRIBUTE_HIDDEN));
  EXPECT_TRUE(platform::commit_output_file(written("new.mac", "new")));
  EXPECT_EQ(GetFileAttributesA(at("new.mac").c_str()) & FILE_ATTRIBUTE_HIDDEN, 0u);
  EXPECT_EQ(text_of(at("tool")), "new");
#else
  // POSIX keeps it in the permissions, and a symbolic link is replaced
  // where it points, so that it stays a link.
  put("tool", "old");
  fs::permissions(at("tool"), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
  EXPECT_TRUE(platform::commit_output_file(written("tool", "new")));
  EXPECT_EQ(fs::status(at("tool")).permissions(),
            fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);

  fs::create_directory(at("real"));
  put("real/x.mac", "old");
  fs::create_symlink(at("real/x.mac"), at("link.mac"));
  EXPECT_TRUE(platform::commit_output_file(written("link.mac", "through the link")));
  EXPECT_TRUE(fs::is_symlink(at("link.mac")));
  EXPECT_EQ(text_of(at("real/x.mac")), "through the link");
#endif
}

TEST_F(OutputFiles, DevicesAreWrittenDirectlyAndDirectoriesRefused) {
  platform::OutputFile device = platform::create_output_file(omlc_test::null_device);
  ASSERT_NE(device.handle, platform::no_file_handle);
  EXPECT_TRUE(device.temporary.empty());
  EXPECT_EQ(platform::write_file(device.handle, "x", 1), 1);
  EXPECT_TRUE(platform::close_output_file(device, true));
  EXPECT_TRUE(platform::commit_output_file(device));

  fs::create_directory(at("dir"));
  EXPECT_EQ(platform::create_output_file(at("dir")).handle, platform::no_file_handle);
  EXPECT_EQ(platform::create_output_file(at("missing/a.mac")).handle, platform::no_file_handle);
  EXPECT_TRUE(platform::last_error_was_not_found());
}

TEST_F(OutputFiles, AWriteProtectedTargetIsNeitherReplacedNorDeleted) {
#if !defined(_WIN32)
  // Windows refuses a read-only file to everyone alike.
  if (geteuid() == 0) GTEST_SKIP() << "root may write any file; the end-to-end tests check this as another user";
#endif
  put("a.mac", "protected");
  fs::permissions(at("a.mac"), fs::perms::owner_read);
  EXPECT_EQ(platform::create_output_file(at("a.mac")).handle, platform::no_file_handle);
  EXPECT_FALSE(platform::delete_file(at("a.mac")));
  EXPECT_EQ(text_of(at("a.mac")), "protected");
  EXPECT_EQ(names(), std::vector<std::string>{"a.mac"});
}

// A name the system cannot take is refused when its output is created, and
// counts as a file that is not there (the compiler can never have written
// it): a name part of 256 characters is too long for POSIX (255) and for
// Windows (a whole path of at most 259).
TEST_F(OutputFiles, AnOverLongNameIsRefusedAtOnce) {
  EXPECT_EQ(platform::create_output_file(at(std::string(252, 'n') + ".mac")).handle, platform::no_file_handle);
  EXPECT_TRUE(platform::last_error_was_not_found());
  EXPECT_TRUE(names().empty());
}

// The temporary's copy of the target's name gives way where the whole path
// would reach the system's limit: a target two characters short of it is
// written, although the temporary's ending alone is longer than two.
TEST_F(OutputFiles, ATargetNearTheLimitIsWritten) {
#if defined(_WIN32)
  const std::size_t limit = MAX_PATH;  // a full path has fewer characters
#else
  const std::size_t limit = PATH_MAX;
#endif
  const std::string name = std::string(56, 'n') + ".mac";
  const std::size_t wanted = limit - 2 - 1 - name.size();  // of the directory
  std::string directory = at("d");
  while (directory.size() + 202 < wanted) directory += platform::directory_separator + std::string(200, 'd');
  directory += platform::directory_separator + std::string(wanted - directory.size() - 1, 'd');
  ASSERT_TRUE(fs::create_directories(directory));
  const std::string target = directory + platform::directory_separator + name;
  ASSERT_EQ(target.size(), limit - 2);
  platform::OutputFile file = platform::create_output_file(target);
  ASSERT_NE(file.handle, platform::no_file_handle);
  EXPECT_EQ(platform::write_file(file.handle, "near", 4), 4);
  EXPECT_TRUE(platform::close_output_file(file, true));
  EXPECT_TRUE(platform::commit_output_file(file));
  EXPECT_EQ(text_of(target), "near");
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(directory)) left.push_back(entry.path().filename().string());
  EXPECT_EQ(left, std::vector<std::string>{name});
}
