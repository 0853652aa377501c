// The built-in macro source (-a): the C source and header texts of a whole
// compilation, that they compile with a C compiler, the debugger
// information beside them in internal mode, and that no half-written pair
// stays behind. Instruction bytes used below:
//   0x04 Down  0x97 RET  0x99 CALL  0xBA LDSTR  0xF8 0x4F Message (0x14F)
#include "e2e_support.h"

#include <algorithm>
#include <filesystem>

using omlc_e2e::blanks;

namespace {

class BuiltinSource : public omlc_e2e::ScratchDirectory {
 protected:
  // The source lies in sub/, so that the C source's "../local.h" is the
  // scratch directory's.
  omlc_e2e::RunResult compile(const std::string& data, const std::vector<std::string>& options) {
    std::filesystem::create_directories(path("sub"));
    copy_data("builtin/" + data + ".s", "sub/bind.s");
    std::vector<std::string> arguments = {"-q", "-a"};
    arguments.insert(arguments.end(), options.begin(), options.end());
    if (std::find(options.begin(), options.end(), "sub/bind.s") == options.end()) arguments.push_back("sub/bind.s");
    return run(arguments);
  }
  std::string console(const std::string& dots, const std::string& rest) {
    return "\nFile: " + path("sub/bind.s") + "\nCompiling..." + dots + "\n" + rest;
  }
  std::string writing(const std::string& name) { return "Writing output to file '" + path(name) + "'\n"; }
};

// First lies at code offset 0, so the code before it is empty. First's
// member runs up to Second and holds Helper too: First is LDSTR 2 "Hi",
// Message, Down, RET (9 bytes), Helper LDSTR 10 "abcdefghij", Message, RET
// (16 bytes): 25 bytes, two full lines of 12 and one of 1. Second calls
// Helper at 9. There are no key tables.
const std::string source_opening =
    "#include \"../local.h\"\r\n"
    "#include \"bind.h\"\r\n"
    "\r\n"
    "BindStuff bind_stuff = {\r\n";

const std::string expected_source =
    source_opening +
    "{\r\n"  // BuiltInMacroBase
    "},\r\n"
    "{\r\n"  // First
    "  0xba, 0x02, 0x00, 0x48, 0x69, 0xf8, 0x4f, 0x04, 0x97, 0xba, 0x0a, 0x00, \r\n"
    "  0x61, 0x62, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x6a, 0xf8, 0x4f, \r\n"
    "  0x97\r\n"
    "},\r\n"
    "{\r\n"  // Second
    "  0x99, 0x09, 0x00, 0x97\r\n"
    "},\r\n"
    "{\r\n"  // KeyDefBase
    "},\r\n"
    "};\r\n";

const std::string expected_header =
    "typedef struct {\r\n"
    "    unsigned char BuiltInMacroBase[0];\r\n"
    "    unsigned char First[25];\r\n"
    "    unsigned char Second[4];\r\n"
    "    unsigned char KeyDefBase[0];\r\n"
    "} BindStuff;\r\n"
    "\r\n"
    "extern BindStuff bind_stuff;\r\n";

}  // namespace

TEST_F(BuiltinSource, SourceAndHeaderTexts) {
  auto result = compile("bind", {});
  EXPECT_EQ(result.output, console("...", writing("sub/bind.c")));
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(read_file("sub/bind.c"), expected_source);
  EXPECT_EQ(read_file("sub/bind.h"), expected_header);
  EXPECT_FALSE(exists("sub/bind.mac"));
}

// The key-table area: its count of 2 tables, then the empty top-level table
// (8 bytes: its size, 0, and an empty list) as KeyDefBase; Quick's table at
// offset 10: its size 13 with bit 0x8000 of a key definition, 0, a list
// without name of one key, F2 (0x1071), bound to Down (command 4).
TEST_F(BuiltinSource, KeyDefinitionMembers) {
  auto result = compile("keys", {});
  EXPECT_EQ(result.output, console("..", "Note    0001  (1,8)      'Quick' declared but never used\n" +
                                             writing("sub/bind.c")));
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(read_file("sub/bind.h"),
            "typedef struct {\r\n"
            "    unsigned char BuiltInMacroBase[0];\r\n"
            "    unsigned char Go[2];\r\n"
            "    unsigned char KeyDefBase[10];\r\n"
            "    unsigned char Quick[13];\r\n"
            "} BindStuff;\r\n"
            "\r\n"
            "extern BindStuff bind_stuff;\r\n");
  const std::string members =
      "{\r\n},\r\n"
      "{\r\n  0x04, 0x97\r\n},\r\n"  // Go: Down, RET
      "{\r\n  0x02, 0x00, 0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00\r\n},\r\n"
      "{\r\n  0x0d, 0x80, 0x00, 0x00, 0x00, 0x01, 0x00, 0x71, 0x10, 0x04, 0x00, 0x00, \r\n  0x00\r\n},\r\n";
  EXPECT_EQ(read_file("sub/bind.c"), source_opening + members + "};\r\n");
}

TEST_F(BuiltinSource, CompilesWithACCompiler) {
  const std::string compiler = OMLC_C_COMPILER;
  if (compiler.empty()) GTEST_SKIP() << "no C compiler (cc, gcc or clang) was found";
  write_file("local.h", "");
  for (const char* data : {"bind", "keys"}) {
    ASSERT_EQ(compile(data, {}).exit_code, 0) << data;
    std::filesystem::remove(path("sub/bind.o"));
    auto built = run_program("/bin/sh", {"-c", compiler + " -std=c99 -Wall -Wextra -c sub/bind.c -o sub/bind.o 2>&1"});
    EXPECT_EQ(built.output, "") << data;  // not a warning
    EXPECT_EQ(built.exit_code, 0) << data;
    EXPECT_TRUE(exists("sub/bind.o")) << data;
  }
}

// In internal mode with -v the debugger information goes into the
// compiled macro file's name: the 50-byte header of kind 4, then the
// summary record (3 procedures, no declarations, 10 line items, 1 file:
// each procedure has one at its head, one per statement and one at its
// end).
TEST_F(BuiltinSource, DebuggerInformationInInternalMode) {
  auto result = compile("bind", {"-i", "-v"});
  EXPECT_EQ(result.output, console("...", writing("sub/bind.c") + writing("sub/bind.mac")));
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(read_file("sub/bind.c"), expected_source);
  const std::string debugger = read_file("sub/bind.mac");
  const std::string header = omlc_e2e::bytes({0xFF, 0xFF}) + "Tavix" + omlc_e2e::bytes({0x60, 0x30, 4});
  EXPECT_EQ(debugger.substr(0, 50), header + std::string(40, '\0'));
  EXPECT_EQ(debugger.substr(50, 21), "\x14   3   0   0   a   1");
}

// A C source that cannot be created, a header that cannot be created after
// the C source was, and a compilation with an error: each leaves neither
// file, and an old pair of the same names is removed after the error.
TEST_F(BuiltinSource, NothingHalfWritten) {
  struct Case {
    std::vector<std::string> options;
    std::string c_name;    // announced
    std::string refused;   // the file that cannot be created
    std::string obstacle;  // a directory in the way
  };
  for (const Case& c : {Case{{"sub/bind.s", "nowhere/bind"}, "nowhere/bind.c", "nowhere/bind.c", ""},
                        Case{{}, "sub/bind.c", "sub/bind.h", "sub/bind.h"}}) {
    if (!c.obstacle.empty()) std::filesystem::create_directories(path(c.obstacle));
    auto result = compile("bind", c.options);
    EXPECT_EQ(result.output, console("...", writing(c.c_name) + "Error   2306  (0,0)      Error creating file '" +
                                                path(c.refused) + "'\n"));
    EXPECT_EQ(result.exit_code, 2);
    EXPECT_FALSE(exists("sub/bind.c")) << c.refused;
    EXPECT_FALSE(exists("sub/bind.h") && c.obstacle.empty()) << c.refused;
    if (!c.obstacle.empty()) std::filesystem::remove_all(path(c.obstacle));
  }

  ASSERT_EQ(compile("bind", {}).exit_code, 0);
  auto failed = compile("undefined", {});
  EXPECT_EQ(failed.exit_code, 2);
  EXPECT_EQ(failed.output.find("Writing output"), std::string::npos) << failed.output;
  EXPECT_FALSE(exists("sub/bind.c"));
  EXPECT_FALSE(exists("sub/bind.h"));
  EXPECT_EQ(std::filesystem::directory_iterator(path("sub"))->path().filename(), "bind.s");  // no temporaries
}
