#include "e2e_support.h"

using omlc_e2e::bytes;
using omlc_e2e::ScratchDirectory;

namespace {

class Directives : public ScratchDirectory {
 protected:
  // What every quiet compilation of the source prints before its
  // diagnostics.
  std::string opening(const std::string& source) {
    return "\nFile: " + path(source) + "\nCompiling...\n";
  }
  std::string writing(const std::string& output) { return "Writing output to file '" + path(output) + "'\n"; }
};

}  // namespace

TEST_F(Directives, SourceOfOnlyDirectivesCompiles) {
  copy_data("directives_only.s");
  auto result = run({"-q", "directives_only"});
  EXPECT_EQ(result.output, opening("directives_only.s") + writing("directives_only.mac"));
  EXPECT_EQ(result.exit_code, 0);
  // No code, no procedures, no keys, no description: the header and an
  // empty publics table.
  std::string expected =
      bytes({0xFF, 0xFF}) + "Tavix" + bytes({0x60, 0x30, 0x00}) +  // mark, signature, version 0x3060, kind 0
      std::string(16, '\xFF') +                                     // no Main, WhenLoaded, WhenPurged, MainMenu
      bytes({0, 0, 0, 0, 0, 0}) +                                   // key tables: size 0 at 0
      bytes({4, 0, 0, 0, 0, 0}) +                                   // publics: 4 bytes at 0
      bytes({0, 0, 4, 0, 0, 0}) +                                   // code: 0 bytes at 4
      bytes({0, 0, 0, 0, 0, 0}) +                                   // description: none
      bytes({4, 0, 0, 0});                                          // publics table: 4 bytes, no records
  EXPECT_EQ(read_file("directives_only.mac"), expected);
}

// Each file is named when its first diagnostic comes, and again when reading
// returns to it; lines count on in each file after the include.
TEST_F(Directives, NestedIncludesNameTheirFiles) {
  for (const char* name : {"directives_nesting.s", "directives_inner.s", "directives_innermost.s"}) copy_data(name);
  auto result = run({"-q", "directives_nesting"});
  EXPECT_EQ(result.output, opening("directives_nesting.s") +
                               "Note    0007  (1,10)     Message directive: main\n"
                               "File: directives_innermost.s\n"
                               "Note    0007  (1,10)     Message directive: deepest\n"
                               "File: directives_inner.s\n"
                               "Warning 1109  (2,7)      Warn directive: inner\n"
                               "File: " + path("directives_nesting.s") + "\n"
                               "Note    0007  (3,10)     Message directive: back in main\n" +
                               writing("directives_nesting.mac"));
  EXPECT_EQ(result.exit_code, 1);
}

// Open files: the main source is the first, directives_cycle_back.s the
// second, and so on in turn; the tenth is directives_cycle_back.s, whose
// include on line 3 (its "[" in column 10) would open an eleventh. Its file
// is named, as the bracketed form names it: the main source's folder and the
// text. Nothing is written.
TEST_F(Directives, IncludeCycleIsStoppedAtTheIncludeOneTooDeep) {
  for (const char* name : {"directives_cycle.s", "directives_cycle_back.s"}) copy_data(name);
  auto result = run({"-q", "directives_cycle"});
  EXPECT_EQ(result.output, opening("directives_cycle.s") + "File: " + path("directives_cycle_back.s") +
                               "\nError   2317  (3,10)     Too many files open\n");
  EXPECT_EQ(result.exit_code, 2);
  EXPECT_FALSE(exists("directives_cycle.mac"));
}

// A body carries out directives among its statements; what it defines ends
// with it. The procedure's progress dot follows "Compiling...".
TEST_F(Directives, DefineInsideAProcedureIsLocal) {
  copy_data("directives_local.s");
  auto result = run({"-q", "directives_local"});
  EXPECT_EQ(result.output, "\nFile: " + path("directives_local.s") + "\nCompiling....\n" +
                               "Note    0007  (4,10)     Message directive: inside\n" +
                               writing("directives_local.mac"));
  EXPECT_EQ(result.exit_code, 0);
}

// -d symbols are there before the first line, with their values.
TEST_F(Directives, CommandLineSymbolsAreSeenByConditions) {
  struct Case {
    std::vector<std::string> options;
    std::string printed;
  };
  const Case cases[] = {
      {{}, "Note    0007  (9,10)     Message directive: none\n"},
      {{"-dLEVEL=0x10"}, "Note    0007  (3,10)     Message directive: sixteen\n"},
      {{"-dLEVEL"}, "Note    0007  (5,10)     Message directive: not sixteen\n"},
  };
  copy_data("directives_levels.s");
  for (const Case& c : cases) {
    std::vector<std::string> arguments = {"-q"};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    arguments.push_back("directives_levels");
    auto result = run(arguments);
    EXPECT_EQ(result.output, opening("directives_levels.s") + c.printed + writing("directives_levels.mac"))
        << c.printed;
    EXPECT_EQ(result.exit_code, 0);
  }
}

// Switched off, a zero divisor in a constant passes without its warning.
TEST_F(Directives, WarningDirectiveSwitchesAWarningOff) {
  copy_data("directives_division.s");
  auto result = run({"-q", "directives_division"});
  EXPECT_EQ(result.output, opening("directives_division.s") + "Warning 1103  (2,1)      Division by zero\n" +
                               writing("directives_division.mac"));
  EXPECT_EQ(result.exit_code, 1);
}

TEST_F(Directives, ExistenceOfADirectoryIsFalse) {
  copy_data("directives_exist.s");
  write_file("folder/inside.s", "");
  auto result = run({"-q", "directives_exist"});
  EXPECT_EQ(result.output, opening("directives_exist.s") +
                               "Note    0007  (5,10)     Message directive: no file called folder\n"
                               "Note    0007  (8,10)     Message directive: the source exists\n" +
                               writing("directives_exist.mac"));
  EXPECT_EQ(result.exit_code, 0);
}

// An unknown directive in a compiled branch is a note and its name is
// compiled next (at top level a syntax error); in a skipped branch it stops
// the run. A file ending inside a skipped branch names the directive that
// began it. None of them leaves a compiled macro file.
TEST_F(Directives, DirectivesThatStopTheRun) {
  struct Case {
    const char* data;
    std::string printed;
  };
  const Case cases[] = {
      {"directives_unknown_taken.s",
       "Note    0007  (2,1)      Unknown compiler directive '#frobnicate'\n"
       "Error   2333  (2,2)      syntax error\n"},
      {"directives_unknown_skipped.s", "Error   2323  (2,2)      Unknown compiler directive '#frobnicate'\n"},
      {"directives_open_skip.s",
       "Note    0007  (1,10)     Message directive: start\n"
       "Error   2326  (4,1)      Unexpected end of file in '#if' started at (2,3)\n"},
      {"directives_error.s", "Error   2350  (1,8)      Error directive: stop here\n"},
  };
  for (const Case& c : cases) {
    copy_data(c.data, "source.s");
    write_file("source.mac", "old");
    auto result = run({"-q", "source"});
    EXPECT_EQ(result.output, opening("source.s") + c.printed) << c.data;
    EXPECT_EQ(result.exit_code, 2) << c.data;
    EXPECT_FALSE(exists("source.mac")) << c.data;
    std::filesystem::remove(path("source.s"));
  }
}
