#include "e2e_support.h"

using omlc_e2e::banner;
using omlc_e2e::ScratchDirectory;

namespace {

// The options for editors and build tools: --error-format=gnu and
// --depfile. The sources live in "my src/", named so on the command line.
class BuildToolOptions : public ScratchDirectory {
 protected:
  void SetUp() override {
    ScratchDirectory::SetUp();
    std::filesystem::create_directory(path("my src"));
    copy_data("options/main.s", "my src/main.s");
    copy_data("options/part.sh", "my src/part.sh");
  }
};

}  // namespace

// main.s includes ["part.sh"] (beside it), whose integer proc Count has no
// return (warning 1104 at its "end", 2,1) and is never called (note 1 at its
// name, 1,14). Each diagnostic is one line that names the file as the user
// would: the command line's directory, the include beside it. The "File: "
// line that opens the compilation and the progress dots stay (one for Count,
// one for Main); no "File: " line comes before a diagnostic.
TEST_F(BuildToolOptions, GnuDiagnosticsNameFilesAsGiven) {
  auto result = run({"-q", "--error-format=gnu", "my src/main"});
  EXPECT_EQ(result.output, "\nFile: " + path("my src/main.s") +
                               "\nCompiling....\n"
                               "my src/part.sh:2:1: warning: Return value expected [1104]\n"
                               ".\n"
                               "my src/part.sh:1:14: note: 'Count' declared but never used [0001]\n"
                               "Writing output to file '" + path("my src/main.mac") + "'\n");
  EXPECT_EQ(result.exit_code, 1);
}

// Before the source is opened no file is concerned: the program names
// itself, and the banner still comes first without -q.
TEST_F(BuildToolOptions, GnuDiagnosticWithoutAFile) {
  auto result = run({"--error-format=gnu", "nosuch"});
  EXPECT_EQ(result.output,
            banner + "omlc: fatal error: Error opening file '" + path("nosuch.s") + "' [2305]\n");
  EXPECT_EQ(result.exit_code, 2);
}

// The rule: the compiled macro file first, then the map, then the source and
// its include; names as the user gave them, each blank after a backslash.
TEST_F(BuildToolOptions, DepfileBesideTheOutput) {
  auto result = run({"-q", "-m", "--depfile", "my src/main"});
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_EQ(read_file("my src/main.d"),
            "my\\ src/main.mac my\\ src/main.map: \\\n"
            "  my\\ src/main.s \\\n"
            "  my\\ src/part.sh\n");
}

// A name given without an extension takes ".d", as the map takes ".map";
// the rule names the output as the command line did.
TEST_F(BuildToolOptions, DepfileByName) {
  auto result = run({"-q", "--depfile=rule", "my src/main.s", "main.mac"});
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_EQ(read_file("rule.d"), "main.mac: \\\n  my\\ src/main.s \\\n  my\\ src/part.sh\n");
}

// Only a run that succeeded writes the rule, and a rule that would replace
// a file the compilation reads is refused before anything is written: the
// include is refused as it opens, at no position (as every refused output).
TEST_F(BuildToolOptions, DepfileOnlyAfterSuccess) {
  copy_data("options/undefined.s", "bad.s");
  auto failed = run({"-q", "--depfile", "bad.s"});
  EXPECT_EQ(failed.exit_code, 2);
  EXPECT_FALSE(exists("bad.d"));
  EXPECT_FALSE(exists("bad.mac"));

  auto refused = run({"-q", "--depfile=my src/part.sh", "my src/main.s"});
  EXPECT_EQ(refused.exit_code, 2);
  EXPECT_NE(refused.output.find("Error   2306  (0,0)      Output file '" + path("my src/part.sh") +
                                "' is an input of this compilation\n"),
            std::string::npos);
  EXPECT_EQ(read_file("my src/part.sh"), "integer proc Count()\nend\n");
  EXPECT_FALSE(exists("my src/main.mac"));
}

// A rule file that cannot be created (its folder is missing) ends the run
// before anything is written: the old compiled file stays, and nothing is
// left in the folder.
TEST_F(BuildToolOptions, AnUncreatableDepfileStopsTheRunFirst) {
  write_file("a.s", "$ a\n");
  write_file("a.mac", "old");
  auto result = run({"-q", "--depfile=missing/rule", "a.s"});
  EXPECT_EQ(result.exit_code, 2);
  EXPECT_NE(result.output.find("Error   2306  (0,0)      Error creating file '" + path("missing/rule.d") + "'\n"),
            std::string::npos)
      << result.output;
  EXPECT_EQ(result.output.find("Writing output"), std::string::npos);
  EXPECT_EQ(read_file("a.mac"), "old");
  EXPECT_FALSE(exists("missing"));
}

// Multi-file mode passes both options on: each child writes the rule of its
// own output beside it, and its diagnostics in the gnu form; the child that
// failed writes none.
TEST_F(BuildToolOptions, MultiFileChildrenTakeTheOptions) {
  write_file("a.s", "$ a\n");
  copy_data("options/undefined.s", "c.s");
  auto result = run({"--error-format=gnu", "--depfile", "*.s"});
  EXPECT_EQ(result.output, banner + "Compiling multiple files...\n"
                                    "\nFile: " + path("a.s") + "\nCompiling...\nWriting output to file '" +
                               path("a.mac") + "'\n" + "\nFile: " + path("c.s") +
                               "\nCompiling....\n"
                               "c.s:2:3: fatal error: Undefined symbol 'x' encountered [2335]\n");
  EXPECT_EQ(result.exit_code, 2);
  EXPECT_EQ(read_file("a.d"), "a.mac: \\\n  a.s\n");
  EXPECT_FALSE(exists("c.d"));
}

// A file named by an "@" list depends on the list too: adding a name to it
// or taking one away must bring the rule up again. The list comes last, as
// the user named it; the file is named as the list's folder makes it.
TEST_F(BuildToolOptions, AListFileIsAPrerequisiteOfEachRule) {
  write_file("src/a.s", "$ a\n");
  write_file("src/b.s", "$ b\n");
  write_file("src/all.lst", "a.s\nb.s\n");
  auto result = run({"-q", "--depfile", "@src/all.lst"});
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(read_file("src/a.d"), "src/a.mac: \\\n  src/a.s \\\n  src/all.lst\n");
  EXPECT_EQ(read_file("src/b.d"), "src/b.mac: \\\n  src/b.s \\\n  src/all.lst\n");
}
