/*
 * Tests the file services against a scratch folder that SetUp makes the current directory, so
 * relative names in the cases resolve inside it. They cover name completion, directory parts and
 * quote removal, wildcard search, FAT date and time packing, and the file table's open, write,
 * close and delete-mark handling. Each fatal error is checked two ways: exit_code_of must see exit
 * code 2, and output() must hold the exact error line.
 */
#include "diagnostics/console.h"
#include "bound_module_records.h"
#include "files/file_names.h"
#include "files/file_search.h"
#include "files/file_table.h"
#include "scratch_directory.h"
#include "compiler_records.h"

#include <filesystem>
#include <fstream>

using omlc_test::CompilerTest;
namespace fs = std::filesystem;

namespace {

class FileServices : public CompilerTest {
 protected:
  // The ASSERT leaves SetUp before the working directory changes if the scratch folder has no
  // path. The old directory is saved in previous_ so that TearDown can return to it.
  void SetUp() override {
    CompilerTest::SetUp();
    diagnostics::console_state().quiet = true;
    ASSERT_FALSE(scratch_.path().empty());
    directory_ = scratch_.path();
    previous_ = fs::current_path();
    fs::current_path(directory_);
  }
  // Steps run in the reverse order of SetUp: the working directory goes back first, then the base
  // teardown runs.
  void TearDown() override {
    fs::current_path(previous_);
    CompilerTest::TearDown();
  }
  // Parent folders are created first, so nested names work. Each file holds the single byte "x".
  void touch(const std::string& name) {
    fs::create_directories((directory_ / name).parent_path());
    std::ofstream(directory_ / name) << "x";
  }
  // A name inside the scratch folder, "/" between its folders, in the
  // system's own form.
  std::string at(const std::string& name) const { return scratch_.at(name); }

 private:
  omlc_test::ScratchDirectory scratch_;
  fs::path directory_;
  fs::path previous_;
};

}  // namespace

TEST_F(FileServices, CompletingNames) {
  touch("prog.s");
  fs::create_directory(at("outdir"));
  struct Case {
    bool force;
    const char* extension;
    std::string base;
    std::string name;
    std::string expected;
  };
  // Force and base decide the extension: without force an existing extension stays. With force,
  // the base name's stem replaces whatever the given name has, including an empty name or a
  // directory.
  const Case cases[] = {
      {false, ".s", "", "prog", at("prog.s")},                        // no extension: the default
      {false, ".map", "", "listing.txt", at("listing.txt")},          // kept without force
      {false, ".s", "", "prog.", at("prog")},                         // a final "." means none
      {true, ".mac", at("prog.s"), "prog.bin", at("prog.mac")},       // force replaces it
      {true, ".mac", at("prog.s"), "", at("prog.mac")},               // empty: the base name
      {true, ".mac", at("prog.s"), "outdir", at("outdir/prog.mac")},  // a directory gets the base name
      {false, ".map", at("prog.s"), "outdir/", at("outdir/prog.map")},
      {false, ".s", "", "sub/../PROG.S", at("prog.s")},               // disk spelling, path folded
  };
  files::GivenDirectories given;
  const files::SourceProvider provider;
  for (const Case& c : cases)
    EXPECT_EQ(files::complete_file_name(given, provider, c.force, c.extension, c.base, c.name), c.expected) << c.name;
}

TEST_F(FileServices, DirectoryPartAndQuotes) {
  struct Case {
    const char* path;
    const char* directory;
  };
#if defined(_WIN32)
  const Case cases[] = {
      {"C:\\a\\b\\c.s", "C:\\a\\b\\"},
      {"a/b.s", "a/"},  // "/" is a separator too, kept as written
      {"out/", "out/"},
      {"a\\b/", "a\\b/"},
      {"C:\\c.s", "C:\\"},
      {"C:c.s", "C:"},  // the current folder of drive C, not its root
      {"c.s", ""},
  };
#else
  const Case cases[] = {
      {"/a/b/c.s", "/a/b/"},
      {"out/", "out/"},
      {"a\\b.s", ""},  // a backslash is part of the name
      {"C:c.s", ""},
      {"c.s", ""},
  };
#endif
  for (const Case& c : cases) EXPECT_EQ(files::directory_part(c.path), c.directory) << c.path;
  EXPECT_EQ(files::remove_quotes("\"my file\".s\""), "my file.s");
}

TEST_F(FileServices, SearchSkipsDirectoriesAndHiddenFiles) {
  touch("b.S");
  touch("a.s");
  touch(".c.s");
  omlc_test::mark_hidden(at(".c.s"));
  fs::create_directory(at("d.s"));
  files::FileSearch search;
  std::vector<std::string> found;
  // The loop collects entries until find_next returns false. The expectation shows that the hidden
  // ".c.s" and the directory "d.s" are skipped, and that "a.s" comes before "b.S" although it was
  // created after it.
  for (bool more = search.find_first(at("*.s")); more; more = search.find_next()) found.push_back(search.entry().name);
  EXPECT_EQ(found, (std::vector<std::string>{"a.s", "b.S"}));
  const files::SourceProvider provider;
  // "A.S" finds "a.s" despite the different case, while a directory of a matching name does not
  // count as an existing file.
  EXPECT_TRUE(files::file_exists(provider, at("A.S")));
  EXPECT_FALSE(files::file_exists(provider, at("d.s")));
  EXPECT_FALSE(search.find_first(at("*.zz")));
}

TEST_F(FileServices, FatDateAndTime) {
  // 2024-02-16 13:45:31: seconds/2 = 15, minutes 45 << 5, hours 13 << 11
  // = 15 + 1440 + 26624 = 0x6DAF; day 16, month 2 << 5, (2024-1980) << 9
  // = 16 + 64 + 22528 = 0x5850.
  platform::CalendarTime time{2024, 2, 16, 13, 45, 31};
  EXPECT_EQ(files::fat_time(time), 0x6DAF);
  EXPECT_EQ(files::fat_date(time), 0x5850);
}

TEST_F(FileServices, DeleteMarkRemovesAnUnfinishedFile) {
  files::FileTableState table;
  // In a fresh table the first record handed out is 1.
  int record = files::create_file(table, at("out.mac"));
  EXPECT_EQ(record, 1);
  files::write(table, record, "abc", 3);
  // The mark is set before close, so close deletes the file it has just written.
  files::set_delete_mark(table, record, true);
  files::close(table, record);
  EXPECT_FALSE(fs::exists(at("out.mac")));
}

TEST_F(FileServices, TheEleventhOpenFileIsTooMany) {
  touch("f.s");
  files::FileTableState table;
  const files::SourceProvider provider;
  // Opening the same file ten times yields records 1 to 10 in order. The eleventh open then ends
  // the run.
  for (int i = 1; i <= 10; ++i) EXPECT_EQ(files::open_file(table, provider, files::OpenMode::read, at("f.s")), i);
  int code = exit_code_of([&] { files::open_file(table, provider, files::OpenMode::read, at("f.s")); });
  EXPECT_EQ(code, 2);
  EXPECT_EQ(output(), "Error   2317  (0,0)      Too many files open\n");
}

TEST_F(FileServices, FileErrorsAreFatal) {
  files::FileTableState table;
  // A missing file is fatal, and the message quotes the full path as given.
  int code = exit_code_of([&] { files::open_file(table, files::SourceProvider{}, files::OpenMode::read, at("none.s")); });
  EXPECT_EQ(code, 2);
  EXPECT_EQ(output(), "Error   2305  (0,0)      Error opening file '" + at("none.s") + "'\n");
}

TEST_F(FileServices, InvalidFileHandleIsAnInternalError) {
  files::FileTableState table;
  // -1 is not a record handle, so close stops with an internal error rather than returning.
  int code = exit_code_of([&] { files::close(table, -1); });
  EXPECT_EQ(code, 2);
  EXPECT_EQ(output(), "Error   2347  (0,0)      Invalid file handle\n");
}

TEST_F(FileServices, OutputAnnouncedAndMarkedUntilComplete) {
  touch("prog.s");
  const files::RunFiles run = omlc_test::run_files();
  run.names.source = at("prog.s");
  // The output name is the source name with ".mac" in place of ".s". It is announced on opening,
  // and its record starts with the delete mark set.
  int record = files::open_output(run);
  EXPECT_EQ(output(), "Writing output to file '" + at("prog.mac") + "'\n");
  EXPECT_TRUE(run.table.records[record].delete_mark);
}
