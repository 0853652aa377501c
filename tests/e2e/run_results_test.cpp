// What a run reports is what happened: a failure never ends as success, and
// ordinary inputs (a byte-order mark, full paths, lists) do what a user means.
#include "e2e_support.h"

using omlc_e2e::macro_file;
using omlc_e2e::ScratchDirectory;

namespace {

const std::string main_only = "proc Main()\nend\n";
const std::string main_only_code = omlc_e2e::bytes({151});  // RET

class RunResults : public ScratchDirectory {
 protected:
  std::string compiled(const std::string& source, const std::string& output) {
    return "\nFile: " + path(source) + "\nCompiling....\nWriting output to file '" + path(output) + "'\n";
  }
  std::string cannot_open(const std::string& name) {
    return "Error   2305  (0,0)      Error opening file '" + name + "'\n";
  }
};

}  // namespace

// The 257th diagnostic stops the run, which has failed even when all were
// notes: exit code 2, and a stale compiled macro file is removed.
TEST_F(RunResults, TooManyNotesIsAFailure) {
  std::string source;
  for (int i = 1; i <= 257; ++i) source += "integer unused" + std::to_string(i) + "\n";
  write_file("notes.s", source + main_only);
  write_file("notes.mac", "stale");
  auto result = run({"-q", "notes.s"});
  // Note 2 for each global (its storage holds 0) that nothing reads, in
  // declaration order; the 257th is followed by the stop.
  const std::string last =
      "Note    0002  (257,9)    'unused257' is assigned a value but never used\nToo many warnings/errors\n";
  ASSERT_GE(result.output.size(), last.size());
  EXPECT_EQ(result.output.substr(result.output.size() - last.size()), last);
  EXPECT_EQ(result.exit_code, 2);
  EXPECT_FALSE(exists("notes.mac"));
}

// A UTF-8 byte-order mark at the start of a source or an include is no
// character: the file compiles to the same bytes, with the same columns.
TEST_F(RunResults, AByteOrderMarkIsSkipped) {
  const std::string mark = "\xEF\xBB\xBF";
  write_file("marked.s", mark + "#include \"inc.s\"\n" + main_only);
  write_file("inc.s", mark + "// an include of its own\n");
  auto result = run({"-q", "marked.s"});
  EXPECT_EQ(result.output, compiled("marked.s", "marked.mac"));
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(read_file("marked.mac"), macro_file(0, main_only_code));
  // Columns count from the first byte after the mark: "x" is at column 3.
  write_file("bad.s", mark + "  x\n");
  result = run({"-q", "bad.s"});
  EXPECT_EQ(result.output, "\nFile: " + path("bad.s") + "\nCompiling...\nError   2333  (1,3)      syntax error\n");
}

// Multi-file mode ends with the highest exit code of its children.
TEST_F(RunResults, MultiFileModeReportsTheWorstChild) {
  write_file("clean/a.s", main_only);
  write_file("clean/b.s", main_only);
  write_file("notes/a.s", main_only);
  write_file("notes/w.s", "proc Main()\n  integer i\n  i = 1 / 0\nend\n");  // warning 103
  write_file("failed/a.s", main_only);
  write_file("failed/x.s", "proc Main(\nend\n");
  write_file("failed/z.s", main_only);
  const std::pair<std::string, int> cases[] = {{"clean/*.s", 0}, {"notes/*.s", 1}, {"failed/*.s", 2}};
  for (const auto& [pattern, exit_code] : cases) EXPECT_EQ(run({"-q", pattern}).exit_code, exit_code) << pattern;
  EXPECT_TRUE(exists("failed/z.mac"));  // the files after a failed one are still compiled
}

// A child never starts children: a list that names itself, or an entry with
// a wild card, is a plain name for the child, which cannot open it.
TEST_F(RunResults, AListThatNamesItselfEnds) {
  write_file("self.lst", "@self.lst\n*.s\n");
  write_file("a.s", main_only);
  auto result = run({"-q", "@self.lst"});
  EXPECT_EQ(result.output, "Compiling multiple files...\n" + cannot_open(path("@self.lst")) + cannot_open(path("*.s")));
  EXPECT_EQ(result.exit_code, 2);
  EXPECT_FALSE(exists("a.mac"));
}

// Entries of a list in a folder are taken relative to that folder, unless
// they are full paths.
TEST_F(RunResults, FullPathsInAListAreTakenAsTheyStand) {
  write_file("src/hello.s", main_only);
  write_file("lists/near.s", main_only);
  write_file("lists/abs.lst", path("src/hello.s") + "\nnear.s\n");
  auto result = run({"-q", "@lists/abs.lst"});
  EXPECT_EQ(result.output, "Compiling multiple files...\n" + compiled("src/hello.s", "src/hello.mac") +
                               compiled("lists/near.s", "lists/near.mac"));
  EXPECT_EQ(result.exit_code, 0);
}

// A full path is a name, never an option, whatever letter follows its "/"
// on POSIX; "/?" still asks for the usage text.
TEST_F(RunResults, FullPathsAreNotOptions) {
  write_file("a.s", main_only);
  auto result = run({"-q", path("a.s")});
  EXPECT_EQ(result.output, compiled("a.s", "a.mac"));
  EXPECT_EQ(result.exit_code, 0);
  struct Case {
    std::string argument;
    std::string output;
    int exit_code;
  };
#if defined(_WIN32)
  // On Windows "/" begins an option: "/var..." is -v, "/archive..." -a.
  const Case cases[] = {{"/var/omlc-none/x.s", compiled("a.s", "a.mac"), 0},
                        {"/archive/x.s", compiled("a.s", "a.c"), 0}};
#else
  // "/var..." would be -v, "/archive..." -a: both are sources that do not exist.
  const Case cases[] = {{"/var/omlc-none/x.s", cannot_open("/var/omlc-none/x.s"), 2},
                        {"/archive/x.s", cannot_open("/archive/x.s"), 2}};
#endif
  for (const Case& c : cases) {
    result = run({"-q", c.argument, "a.s"});
    EXPECT_EQ(result.output, c.output) << c.argument;
    EXPECT_EQ(result.exit_code, c.exit_code) << c.argument;
  }
  EXPECT_EQ(run({"-q", "/?"}).exit_code, 2);
}
