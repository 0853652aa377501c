// The omldump program on what omlc compiles, on files that are no compiled
// macro file, and on wrong command lines.
#include "e2e_support.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using omlc_e2e::RunResult;

class OmldumpProgram : public omlc_e2e::ScratchDirectory {
 protected:
  RunResult omldump(const std::vector<std::string>& arguments) { return run_program(OMLDUMP_PROGRAM, arguments); }
};

// Main holds Message("hi"): LDSTR with length 2 and the text, the command
// Message (0x14f, prefix 248 and 0x4f), RET. No locals or temporaries, so
// the frame instruction is gone. The file is the 50-byte header, the 26
// bytes of publics with the main entry record and the 8 bytes of code.
TEST_F(OmldumpProgram, ListsACompiledMacroFile) {
  write_file("m.s", "proc Main()\n  Message(\"hi\")\nend\n");
  ASSERT_EQ(run({"-q", "m.s"}).exit_code, 0);
  const RunResult result = omldump({"m.mac"});
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(result.output,
            "m.mac: 84 bytes\n"
            "\n"
            "Header\n"
            "  format version  12384\n"
            "  file kind       0 (compiled macro file)\n"
            "  entry points    Main 0x0000, WhenLoaded none, WhenPurged none, MainMenu none\n"
            "\n"
            "Sections\n"
            "  section         size  offset  file position\n"
            "  0 key tables        0       0  0x0032\n"
            "  1 publics          26       0  0x0032\n"
            "  2 code              8      26  0x004c\n"
            "  3 description       0          first line 0 bytes\n"
            "\n"
            "Publics: 26 bytes, records: 1\n"
            "  0x0000  main entry  ++main++\n"
            "\n"
            "Key tables: none\n"
            "\n"
            "Code: 8 bytes\n"
            "\n"
            "0x0000  body Main: 8 bytes, parameters 0, frame 0\n"
            "  0000  ba 02 00 68 69    LDSTR        \"hi\"\n"
            "  0005  f8 4f             Message      (command 0x14f)\n"
            "  0007  97                RET\n");
  const RunResult check = omldump({"--check", "m.mac"});
  EXPECT_EQ(check.exit_code, 0);
  EXPECT_EQ(check.output, "");
}

// A call of an external procedure shows the entry-point name of the entry
// it leads to, and "pascal" when the procedure was declared so.
TEST_F(OmldumpProgram, NamesExternalProcedureEntries) {
  write_file("x.s", "dll 'k.dll'\n  proc pascal P() : 'Q'\n  proc R()\nend\nproc Main()\n  P()\n  R()\nend\n");
  ASSERT_EQ(run({"-q", "x.s"}).exit_code, 0);
  const RunResult result = omldump({"x.mac"});
  EXPECT_EQ(result.exit_code, 0);
  // Entries at 5 (P) and 10 (R) after the 5-byte header.
  EXPECT_NE(result.output.find("CALLEXT      0x0005 \"Q\" pascal\n"), std::string::npos) << result.output;
  EXPECT_NE(result.output.find("CALLEXT      0x000a \"R\"\n"), std::string::npos) << result.output;
}

// The built-in macro source of an internal source with -v puts the
// debugger information in a file of its own (kind 4), which is checked as
// the information after the code is.
TEST_F(OmldumpProgram, ChecksTheDebuggerInformationOfTheBuiltInMacroSource) {
  write_file("b.si", "public proc First()\n  Message(\"Hi\")\nend\nproc Helper(integer a)\n  Message(\"abc\")\nend\n");
  ASSERT_EQ(run({"-q", "-a", "-v", "b.si"}).exit_code, 0);
  ASSERT_EQ(read_file("b.mac").substr(0, 10), std::string("\xFF\xFFTavix\x60\x30\x04", 10));
  const RunResult check = omldump({"--check", "b.mac"});
  EXPECT_EQ(check.output, "");
  EXPECT_EQ(check.exit_code, 0);
}

// Every source of the compiler's own end-to-end tests and examples that
// compiles, with and without debugger information, passes the check; an
// interface source also as the two separate files, an internal one also as
// the debugger information of its built-in macro source.
TEST_F(OmldumpProgram, ChecksEveryFileTheTestSourcesCompileTo) {
  int checked = 0;
  auto check = [&](const std::string& file, const std::string& what) {
    if (!exists(file)) return;
    const RunResult result = omldump({"--check", file});
    EXPECT_EQ(result.exit_code, 0) << what << "\n" << result.output;
    ++checked;
  };
  for (const char* folder : {OMLC_E2E_DATA, OMLC_EXAMPLES}) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
      const std::string extension = entry.path().extension().string();
      if (extension != ".s" && extension != ".si" && extension != ".ui") continue;
      const std::string name = entry.path().filename().string();
      std::filesystem::copy_file(entry.path(), path(name), std::filesystem::copy_options::overwrite_existing);
      const std::string output = entry.path().stem().string() + ".mac";
      for (const char* option : {"-q", "-v"}) {
        std::filesystem::remove(path(output));
        run({"-q", option, name});
        check(output, name + " " + option);
      }
      if (extension == ".si") {
        std::filesystem::remove(path(output));
        run({"-q", "-a", "-v", name});
        check(output, name + " -a -v");
      }
      if (extension != ".ui") continue;
      std::filesystem::remove_all(path("separate"));
      std::filesystem::create_directory(path("separate"));
      run({"-q", "-sseparate/", name});
      check("separate/orvui.dat", name + " -s");
      check("separate/orvcfg.dat", name + " -s");
    }
  }
  EXPECT_GT(checked, 20);
}

const std::string usage =
    "Usage: omldump [--check] FILE\n"
    "Lists a compiled macro file (.mac) readably: the header and entry points,\n"
    "the sections, the description lines, the publics, the key tables and menu\n"
    "records, the code body by body, and the debugger information; also the\n"
    "configuration area and settings of an interface's files (orvcfg.dat,\n"
    "orvui.dat, and a .mac compiled from a source with a configuration section).\n"
    "\n"
    "  --check  print only the faults of the file, one line each\n"
    "  --help   print this text\n"
    "\n"
    "Exit code: 0 no fault found, 1 the file has faults, 2 the file could not\n"
    "be read or the command line is wrong.\n";

struct CommandCase {
  std::vector<std::string> arguments;
  std::string output;
  int exit_code;
};

TEST_F(OmldumpProgram, AnswersEveryCommandLine) {
  write_file("empty.mac", "");
  write_file("text.mac", "hello\n");
  std::filesystem::create_directory(path("folder"));
  const CommandCase cases[] = {
      {{"--help"}, usage, 0},
      {{}, usage, 2},
      {{"-x", "a.mac"}, "omldump: unknown option '-x'\n" + usage, 2},
      {{"a.mac", "b.mac"}, "omldump: more than one file named\n" + usage, 2},
      {{"nope.mac"}, "omldump: cannot open 'nope.mac': no such file\n", 2},
      {{"folder"}, "omldump: 'folder' is a directory\n", 2},
      {{"--check", "empty.mac"}, "empty.mac: file: empty\n", 1},
      {{"--check", "text.mac"},
       "text.mac: file: not a compiled macro file: it does not begin with the mark 0xff 0xff and \"Tavix\"\n", 1},
      {{"empty.mac"}, "empty.mac: 0 bytes\n\nFaults\nempty.mac: file: empty\n", 1},
  };
  for (const CommandCase& c : cases) {
    const RunResult result = omldump(c.arguments);
    EXPECT_EQ(result.output, c.output) << (c.arguments.empty() ? "" : c.arguments[0]);
    EXPECT_EQ(result.exit_code, c.exit_code) << (c.arguments.empty() ? "" : c.arguments[0]);
  }
}

}  // namespace
