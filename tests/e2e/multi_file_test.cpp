#include "e2e_support.h"

#include <cstdlib>

using omlc_e2e::banner;
using omlc_e2e::ScratchDirectory;

namespace {

class MultiFile : public ScratchDirectory {};

}  // namespace

TEST_F(MultiFile, PatternWithoutMatchesIsFatal) {
  auto result = run({"*.zz"});
  EXPECT_EQ(result.output, banner + "Compiling multiple files...\nError   2313  (0,0)      No files matching: '*.zz'\n");
  EXPECT_EQ(result.exit_code, 2);
}

TEST_F(MultiFile, EveryOrdinaryMatchRunsInAChildOfItsOwn) {
  write_file("b.s", "$ b\n");
  write_file("a.s", "$ a\n");
  write_file(".hidden.s", "");
  omlc_test::mark_hidden(path(".hidden.s"));
  write_file("dir.s/inner", "");
  // Children get only the definitions, -q and the name: -m is not passed on,
  // so they make no map file; each child names its file.
  auto result = run({"-m", "-dX=1", "*.S"});
  auto child = [&](const std::string& name) {
    return "\nFile: " + path(name + ".s") + "\nCompiling...\nWriting output to file '" + path(name + ".mac") + "'\n";
  };
  EXPECT_EQ(result.output, banner + "Compiling multiple files...\n" + child("a") + child("b"));
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_FALSE(exists("a.map"));
}

TEST_F(MultiFile, ChildrenInheritDefinitions) {
  write_file("a.s", "$ a\n");
  // An invalid definition value is reported by each child again. The child
  // reads the definitions before its -q, so its banner comes first.
  auto result = run({"-q", "-dN=1x", "*.s"});
  EXPECT_EQ(result.output,
            "Error   2205  (0,0)      invalid number\n"  // the parent reads the option first
            "Compiling multiple files...\n" +
            banner + "Error   2205  (0,0)      invalid number\n"
            "\nFile: " + path("a.s") + "\nCompiling...\n");
  EXPECT_EQ(result.exit_code, 2);
}

// A definition with a blank in it reaches each child as one argument: the
// child defines SP as 7 (the number rules take a blank and a sign), and the
// text after a blank never becomes an option or a file name of its own.
// "-dA=1 -m" defines A from "1 -m", an invalid number, in the parent and
// in the child alike, and no child writes a map.
TEST_F(MultiFile, EachDefinitionReachesTheChildrenWhole) {
  write_file("a.s", "#if SP <> 7\n#error SP is not 7\n#endif\n$ a\n");
  auto result = run({"-q", "-dSP= +7", "*.s"});
  EXPECT_EQ(result.output, "Compiling multiple files...\n\nFile: " + path("a.s") +
                               "\nCompiling...\nWriting output to file '" + path("a.mac") + "'\n");
  EXPECT_EQ(result.exit_code, 0);

  write_file("a.s", "$ a\n");
  std::filesystem::remove(path("a.mac"));
  result = run({"-q", "-dA=1 -m", "*.s"});
  EXPECT_EQ(result.output,
            "Error   2205  (0,0)      invalid number\n"
            "Compiling multiple files...\n" +
            banner + "Error   2205  (0,0)      invalid number\n"
            "\nFile: " + path("a.s") + "\nCompiling...\n");
  EXPECT_EQ(result.exit_code, 2);
  EXPECT_FALSE(exists("a.map"));
  EXPECT_FALSE(exists("a.mac"));
}

TEST_F(MultiFile, OutputDirectoryIsPassedOnWithItsSeparator) {
  write_file("sub/a.s", "");
  write_file("out/keep", "");
  write_file("out/a.mac", "stale");
  // The child compiles sub/a.s with output directory out/; the invalid
  // definition makes the compilation fail, which removes out/a.mac.
  auto result = run({"-q", "-dN=1x", "sub/*.s", "out/"});
  EXPECT_EQ(result.exit_code, 2);
  EXPECT_FALSE(exists("out/a.mac"));
  EXPECT_NE(result.output.find("\nFile: " + path("sub/a.s") + "\n"), std::string::npos);
}

// An output name that is an existing directory, without its separator,
// takes the outputs as a single compilation's would.
TEST_F(MultiFile, AnOutputDirectoryWithoutItsSeparatorTakesTheOutputs) {
  write_file("src/a.s", "$ a\n");
  write_file("src/b.s", "$ b\n");
  write_file("out/keep", "");
  auto result = run({"-q", "src/*.s", "out"});
  auto child = [&](const std::string& name) {
    return "\nFile: " + path("src/" + name + ".s") + "\nCompiling...\nWriting output to file '" +
           path("out/" + name + ".mac") + "'\n";
  };
  EXPECT_EQ(result.output, "Compiling multiple files...\n" + child("a") + child("b"));
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_TRUE(exists("out/a.mac"));
  EXPECT_TRUE(exists("out/b.mac"));
  EXPECT_FALSE(exists("src/a.mac") || exists("src/b.mac"));
}

// A user who sets the variable that marks the children of multi-file mode
// (to 1, or to any id but that of the process that started the run) does
// not turn multi-file mode off.
TEST_F(MultiFile, AChildMarkSetByHandMarksNoChild) {
  write_file("a.s", "$ a\n");
  for (const char* value : {"1", "0", "4194304"}) {
#if defined(_WIN32)
    _putenv_s("OMLC_MULTI_FILE_CHILD", value);
#else
    setenv("OMLC_MULTI_FILE_CHILD", value, 1);
#endif
    auto result = run({"-q", "*.s"});
    EXPECT_EQ(result.output, "Compiling multiple files...\n\nFile: " + path("a.s") +
                                 "\nCompiling...\nWriting output to file '" + path("a.mac") + "'\n")
        << value;
    EXPECT_EQ(result.exit_code, 0) << value;
  }
#if defined(_WIN32)
  _putenv_s("OMLC_MULTI_FILE_CHILD", "");
#else
  unsetenv("OMLC_MULTI_FILE_CHILD");
#endif
}
