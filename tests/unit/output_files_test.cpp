#include "platform/filesystem.h"
#include "platform/output_files.h"
#include "scratch_directory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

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
    for (const auto& entry : fs::directory_iterator(scratch_.path())) found.push_back(entry.path().filename());
    std::sort(found.begin(), found.end());
    return found;
  }
  platform::OutputFile written(const std::string& name, const std::string& text) {
    platform::OutputFile file = platform::create_output_file(at(name));
    EXPECT_NE(file.handle, platform::no_file_handle);
    EXPECT_EQ(platform::write_file(file.handle, text.data(), text.size()), static_cast<long>(text.size()));
    EXPECT_TRUE(platform::close_file(file.handle));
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

TEST_F(OutputFiles, TwoOutputsOfOneTargetDoNotMix) {
  platform::OutputFile first = written("a.mac", "first run");
  platform::OutputFile second = written("a.mac", "second");
  EXPECT_NE(first.temporary, second.temporary);
  EXPECT_TRUE(platform::commit_output_file(first));
  EXPECT_TRUE(platform::commit_output_file(second));
  EXPECT_EQ(text_of(at("a.mac")), "second");  // one whole file, the last one committed
}

TEST_F(OutputFiles, PermissionsAndLinksOfTheTargetStay) {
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
}

TEST_F(OutputFiles, DevicesAreWrittenDirectlyAndDirectoriesRefused) {
  platform::OutputFile device = platform::create_output_file("/dev/null");
  ASSERT_NE(device.handle, platform::no_file_handle);
  EXPECT_TRUE(device.temporary.empty());
  EXPECT_EQ(platform::write_file(device.handle, "x", 1), 1);
  EXPECT_TRUE(platform::close_file(device.handle));
  EXPECT_TRUE(platform::commit_output_file(device));

  fs::create_directory(at("dir"));
  EXPECT_EQ(platform::create_output_file(at("dir")).handle, platform::no_file_handle);
  EXPECT_EQ(platform::create_output_file(at("missing/a.mac")).handle, platform::no_file_handle);
  EXPECT_TRUE(platform::last_error_was_not_found());
}

TEST_F(OutputFiles, AWriteProtectedTargetIsNeitherReplacedNorDeleted) {
  if (geteuid() == 0) GTEST_SKIP() << "root may write any file; the end-to-end tests check this as another user";
  put("a.mac", "protected");
  fs::permissions(at("a.mac"), fs::perms::owner_read);
  EXPECT_EQ(platform::create_output_file(at("a.mac")).handle, platform::no_file_handle);
  EXPECT_FALSE(platform::delete_file(at("a.mac")));
  EXPECT_EQ(text_of(at("a.mac")), "protected");
  EXPECT_EQ(names(), std::vector<std::string>{"a.mac"});
}
