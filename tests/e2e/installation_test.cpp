// Installing interfaces: burned into a stand-in for the editor's executable
// that the tests lay out byte by byte, or written as the separate files.
//
// The stand-in: 64 bytes of program ("MZ" and the numbers 2 to 63), the
// 3993-byte configuration area at offset 64, then a tail of 'Z' bytes. The
// area: mark FF FF, "Tavix", the version 0x3060 as 60 30, kind 5; the fields
// up to offset 329 zero except the base size (58) and the interface length
// (70) that a case gives; every settings byte (329 to 3992) 0xEE, so that
// settings copied over it leave none of them behind.
//
// The sources (data/install/): both.ui has a configuration section setting
// TabWidth to 4 and a procedure Main whose code is TOGGLE word 150 and RET
// (CA 96 97); settings.ui has only the section, interface.ui only Main.
// Each ends with a line end, so the end of input lies at column 1 of the
// line after its last one, where the installation's diagnostics are
// reported: both.ui (7,1), settings.ui and interface.ui (4,1).
#include "e2e_support.h"

#include <cstdint>
#include <filesystem>
#include <set>

#if !defined(_WIN32)
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#endif

using omlc_e2e::bytes;
using omlc_e2e::RunResult;
using omlc_e2e::ScratchDirectory;

namespace {

namespace fs = std::filesystem;

constexpr std::size_t area_at = 64;
constexpr std::size_t area_size = 3993;
constexpr std::size_t settings = 329;
constexpr std::uint8_t untouched = 0xEE;

std::string word(std::uint32_t value) { return bytes({int(value & 0xFF), int(value >> 8 & 0xFF)}); }
std::string long_word(std::uint32_t value) { return word(value & 0xFFFF) + word(value >> 16); }

std::uint32_t read_word(const std::string& file, std::size_t at) {
  return std::uint8_t(file[at]) | std::uint32_t(std::uint8_t(file[at + 1])) << 8;
}
std::uint32_t read_long(const std::string& file, std::size_t at) {
  return read_word(file, at) | read_word(file, at + 2) << 16;
}

std::string fake_executable(int version, std::uint32_t base_size, std::uint32_t interface_length,
                            std::size_t tail = 100) {
  std::string program = "MZ";
  for (int i = 2; i < 64; ++i) program += char(i);
  std::string area = bytes({0xFF, 0xFF}) + "Tavix" + word(version) + bytes({5});
  area += std::string(58 - area.size(), '\0') + long_word(base_size) + std::string(70 - 62, '\0') +
          long_word(interface_length);
  area += std::string(settings - area.size(), '\0') + std::string(area_size - settings, char(untouched));
  return program + area + std::string(tail, 'Z');
}

// The head of every interface block built from both.ui or interface.ui:
// mark, signature, version, kind 5; Main at code offset 0, the other entry
// points -1; the section table: no key tables (0 at 0), the publics table
// of 26 bytes at 0, the code of 3 bytes at 26, no description; no
// KeyAssignments and no PromptKeys (-1 each); base size, dates and length
// 0; the source's name, zero-filled to 255 bytes.
std::string interface_head(const std::string& source_name) {
  return bytes({0xFF, 0xFF}) + "Tavix" + bytes({0x60, 0x30, 5}) + long_word(0) + std::string(12, '\xFF') +
         bytes({0, 0, 0, 0, 0, 0}) + bytes({26, 0, 0, 0, 0, 0}) + bytes({3, 0, 26, 0, 0, 0}) +
         bytes({0, 0, 0, 0, 0, 0}) + std::string(8, '\xFF') + std::string(16, '\0') + source_name +
         std::string(255 - source_name.size(), '\0');
}

// The publics table: 26 bytes, one record: the "++main++" record (length
// 20, Main's address 0, kind 1, eight zero bytes, name length 8, the name);
// then the code.
const std::string publics_and_code = bytes({26, 0, 1, 0}) + bytes({0x14, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 8}) +
                                     "++main++" + bytes({0xCA, 0x96, 0x97});
constexpr std::uint32_t block_length = 329 + 26 + 3;

// An MS-DOS date of this century: year - 1980 in bits 9 to 15, month 1 to
// 12 in bits 5 to 8.
bool plausible_date(std::uint32_t date) {
  const std::uint32_t month = date >> 5 & 0xF;
  return (date >> 9) + 1980 >= 2024 && month >= 1 && month <= 12;
}

bool no_untouched_settings(const std::string& file) {
  return file.substr(area_at + settings, area_size - settings).find(char(untouched)) == std::string::npos;
}

class Installation : public ScratchDirectory {
 protected:
  void SetUp() override {
    ScratchDirectory::SetUp();
    for (const char* source : {"both.ui", "settings.ui", "interface.ui"})
      copy_data(std::string("install/") + source, source);
  }

  std::string console(const std::string& source, const std::string& dots, const std::string& rest) {
    return "\nFile: " + path(source) + "\nCompiling..." + dots + "\n" + rest;
  }
  std::string burning(const std::string& executable) {
    return "\nBurning configuration into file '" + path(executable) + "'\n";
  }
  // What both.ui prints when burning into the executable fails with the
  // warning: no question without prompting (standard output is no console
  // here), so error 228 follows.
  std::string failed_burn_in(const std::string& executable, const std::string& warning) {
    return console("both.ui", "..",
                   burning(executable) + warning + "\n" +
                       "Unable to burn in interface - continuing...\n"
                       "Error   2228  (7,1)      Error burning in configuration in '" +
                       path(executable) + "'\n");
  }

  // Everything in the scratch directory, so that a work file left behind
  // shows.
  std::set<std::string> files() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir())) names.insert(entry.path().filename().string());
    return names;
  }
};

TEST_F(Installation, FirstBurnInWritesSettingsAndAppendsTheInterface) {
  const std::string original = fake_executable(0x3060, 0, 0);
  write_file("orved.exe", original);
  fs::permissions(path("orved.exe"), fs::perms(0755));
  RunResult result = run({"-q", "-b", "both.ui"});
  EXPECT_EQ(result.output, console("both.ui", "..",
                                   burning("orved.exe") + "Installation successful! Interface burned into editor.\n"));
  EXPECT_EQ(result.exit_code, 0);
  const std::string installed = read_file("orved.exe");
  // The executable up to its size before (4157 bytes), then the block.
  ASSERT_EQ(installed.size(), original.size() + block_length);
  EXPECT_EQ(installed.substr(0, area_at + 9), original.substr(0, area_at + 9));
  EXPECT_EQ(installed[area_at + 9], 5);                             // kind
  EXPECT_EQ(read_long(installed, area_at + 58), original.size());   // base size: the first installation's
  EXPECT_TRUE(plausible_date(read_word(installed, area_at + 62)));  // settings installed now
  EXPECT_TRUE(plausible_date(read_word(installed, area_at + 66)));  // interface installed now
  EXPECT_EQ(read_long(installed, area_at + 70), block_length);
  // The settings are the compiler's: TabWidth (3923) is 4, FontName (3537)
  // keeps its default: maximum 32, length 11, "Courier New", a zero.
  EXPECT_EQ(installed.substr(area_at + 3923, 2), word(4));
  EXPECT_EQ(installed.substr(area_at + 3537, 16), word(32) + word(11) + "Courier New" + bytes({0}));
  EXPECT_TRUE(no_untouched_settings(installed));
  EXPECT_EQ(installed.substr(area_at + area_size, 100), std::string(100, 'Z'));
  EXPECT_EQ(installed.substr(original.size()), interface_head(path("both.ui")) + publics_and_code);
  // Replaced whole: the same permissions, no work file beside it.
#if defined(_WIN32)
  // Windows keeps only "read-only" of them: a writable file shows every bit.
  const fs::perms kept = fs::perms::all;
#else
  const fs::perms kept = fs::perms(0755);
#endif
  EXPECT_EQ(fs::status(path("orved.exe")).permissions(), kept);
  EXPECT_EQ(files(), std::set<std::string>({"both.ui", "settings.ui", "interface.ui", "orved.exe"}));
}

// Settings alone rewrite the whole executable with only the area changed,
// the interface behind the base size (here the 100 'Z' bytes) included;
// -~ marks the area with kind 254.
TEST_F(Installation, SettingsOnlyKeepTheInstalledInterface) {
  const std::string original = fake_executable(0x3060, 64 + 3993, 100);
  write_file("ed.exe", original);
  RunResult result = run({"-q", "-~", "-bed", "settings.ui"});
  EXPECT_EQ(result.output, console("settings.ui", ".",
                                   burning("ed.exe") + "Installation successful! Interface burned into editor.\n"));
  EXPECT_EQ(result.exit_code, 0);
  const std::string installed = read_file("ed.exe");
  ASSERT_EQ(installed.size(), original.size());
  EXPECT_EQ(std::uint8_t(installed[area_at + 9]), 254);
  EXPECT_EQ(read_long(installed, area_at + 58), 64u + 3993u);  // a second installation keeps it
  EXPECT_TRUE(plausible_date(read_word(installed, area_at + 62)));
  EXPECT_EQ(installed.substr(area_at + 66, 8), original.substr(area_at + 66, 8));  // interface date, time, length
  EXPECT_EQ(installed.substr(area_at + 3923, 2), word(4));
  EXPECT_TRUE(no_untouched_settings(installed));
  EXPECT_EQ(installed.substr(0, area_at + 9), original.substr(0, area_at + 9));
  EXPECT_EQ(installed.substr(area_at + area_size), original.substr(area_at + area_size));
}

// An interface alone leaves the settings and the kind as they were; the
// earlier interface behind the base size is dropped for the new block.
TEST_F(Installation, InterfaceOnlyReplacesTheInstalledInterface) {
  const std::string original = fake_executable(0x3060, 64 + 3993, 100);
  write_file("ed.exe", original);
  RunResult result = run({"-q", "-bed", "interface.ui"});
  EXPECT_EQ(result.exit_code, 0) << result.output;
  const std::string installed = read_file("ed.exe");
  ASSERT_EQ(installed.size(), 64u + 3993u + block_length);
  EXPECT_EQ(installed[area_at + 9], 5);
  EXPECT_EQ(read_word(installed, area_at + 62), 0u);  // no settings installed
  EXPECT_EQ(read_long(installed, area_at + 70), block_length);
  EXPECT_EQ(installed.substr(area_at + settings, area_size - settings),
            original.substr(area_at + settings, area_size - settings));
  EXPECT_EQ(installed.substr(area_at + area_size), interface_head(path("interface.ui")) + publics_and_code);
}

TEST_F(Installation, VersionMismatchEndsTheRunAndChangesNothing) {
  const std::string original = fake_executable(0x3061, 0, 0);
  write_file("orved.exe", original);
  RunResult result = run({"-q", "-b", "both.ui"});
  EXPECT_EQ(result.output,
            console("both.ui", "..", burning("orved.exe") + "Warning 1321  (7,1)      Version number mismatch\n"));
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_EQ(read_file("orved.exe"), original);
  EXPECT_EQ(files(), std::set<std::string>({"both.ui", "settings.ui", "interface.ui", "orved.exe"}));
}

// Every failure to burn in is a warning, and no separate files follow.
TEST_F(Installation, FailedBurnInsLeaveTheExecutableAsItWas) {
  const std::string unchanged = fake_executable(0x3060, 0, 0);
  const std::string no_area = "MZ" + std::string(5000, 'x');
  const struct {
    std::string name;
    std::string content;  // empty: no such file
    std::string warning;
  } cases[] = {
      {"plain.exe", no_area, "Warning 1320  (7,1)      Configuration area not found"},
      // The area must lie wholly inside the file.
      {"short.exe", unchanged.substr(0, area_at + area_size - 1),
       "Warning 1320  (7,1)      Configuration area not found"},
      // A recorded base size that would cut the area off.
      {"cut.exe", fake_executable(0x3060, 100, 0), "Warning 1320  (7,1)      Configuration area not found"},
      {"missing.exe", "", "Warning 1305  (0,0)      Error opening file '" + path("missing.exe") + "'"},
  };
  for (const auto& c : cases) {
    if (!c.content.empty()) write_file(c.name, c.content);
    RunResult result = run({"-q", "-b" + c.name, "both.ui"});
    EXPECT_EQ(result.output, failed_burn_in(c.name, c.warning)) << c.name;
    EXPECT_EQ(result.exit_code, 2) << c.name;
    if (!c.content.empty()) EXPECT_EQ(read_file(c.name), c.content) << c.name;
    EXPECT_FALSE(exists("orvui.dat") || exists("orvcfg.dat")) << c.name;
  }
  EXPECT_EQ(files(),
            std::set<std::string>({"both.ui", "settings.ui", "interface.ui", "plain.exe", "short.exe", "cut.exe"}));
}

// Writing the work file runs into the file-size limit (8 blocks of 1024
// bytes), the stand-in for a full disk: the write fails, and the message
// names the file being replaced.
TEST_F(Installation, FullDiskWhileWritingLeavesNoWorkFile) {
#if defined(_WIN32)
  GTEST_SKIP() << "Windows sets no file-size limit on a process to stand in for a full disk";
#endif
  const std::string original = fake_executable(0x3060, 0, 0, 20000);
  write_file("big.exe", original);
  RunResult result =
      run_program("/bin/bash", {"-c", "ulimit -f 8; exec \"$0\" \"$@\"", OMLC_PROGRAM, "-q", "-bbig.exe", "both.ui"});
  EXPECT_EQ(result.output,
            failed_burn_in("big.exe", "Warning 1308  (0,0)      Error writing file '" + path("big.exe") + "'"));
  EXPECT_EQ(result.exit_code, 2);
  EXPECT_EQ(read_file("big.exe"), original);
  EXPECT_EQ(files(), std::set<std::string>({"both.ui", "settings.ui", "interface.ui", "big.exe"}));
}

// Killed outright (SIGKILL) at any moment of a burn-in into a large
// executable (32 MB), the run leaves it whole, as it was or installed, and
// no work file beside it: the new executable has no name until it is
// complete. The kills are spread over the time one whole burn-in takes.
TEST_F(Installation, AKilledBurnInLeavesNoWorkFile) {
#if defined(_WIN32)
  GTEST_SKIP() << "Windows has no signal that ends a process outright from another one";
#else
  const std::string original = fake_executable(0x3060, 0, 0, std::size_t{32} << 20);
  write_file("big.exe", original);
  auto start_burn_in = [&] { return start({"-q", "-bbig.exe", "both.ui"}); };
  const auto began = std::chrono::steady_clock::now();
  int status = 0;
  waitpid(start_burn_in(), &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  const auto whole = std::chrono::steady_clock::now() - began;
  // Installed once, the executable keeps its size: base size and block.
  const std::uintmax_t installed_size = original.size() + block_length;
  for (int tenth = 0; tenth <= 10; ++tenth) {
    pid_t child = start_burn_in();
    std::this_thread::sleep_for(whole * tenth / 10);
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    EXPECT_EQ(fs::file_size(path("big.exe")), installed_size) << tenth;
    EXPECT_EQ(files(), std::set<std::string>({"both.ui", "settings.ui", "interface.ui", "big.exe"})) << tenth;
  }
#endif
}

// The editor may be running while its interface is burned in: its
// executable is read, never opened for writing (which a running program's
// is not), and replaced by the new one. The stand-in runs: a real program
// (sleep) with the configuration area and tail appended, which it ignores.
TEST_F(Installation, ARunningEditorIsReplaced) {
#if defined(_WIN32)
  GTEST_SKIP() << "Windows does not let a running program's executable be replaced";
#else
  std::ifstream sleep_program("/bin/sleep", std::ios::binary);
  const std::string program(std::istreambuf_iterator<char>(sleep_program), {});
  ASSERT_FALSE(program.empty());
  const std::string original = program + fake_executable(0x3060, 0, 0).substr(area_at);
  write_file("orved.exe", original);
  fs::permissions(path("orved.exe"), fs::perms(0755));
  const pid_t editor = fork();
  if (editor == 0) {
    execl(path("orved.exe").c_str(), "orved.exe", "60", static_cast<char*>(nullptr));
    _exit(127);
  }
  // Running once the system shows the executable as the process's own.
  std::error_code error;
  const fs::path own_executable = "/proc/" + std::to_string(editor) + "/exe";
  for (int wait = 0; wait < 500 && fs::read_symlink(own_executable, error) != path("orved.exe"); ++wait)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_EQ(fs::read_symlink(own_executable, error), path("orved.exe"));
  RunResult result = run({"-q", "-b", "both.ui"});
  kill(editor, SIGKILL);
  waitpid(editor, nullptr, 0);
  EXPECT_EQ(result.output, console("both.ui", "..",
                                   burning("orved.exe") + "Installation successful! Interface burned into editor.\n"));
  EXPECT_EQ(result.exit_code, 0);
  const std::string installed = read_file("orved.exe");
  ASSERT_EQ(installed.size(), original.size() + block_length);
  EXPECT_EQ(installed.substr(0, program.size() + 9), original.substr(0, program.size() + 9));
  EXPECT_EQ(installed.substr(original.size()), interface_head(path("both.ui")) + publics_and_code);
  EXPECT_EQ(fs::status(path("orved.exe")).permissions(), fs::perms(0755));
  EXPECT_EQ(files(), std::set<std::string>({"both.ui", "settings.ui", "interface.ui", "orved.exe"}));
#endif
}

// An executable the user may not write to. On POSIX root writes to any file,
// so as root the compiler runs as the user nobody in a directory open to all.
TEST_F(Installation, ReadOnlyExecutableIsNotTouched) {
  const std::string original = fake_executable(0x3060, 0, 0);
  write_file("orved.exe", original);
  fs::permissions(path("orved.exe"), fs::perms(0444));
  std::vector<std::string> command = {"-q", "-b", "both.ui"};
  RunResult result;
#if defined(_WIN32)
  // The read-only attribute holds for every user.
  result = run(command);
#else
  if (geteuid() == 0) {
    if (!fs::exists("/usr/bin/setpriv")) GTEST_SKIP() << "setpriv is needed to run as another user";
    fs::permissions(dir(), fs::perms::all);
    command.insert(command.begin(), {"--reuid=65534", "--regid=65534", "--clear-groups", OMLC_PROGRAM});
    result = run_program("/usr/bin/setpriv", command);
  } else {
    result = run(command);
  }
#endif
  EXPECT_EQ(result.output,
            failed_burn_in("orved.exe", "Warning 1305  (0,0)      Error opening file '" + path("orved.exe") + "'"));
  EXPECT_EQ(result.exit_code, 2);
  EXPECT_EQ(read_file("orved.exe"), original);
}

// -s writes into the directory given, with or without its separator, and
// replaces what is there; the messages name the files as given. The
// settings file is the whole area with kind 1.
TEST_F(Installation, SeparateFilesGoIntoTheDirectoryGiven) {
  struct Case {
    std::string option;
    std::string directory;  // as the messages show it
  };
#if defined(_WIN32)
  const Case cases[] = {{"-ssub/", "sub/"}, {"-ssub", "sub\\"}};  // the separator appended is Windows' own
#else
  const Case cases[] = {{"-ssub/", "sub/"}, {"-ssub", "sub/"}};
#endif
  for (const auto& [option, directory] : cases) {
    write_file("sub/orvui.dat", "old interface");
    RunResult result = run({"-q", option, "both.ui"});
    EXPECT_EQ(result.output, console("both.ui", "..",
                                     "Creating separate user-interface file '" + directory + "orvui.dat'\n"
                                     "Creating separate settings files '" + directory + "orvcfg.dat'\n"
                                     "Installation successful! Separate interface file(s) created.\n"))
        << option;
    EXPECT_EQ(result.exit_code, 0) << option;
    EXPECT_EQ(read_file("sub/orvui.dat"), interface_head(path("both.ui")) + publics_and_code) << option;
    const std::string settings_file = read_file("sub/orvcfg.dat");
    ASSERT_EQ(settings_file.size(), area_size) << option;
    // The head of the interface block with kind 1, then the settings.
    EXPECT_EQ(settings_file.substr(0, 329), interface_head(path("both.ui")).replace(9, 1, bytes({1}))) << option;
    EXPECT_EQ(settings_file.substr(3923, 2), word(4)) << option;
    EXPECT_EQ(read_file("sub/orvui.dat").size(), block_length);
    std::set<std::string> in_sub;
    for (const auto& entry : fs::directory_iterator(path("sub"))) in_sub.insert(entry.path().filename().string());
    EXPECT_EQ(in_sub, std::set<std::string>({"orvui.dat", "orvcfg.dat"})) << option;
    fs::remove_all(path("sub"));
  }
}

// The two separate files go together: the settings file (3993 bytes) runs
// into a file-size limit of 2 blocks of 1024 bytes that the interface file
// (358 bytes) stays below, and both old files are kept, with no work file
// beside them.
TEST_F(Installation, SeparateFilesAreReplacedAsAPair) {
#if defined(_WIN32)
  GTEST_SKIP() << "Windows sets no file-size limit on a process to stand in for a full disk";
#endif
  write_file("sub/orvui.dat", "old interface");
  write_file("sub/orvcfg.dat", "old settings");
  RunResult result =
      run_program("/bin/bash", {"-c", "ulimit -f 2; exec \"$0\" \"$@\"", OMLC_PROGRAM, "-q", "-ssub/", "both.ui"});
  EXPECT_EQ(result.output, console("both.ui", "..",
                                   "Creating separate user-interface file 'sub/orvui.dat'\n"
                                   "Creating separate settings files 'sub/orvcfg.dat'\n"
                                   "Error   2308  (0,0)      Error writing file 'sub/orvcfg.dat'\n"));
  EXPECT_EQ(result.exit_code, 2);
  EXPECT_EQ(read_file("sub/orvui.dat"), "old interface");
  EXPECT_EQ(read_file("sub/orvcfg.dat"), "old settings");
  std::set<std::string> in_sub;
  for (const auto& entry : fs::directory_iterator(path("sub"))) in_sub.insert(entry.path().filename().string());
  EXPECT_EQ(in_sub, std::set<std::string>({"orvui.dat", "orvcfg.dat"}));
}

// Settings alone make only the settings file; no executable is looked at.
TEST_F(Installation, SeparateSettingsAlone) {
  RunResult result = run({"-q", "-s", "settings.ui"});
  EXPECT_EQ(result.output, console("settings.ui", ".",
                                   "Creating separate settings files 'orvcfg.dat'\n"
                                   "Installation successful! Separate interface file(s) created.\n"));
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_FALSE(exists("orvui.dat"));
  EXPECT_EQ(read_file("orvcfg.dat").size(), area_size);
}

// The configuration-bearing compiled macro file: the whole area (kind 1,
// entry 3 of the section table 0), no publics table, then the code.
TEST_F(Installation, WithoutBurnInTheSettingsHeadTheCompiledMacroFile) {
  RunResult result = run({"-q", "both.ui", "both.mac"});
  EXPECT_EQ(result.exit_code, 0) << result.output;
  const std::string compiled = read_file("both.mac");
  ASSERT_EQ(compiled.size(), area_size + 3);
  std::string head = interface_head(path("both.ui")).substr(0, 74).replace(9, 1, bytes({1}));
  EXPECT_EQ(compiled.substr(0, 74), head);
  EXPECT_EQ(compiled.substr(74, 255), std::string(255, '\0'));  // only an installation records the source
  EXPECT_EQ(compiled.substr(3923, 2), word(4));
  EXPECT_EQ(compiled.substr(area_size), bytes({0xCA, 0x96, 0x97}));
}

}  // namespace

// The key definition PromptKeys: its table follows the area's count (2
// bytes) and the empty unnamed table (8 bytes), so it lies at 10, which the
// head records at 54; no KeyAssignments help text (-1 at 50).
TEST_F(Installation, PromptKeysTableIsRecordedInTheHead) {
  write_file("prompt.ui", "keydef PromptKeys\n<Escape> AddLine()\nend\n");
  RunResult result = run({"-q", "-s", "prompt.ui"});
  EXPECT_EQ(result.exit_code, 0) << result.output;
  EXPECT_EQ(read_file("orvui.dat").substr(50, 8), bytes({0xFF, 0xFF, 0xFF, 0xFF, 10, 0, 0, 0}));
  EXPECT_FALSE(exists("orvcfg.dat"));  // no configuration section
}
