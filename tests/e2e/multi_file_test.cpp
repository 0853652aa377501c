#include "e2e_support.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>
#if !defined(_WIN32)
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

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

TEST_F(MultiFile, EveryOrdinaryMatchIsCompiledOnItsOwn) {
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

// Files are compiled several at once, but each file's block (its "File:"
// line, progress, diagnostics and output line) shows whole, in the order of
// the list, whatever the number of jobs: the same text, the same exit code
// (the worst file's) and the same bytes as one file after another.
TEST_F(MultiFile, JobsShowEachBlockInTheOrderOfTheList) {
  // Twelve files, listed out of name order; a syntax error in four of them.
  const std::vector<std::string> order = {"k", "c", "a", "l", "b", "j", "d", "i", "e", "h", "f", "g"};
  const std::set<std::string> failing = {"c", "j", "d", "g"};
  std::string list;
  for (const std::string& name : order) {
    write_file(name + ".s", failing.count(name) ? "  x\n" : "$ " + name + "\n");
    list += name + ".s\n";
  }
  write_file("all.lst", list);
  // "  x" is no declaration: error 333 at the "x", line 1, column 3.
  std::string expected = "Compiling multiple files...\n";
  for (const std::string& name : order)
    expected += "\nFile: " + path(name + ".s") + "\nCompiling...\n" +
                (failing.count(name) ? "Error   2333  (1,3)      syntax error\n"
                                     : "Writing output to file '" + path(name + ".mac") + "'\n");
  std::map<std::string, std::string> first_bytes;
  for (const char* jobs : {"--jobs=1", "--jobs=3", "--jobs=12", "--jobs=256"}) {
    auto result = run({"-q", jobs, "@all.lst"});
    EXPECT_EQ(result.output, expected) << jobs;
    EXPECT_EQ(result.exit_code, 2) << jobs;
    for (const std::string& name : order) {
      EXPECT_EQ(exists(name + ".mac"), !failing.count(name)) << jobs << " " << name;
      if (failing.count(name)) continue;
      if (!first_bytes.count(name)) first_bytes[name] = read_file(name + ".mac");
      EXPECT_EQ(read_file(name + ".mac"), first_bytes[name]) << jobs << " " << name;
      std::filesystem::remove(path(name + ".mac"));
    }
  }
  // Without --jobs, as many as the cores: the same text again.
  EXPECT_EQ(run({"-q", "@all.lst"}).output, expected);
}

#if !defined(_WIN32)
// An interrupt while three files are being compiled at once ends the run by
// that signal. Each file includes a named pipe, which holds its compilation
// until the test opens the pipe's other end: only when all three ends could
// be opened were the three compilations running together. No temporary is
// left, and no old output is touched.
TEST_F(MultiFile, AnInterruptStopsEveryFileAndLeavesNoTemporary) {
  const std::vector<std::string> names = {"a", "b", "c"};
  for (const std::string& name : names) {
    write_file(name + ".s", "#include \"" + name + "_pipe.sh\"\n$ " + name + "\n");
    write_file(name + ".mac", "old " + name);
    ASSERT_EQ(mkfifo(path(name + "_pipe.sh").c_str(), 0600), 0);
  }
  const pid_t child = start({"-q", "--jobs=3", "*.s"});
  // A pipe's end opens without waiting only while a reader holds the other.
  std::vector<int> writers;
  std::vector<std::string> opened;
  for (int wait = 0; wait < 1000 && writers.size() < names.size(); ++wait) {
    for (const std::string& name : names) {
      if (std::count(opened.begin(), opened.end(), name)) continue;
      int fd = open(path(name + "_pipe.sh").c_str(), O_WRONLY | O_NONBLOCK);
      if (fd < 0) continue;
      writers.push_back(fd);
      opened.push_back(name);
    }
    if (writers.size() < names.size()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(writers.size(), names.size()) << "the three files are compiled at once";
  kill(child, SIGINT);
  int status = 0;
  waitpid(child, &status, 0);
  for (int fd : writers) close(fd);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT);
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(dir())) left.push_back(entry.path().filename().string());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"a.mac", "a.s", "a_pipe.sh", "b.mac", "b.s", "b_pipe.sh", "c.mac", "c.s",
                                            "c_pipe.sh"}));
  for (const std::string& name : names) EXPECT_EQ(read_file(name + ".mac"), "old " + name);
}
#endif
