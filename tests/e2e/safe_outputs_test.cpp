// No file is lost or half-written: outputs replace their targets whole or not
// at all, whatever the input, the system or the user does to the run.
#include "e2e_support.h"

#include <algorithm>
#include <chrono>
#include <thread>

#if !defined(_WIN32)
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

using omlc_e2e::macro_file;
using omlc_e2e::ScratchDirectory;

namespace {

// The smallest program: Main with an empty body, whose code is RET (151).
const std::string main_only = "proc Main()\nend\n";
const std::string main_only_code = omlc_e2e::bytes({151});

class SafeOutputs : public ScratchDirectory {
 protected:
  // What a clean compilation of a one-procedure source prints with -q: the
  // "File: " line, "Compiling..." with one progress dot, the output line.
  std::string compiled(const std::string& source, const std::string& output) {
    return "\nFile: " + path(source) + "\nCompiling....\nWriting output to file '" + path(output) + "'\n";
  }
  std::string error_line(int number, const std::string& text) {
    return "Error   " + std::to_string(2000 + number) + "  (0,0)      " + text + "\n";
  }
#if !defined(_WIN32)
  // Runs a shell script in the scratch directory; "$0" is the program.
  omlc_e2e::RunResult shell(const std::string& script) { return run_program("/bin/sh", {"-c", script, OMLC_PROGRAM}); }
#endif
  // Runs omlc as a user that a write-protected file holds off: on POSIX root
  // writes any file, so root runs it as nobody in a directory open to all;
  // Windows' read-only attribute holds for everyone.
  omlc_e2e::RunResult run_unprivileged(std::vector<std::string> arguments) {
#if !defined(_WIN32)
    if (geteuid() == 0) {
      std::filesystem::permissions(dir(), std::filesystem::perms::all);
      arguments.insert(arguments.begin(), {"--reuid=65534", "--regid=65534", "--clear-groups", OMLC_PROGRAM});
      return run_program("/usr/bin/setpriv", arguments);
    }
#endif
    return run(arguments);
  }
  // The names in the scratch directory, hidden ones (temporaries) included.
  std::vector<std::string> names() {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(dir()))
      found.push_back(entry.path().filename().string());
    std::sort(found.begin(), found.end());
    return found;
  }
  // A source whose compiled macro file is large (about 15 KB of code).
  std::string large_source() {
    std::string text = "#warning AssignedButNeverUsed 0\nproc Main()\n";
    for (int i = 0; i < 2000; ++i) text += "  integer v" + std::to_string(i) + " = " + std::to_string(i) + "\n";
    return text + "end\n";
  }
};

using Names = std::vector<std::string>;

}  // namespace

// An output is the exact name: "foo.mac" beside "Foo.s" is another file.
// (On Windows they are one file.)
#if !defined(_WIN32)
TEST_F(SafeOutputs, OutputsNeverTakeAnotherFilesLetterCase) {
  write_file("Foo.s", main_only);
  write_file("foo.mac", "foo's own");
  auto result = run({"-q", "Foo.s"});
  EXPECT_EQ(result.output, compiled("Foo.s", "Foo.mac"));
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(read_file("foo.mac"), "foo's own");
  EXPECT_EQ(read_file("Foo.mac"), macro_file(0, main_only_code));

  // A failed compilation of Bar.s removes a stale Bar.mac, never bar.mac.
  write_file("Bar.s", "proc Main(\nend\n");
  write_file("bar.mac", "compiled from bar.s");
  result = run({"-q", "Bar.s"});
  EXPECT_EQ(result.exit_code, 2);
  EXPECT_EQ(read_file("bar.mac"), "compiled from bar.s");
  EXPECT_EQ(names(), (Names{"Bar.s", "Foo.mac", "Foo.s", "bar.mac", "foo.mac"}));
}
#endif

// An output that is the source, an include or the other output's input is
// refused before anything is written or removed.
TEST_F(SafeOutputs, AnOutputThatIsAnInputIsRefused) {
  write_file("good.mac", main_only);
  write_file("bad.mac", "proc Main(\nend\n");  // fails to compile: no stale-output removal either
  write_file("a.s", main_only);
  write_file("b.s", "#include \"inc.s\"\n" + main_only);
  write_file("inc.s", "// included\n");
  const std::string refused = " is an input of this compilation";
  struct Case {
    std::vector<std::string> arguments;
    std::string output;
  };
  const Case cases[] = {
      {{"-q", "good.mac"},
       "\nFile: " + path("good.mac") + "\n" + error_line(306, "Output file '" + path("good.mac") + "'" + refused)},
      {{"-q", "bad.mac"},
       "\nFile: " + path("bad.mac") + "\n" + error_line(306, "Output file '" + path("bad.mac") + "'" + refused)},
      // The map file is created before compiling: named like the source.
      {{"-q", "-ma.s", "a.s"},
       "\nFile: " + path("a.s") + "\n" + error_line(306, "Output file '" + path("a.s") + "'" + refused)},
      // An include read later is the map: refused where it is opened.
      {{"-q", "-minc.s", "b.s"},
       "\nFile: " + path("b.s") + "\nCompiling...\n" +
           error_line(306, "Output file '" + path("inc.s") + "'" + refused)},
      // An include that is the compiled macro file (by another name).
      {{"-q", "b.s", "inc.mac"}, ""},
  };
  std::filesystem::create_hard_link(path("inc.s"), path("inc.mac"));
  for (const Case& c : cases) {
    auto result = run(c.arguments);
    if (!c.output.empty()) {
      EXPECT_EQ(result.output, c.output) << c.arguments[1];
    }
    EXPECT_NE(result.output.find(refused), std::string::npos) << c.arguments[1];
    EXPECT_EQ(result.exit_code, 2) << c.arguments[1];
  }
  EXPECT_EQ(read_file("good.mac"), main_only);
  EXPECT_EQ(read_file("bad.mac"), "proc Main(\nend\n");
  EXPECT_EQ(read_file("a.s"), main_only);
  EXPECT_EQ(read_file("inc.s"), "// included\n");
  EXPECT_EQ(names(), (Names{"a.s", "b.s", "bad.mac", "good.mac", "inc.mac", "inc.s"}));
}

// Two outputs of one run that are one file, by name, through a link or a
// hard link, are refused before anything is written or removed: the map
// would otherwise replace the file written before it. Each names the map
// first, as the run creates it first, then the other output.
TEST_F(SafeOutputs, TwoOutputsThatAreOneFileAreRefused) {
  write_file("probe.s", main_only);
  write_file("probe.mac", "old compiled");
  write_file("probe.si", main_only);
  write_file("editor.ui", main_only);
  write_file("orved.exe", "the editor");
  write_file("sub/orvui.dat", "old interface");
  write_file("out/probe.mac", "old in out");
  std::filesystem::create_hard_link(path("probe.mac"), path("hard.map"));
  const std::string same = " are the same file";
  auto refused = [&](const std::string& source, const std::string& first, const std::string& second) {
    return "\nFile: " + path(source) + "\n" +
           error_line(306, "Output files '" + path(first) + "' and '" + path(second) + "'" + same);
  };
  struct Case {
    std::vector<std::string> arguments;
    std::string output;
  };
  const Case cases[] = {
      // The map and the compiled macro file, by name and as a hard link.
      {{"-q", "-mprobe.mac", "probe"}, refused("probe.s", "probe.mac", "probe.mac")},
      {{"-q", "-mhard.map", "probe"}, refused("probe.s", "hard.map", "probe.mac")},
      // An output name that is a directory puts the output there.
      {{"-q", "-mout/probe.mac", "probe", "out"}, refused("probe.s", "out/probe.mac", "out/probe.mac")},
      // The map and the editor's executable (-b takes .exe whatever it is
      // given; "./" is another spelling of the same name).
      {{"-q", "-morved.exe", "-b./orved.exe", "editor"}, refused("editor.ui", "orved.exe", "orved.exe")},
      // The map and a separate file, named as the -s path gives it.
      {{"-q", "-msub/orvui.dat", "-ssub/", "editor"},
       "\nFile: " + path("editor.ui") + "\n" +
           error_line(306, "Output files '" + path("sub/orvui.dat") + "' and 'sub/orvui.dat'" + same)},
      // The map and the C source, its header, or the debugger information
      // that -a writes with -v for a source in internal mode.
      {{"-q", "-mprobe.c", "-a", "probe"}, refused("probe.s", "probe.c", "probe.c")},
      {{"-q", "-mprobe.h", "-a", "probe"}, refused("probe.s", "probe.h", "probe.h")},
      {{"-q", "-mprobe.mac", "-a", "-v", "probe.si"}, refused("probe.si", "probe.mac", "probe.mac")},
  };
  for (const Case& c : cases) {
    auto result = run(c.arguments);
    EXPECT_EQ(result.output, c.output) << c.arguments[1] << " " << c.arguments[2];
    EXPECT_EQ(result.exit_code, 2) << c.arguments[1];
  }
  // Nothing written, and no old output removed as stale.
  EXPECT_EQ(read_file("probe.mac"), "old compiled");
  EXPECT_EQ(read_file("orved.exe"), "the editor");
  EXPECT_EQ(read_file("sub/orvui.dat"), "old interface");
  EXPECT_EQ(read_file("out/probe.mac"), "old in out");
  EXPECT_EQ(names(), (Names{"editor.ui", "hard.map", "orved.exe", "out", "probe.mac", "probe.s", "probe.si", "sub"}));
}

// A write-protected output is reported and left alone, also by the removal
// of stale outputs after a failed compilation: a compiled macro file that
// cannot be replaced (305 when it is opened), one that cannot be erased
// after errors (312), and a map that cannot be created (306, before
// compiling; the stale compiled macro file's removal then fails too).
TEST_F(SafeOutputs, AWriteProtectedOutputIsKept) {
  write_file("a.s", main_only);
  write_file("a.mac", "protected");
  write_file("b.s", "proc Main(\nend\n");
  write_file("b.mac", "protected too");
  write_file("c.s", main_only);
  write_file("c.mac", "protected as well");
  write_file("c.map", "protected map");
  const std::string protected_files[] = {"a.mac", "b.mac", "c.mac", "c.map"};
  for (const std::string& name : protected_files)
    std::filesystem::permissions(path(name), std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                                                 std::filesystem::perms::others_read);
  auto result = run_unprivileged({"-q", "a.s"});
  EXPECT_EQ(result.output, "\nFile: " + path("a.s") + "\nCompiling....\n" +
                               error_line(305, "Error opening file '" + path("a.mac") + "'"));
  EXPECT_EQ(result.exit_code, 2);
  result = run_unprivileged({"-q", "b.s"});
  EXPECT_NE(result.output.find(error_line(312, "Error erasing file '" + path("b.mac") + "'")), std::string::npos)
      << result.output;
  EXPECT_EQ(result.exit_code, 2);
  result = run_unprivileged({"-q", "-m", "c.s"});
  EXPECT_EQ(result.output, "\nFile: " + path("c.s") + "\n" +
                               error_line(306, "Error creating file '" + path("c.map") + "'") +
                               error_line(312, "Error erasing file '" + path("c.mac") + "'"));
  EXPECT_EQ(result.exit_code, 2);
  EXPECT_EQ(read_file("a.mac"), "protected");
  EXPECT_EQ(read_file("b.mac"), "protected too");
  EXPECT_EQ(read_file("c.mac"), "protected as well");
  EXPECT_EQ(read_file("c.map"), "protected map");
  EXPECT_EQ(names(), (Names{"a.mac", "a.s", "b.mac", "b.s", "c.mac", "c.map", "c.s"}));
  // Windows erases no read-only file, the scratch directory's neither.
  for (const std::string& name : protected_files)
    std::filesystem::permissions(path(name), std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
}

// What follows drives POSIX itself: its signals, fork, /bin/sh, ulimit and
// /dev/full, none of which Windows has.
#if !defined(_WIN32)

// A file-size limit makes the write fail: reported, the old output kept,
// the temporary gone.
TEST_F(SafeOutputs, AFileSizeLimitKeepsTheOldOutput) {
  write_file("big.s", large_source());
  write_file("big.mac", "old");
  auto result = shell("ulimit -f 4; exec \"$0\" -q big.s");
  EXPECT_EQ(result.output, compiled("big.s", "big.mac") +
                               error_line(308, "Error writing file '" + path("big.mac") + "'"));
  EXPECT_EQ(result.exit_code, 2);
  EXPECT_EQ(read_file("big.mac"), "old");
  EXPECT_EQ(names(), (Names{"big.mac", "big.s"}));
}

// A map that fails to write, at a file-size limit or on a full device,
// keeps the old map and the old compiled macro file: the compilation
// succeeded, so the old file is no stale output to remove. The source has
// Main and 300 procedures, one progress dot each; their map lines (59 bytes
// each) pass the limit of 4 blocks of 512 bytes long before the end.
TEST_F(SafeOutputs, AMapThatFailsToWriteKeepsTheOldFiles) {
  std::string source = "#warning DeclaredButNeverUsed 0\nproc Main()\nend\n";
  for (int i = 0; i < 300; ++i) source += "proc P" + std::to_string(i) + "()\nend\n";
  write_file("big.s", source);
  const std::string compiling = "\nFile: " + path("big.s") + "\nCompiling..." + std::string(301, '.') + "\n";
  struct Case {
    std::string command;
    std::string diagnostic;
  };
  const Case cases[] = {
      {"ulimit -f 4; exec \"$0\" -q -m big.s", error_line(308, "Error writing file '" + path("big.map") + "'")},
      {"exec \"$0\" -q -m/dev/full. big.s", error_line(314, "Disk full")},
  };
  for (const Case& c : cases) {
    write_file("big.mac", "old");
    write_file("big.map", "old map");
    auto result = shell(c.command);
    EXPECT_EQ(result.output, compiling + c.diagnostic) << c.command;
    EXPECT_EQ(result.exit_code, 2) << c.command;
    EXPECT_EQ(read_file("big.mac"), "old") << c.command;
    EXPECT_EQ(read_file("big.map"), "old map") << c.command;
    EXPECT_EQ(names(), (Names{"big.mac", "big.map", "big.s"})) << c.command;
  }
}

// A run whose current directory has been deleted takes no relative name
// from anywhere else: it stops before it looks for a file. A full name
// still compiles there.
TEST_F(SafeOutputs, ADeletedCurrentDirectoryStopsRelativeNames) {
  write_file("probe.s", main_only);
  const std::string leave = "mkdir gone && cd gone && rmdir ../gone && exec \"$0\" -q ";
  struct Case {
    std::string arguments;
    std::string output;
    int exit_code;
  };
  const Case cases[] = {
      {"probe", error_line(305, "Current directory not found for 'probe'"), 2},
      {"'-mlisting' " + path("probe.s") + " out",
       "\nFile: " + path("probe.s") + "\n" + error_line(305, "Current directory not found for 'out'"), 2},
      {"'*.s'", "Compiling multiple files...\n" + error_line(305, "Current directory not found for '*.s'"), 2},
      {"@list", "Compiling multiple files...\n" + error_line(305, "Current directory not found for 'list'"), 2},
      {path("probe.s"), compiled("probe.s", "probe.mac"), 0},
  };
  for (const Case& c : cases) {
    auto result = shell(leave + c.arguments);
    EXPECT_EQ(result.output, c.output) << c.arguments;
    EXPECT_EQ(result.exit_code, c.exit_code) << c.arguments;
  }
  EXPECT_EQ(names(), (Names{"probe.mac", "probe.s"}));
}

// An output name that is a symbolic link follows one rule: the link stays,
// and the file it points to is written after a clean compilation or
// removed as a stale output after a failed one; a link that points to no
// file yet makes that file. Links with a relative target take it from
// their own directory.
TEST_F(SafeOutputs, AnOutputThatIsALinkIsWrittenOrRemovedWhereItPoints) {
  write_file("good.s", main_only);
  write_file("bad.s", "proc Main(\nend\n");
  std::filesystem::create_directory(path("real"));
  std::filesystem::create_symlink("real/x.mac", path("relative.mac"));
  std::filesystem::create_symlink(path("real/y.mac"), path("absolute.mac"));
  std::filesystem::create_symlink("relative.mac", path("chain.mac"));
  struct Case {
    std::string source;
    std::string output;  // a link
    std::string file;    // where it points
    bool compiled;
  };
  const Case cases[] = {
      {"good.s", "relative.mac", "real/x.mac", true},   // the file does not exist yet
      {"good.s", "relative.mac", "real/x.mac", true},   // it exists now
      {"bad.s", "relative.mac", "real/x.mac", false},   // stale: removed
      {"good.s", "absolute.mac", "real/y.mac", true},
      {"bad.s", "absolute.mac", "real/y.mac", false},
      {"good.s", "chain.mac", "real/x.mac", true},  // a link to a link
      {"bad.s", "chain.mac", "real/x.mac", false},
  };
  for (const Case& c : cases) {
    if (!c.compiled) write_file(c.file, "stale");
    auto result = run({"-q", c.source, c.output});
    EXPECT_EQ(result.exit_code, c.compiled ? 0 : 2) << c.source << " " << c.output;
    if (c.compiled) {
      EXPECT_EQ(result.output, compiled(c.source, c.output));
      EXPECT_EQ(read_file(c.file), macro_file(0, main_only_code)) << c.output;
    } else {
      EXPECT_FALSE(exists(c.file)) << c.output;
    }
    EXPECT_TRUE(std::filesystem::is_symlink(path(c.output))) << c.source << " " << c.output;
  }
  EXPECT_EQ(names(), (Names{"absolute.mac", "bad.s", "chain.mac", "good.s", "real", "relative.mac"}));
}

// Interrupted while it waits for an include (a named pipe nobody writes),
// the run ends by the signal and leaves neither a map file nor a temporary.
TEST_F(SafeOutputs, InterruptsRemoveTemporaries) {
  write_file("a.s", "#include \"pipe.s\"\n");
  write_file("a.map", "old map");
  ASSERT_EQ(mkfifo(path("pipe.s").c_str(), 0600), 0);
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
    const pid_t child = start({"-q", "-m", "a.s"});
    // The map's temporary, with a hidden name or none, is a file of the
    // scratch directory that the run holds open besides its source.
    auto holds_temporary = [&] {
      std::error_code error;
      for (const auto& entry : std::filesystem::directory_iterator("/proc/" + std::to_string(child) + "/fd", error)) {
        std::string target = std::filesystem::read_symlink(entry.path(), error).string();
        if (!error && target.rfind(dir() + "/", 0) == 0 && target != path("a.s")) return true;
      }
      return false;
    };
    for (int wait = 0; wait < 500 && !holds_temporary(); ++wait)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(holds_temporary()) << "the map is written to a temporary while compiling";
    kill(child, signal);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << signal;
    EXPECT_EQ(read_file("a.map"), "old map");
    EXPECT_EQ(names(), (Names{"a.map", "a.s", "pipe.s"}));
  }
}

// Standard output that is lost (a closed pipe, a full device) fails the run:
// exit code 2, no output replaced, no temporary left; no SIGPIPE.
TEST_F(SafeOutputs, LostConsoleOutputFailsTheRun) {
  write_file("a.s", main_only);
  write_file("a.mac", "old");
  write_file("a.map", "old map");
  auto result = shell("\"$0\" -q -m a.s > /dev/full");
  EXPECT_EQ(result.exit_code, 2);
  int pipe_ends[2];
  ASSERT_EQ(pipe(pipe_ends), 0);
  close(pipe_ends[0]);
  pid_t child = fork();
  if (child == 0) {
    dup2(pipe_ends[1], 1);
    if (chdir(dir().c_str()) != 0) _exit(127);
    execl(OMLC_PROGRAM, "omlc", "-q", "-m", "a.s", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(pipe_ends[1]);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2);
  EXPECT_EQ(read_file("a.mac"), "old");
  EXPECT_EQ(read_file("a.map"), "old map");
  EXPECT_EQ(names(), (Names{"a.mac", "a.map", "a.s"}));
}

// A closed standard descriptor is not taken by an output: the compiled
// macro file holds exactly its bytes.
TEST_F(SafeOutputs, ClosedStandardDescriptorsStayOutOfOutputs) {
  write_file("a.s", main_only);
  for (const std::string& closing : {">&-", "<&- >&- 2>&-"}) {
    auto result = shell("exec " + closing + "; exec \"$0\" -q a.s");
    EXPECT_EQ(result.exit_code, 0) << closing;
    EXPECT_EQ(read_file("a.mac"), macro_file(0, main_only_code)) << closing;
  }
  // Closed from the start, standard output is no lost console: the exit
  // code is the compilation's own, 1 after a warning (division by zero).
  write_file("w.s", "proc Main()\n  integer i\n  i = 1 / 0\n  Write(i)\nend\n");
  auto result = shell("exec >&-; exec \"$0\" -q w.s");
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_TRUE(exists("w.mac"));
}

// Two runs writing one output at once leave one of the two files whole.
TEST_F(SafeOutputs, ConcurrentRunsDoNotMixTheirOutputs) {
  write_file("small.s", main_only);
  write_file("large.s", large_source());
  // The two files each run makes alone, to compare with.
  run({"-q", "small.s"});
  run({"-q", "large.s"});
  auto result = shell(
      "i=0; while [ $i -lt 20 ]; do \"$0\" -q small.s x.mac >/dev/null & \"$0\" -q large.s x.mac >/dev/null; wait;"
      " cmp -s x.mac small.mac || cmp -s x.mac large.mac || echo mixed; i=$((i+1)); done");
  EXPECT_EQ(result.output, "");
  EXPECT_EQ(names(), (Names{"large.mac", "large.s", "small.mac", "small.s", "x.mac"}));
}

#endif  // !defined(_WIN32)
