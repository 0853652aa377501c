/*
 * Checks how the driver reads an argument list into a run mode and options, and how reporting it
 * defines the -d names in the symbol table. read puts a program name before the arguments and
 * calls read_command_line. read_and_report then restarts the fixture's compilation with the
 * options read and passes the line to report_command_line, so symbol lookups and captured errors
 * follow from that order. Which prefix begins an option differs between Windows and other systems,
 * and the expected cases are chosen at compile time.
 */
#include "diagnostics/console.h"
#include "bound_module_records.h"
#include "driver/command_line.h"
#include "symbols/symbol_table.h"
#include "test_support.h"

using driver::CommandLine;
using driver::RunMode;
using omlc_test::DriverTest;

namespace {

class CommandLineReading : public DriverTest {
 protected:
  void SetUp() override {
    DriverTest::SetUp();
    diagnostics::console_state().quiet = true;
  }
  static CommandLine read(std::vector<std::string> arguments) {
    // read_command_line takes the list with a program name first, so a test's own arguments start
    // at index 1.
    arguments.insert(arguments.begin(), "omlc");
    return driver::read_command_line(arguments);
  }
  // Read, then reported in a compilation of the options read.
  CommandLine read_and_report(std::vector<std::string> arguments) {
    CommandLine line = read(std::move(arguments));
    // Reporting runs in a compilation built from these very options, so the compilation is
    // restarted before the report.
    compilation.restart(line.options);
    driver::report_command_line(compilation.context(), line);
    return line;
  }
};

}  // namespace

TEST_F(CommandLineReading, DefinitionValuesFollowTheNumberRules) {
  // Values take the number forms: 0x10 and 10h are 16, 101b is 5, a sign may follow blanks, and a
  // name with no value gets 1.
  CommandLine line = read_and_report({"-dDEBUG", "-dLEVEL=0x10", "-dHEX=10h", "-dMASK=101b", "-dNEG=-5", "-dSP= +7", "x"});
  EXPECT_EQ(line.mode, RunMode::compile);
  struct Case {
    const char* name;
    int value;
  };
  // Names are looked up in another case than they were given, so "debug" must still find DEBUG.
  for (Case c : {Case{"debug", 1}, Case{"LEVEL", 16}, Case{"hex", 16}, Case{"Mask", 5}, Case{"NEG", -5},
                 Case{"SP", 7}}) {
    symbols::Symbol* symbol = symbols::find(omlc_test::symbol_table(), c.name);
    ASSERT_NE(symbol, nullptr) << c.name;
    EXPECT_EQ(symbol->value, c.value) << c.name;
  }
  std::vector<std::string> texts;
  // Each definition keeps its text as written, value part included.
  for (const files::Definition& definition : line.options.definitions) texts.push_back(definition.text);
  EXPECT_EQ(texts, (std::vector<std::string>{"DEBUG", "LEVEL=0x10", "HEX=10h", "MASK=101b", "NEG=-5", "SP= +7"}));
  EXPECT_EQ(output(), "");
}

TEST_F(CommandLineReading, InvalidDefinitionValueKeepsWhatWasRead) {
  read_and_report({"-q", "-dN=12x", "x"});
  // A bad value keeps the 12 read before "x" and reports 2205 with no source position.
  EXPECT_EQ(symbols::find(omlc_test::symbol_table(), "N")->value, 12);
  EXPECT_EQ(output(), "Error   2205  (0,0)      invalid number\n");
}

TEST_F(CommandLineReading, DefinitionNameKeepsSixtyFiveCharacters) {
  std::string name(100, 'a');
  name[64] = 'z';  // the 65th character is the last one kept
  read_and_report({"-d" + name + "=3", "x"});
  // A name longer than 65 characters is cut, so a lookup by its first 65 finds the symbol.
  symbols::Symbol* symbol = symbols::find(omlc_test::symbol_table(), name.substr(0, 65));
  ASSERT_NE(symbol, nullptr);
  EXPECT_EQ(symbol->value, 3);
}

TEST_F(CommandLineReading, OptionsAndNames) {
  // An option letter may carry its value in the same argument: -Bed gives burn-in with the editor
  // name "ed", and -Mlist gives a map named list. Quotes are taken off names; the first name is
  // the source and the second the output.
  CommandLine line = read({"-Bed", "-vx", "-Mlist", "-!", "\"src file\"", "\"out\""});
  EXPECT_EQ(line.mode, RunMode::compile);
  const files::Options& settings = line.options;
  EXPECT_TRUE(settings.burn_in);
  EXPECT_FALSE(settings.separate_files);
  EXPECT_TRUE(settings.debug_info);
  EXPECT_TRUE(settings.map);
  EXPECT_TRUE(settings.no_prompting);
  EXPECT_EQ(settings.editor_name, "ed");
  EXPECT_EQ(settings.map_name, "list");
  EXPECT_EQ(settings.source_name, "src file");
  EXPECT_EQ(settings.output_name, "out");
}

TEST_F(CommandLineReading, WhatBeginsAnOptionDependsOnTheSystem) {
  struct Case {
    std::vector<std::string> arguments;
    RunMode mode;
    const char* source_name;
    const char* output_name;
    bool map;
  };
#if defined(_WIN32)
  // "/" begins an option as "-" does; an unknown letter ends the reading.
  const Case cases[] = {
      {{"/m", "a.s"}, RunMode::compile, "a.s", "", true},
      {{"/?"}, RunMode::invalid, "", "", false},
      {{"/home/u/a.s"}, RunMode::invalid, "", "", false},  // "h" is no option letter
      {{"-m", "/var/a.s"}, RunMode::invalid, "", "", true},  // -m -v, then no source
  };
#else
  // An argument beginning with "/" is an absolute path, except "/?".
  const Case cases[] = {
      {{"/m", "a.s"}, RunMode::compile, "/m", "a.s", false},
      {{"/?"}, RunMode::invalid, "", "", false},
      {{"/home/u/a.s"}, RunMode::compile, "/home/u/a.s", "", false},
      {{"-m", "/var/a.s"}, RunMode::compile, "/var/a.s", "", true},
  };
#endif
  // Each case is read on its own, and its first argument labels any failure.
  for (const Case& c : cases) {
    CommandLine line = read(c.arguments);
    EXPECT_EQ(line.mode, c.mode) << c.arguments[0];
    const files::Options& settings = line.options;
    EXPECT_EQ(settings.source_name, c.source_name) << c.arguments[0];
    EXPECT_EQ(settings.output_name, c.output_name) << c.arguments[0];
    EXPECT_EQ(settings.map, c.map) << c.arguments[0];
  }
}

TEST_F(CommandLineReading, RunModes) {
  // With no arguments the run shows a menu; a "*" or "?" wildcard or an "@" list means several
  // files; "-s" alone is invalid.
  EXPECT_EQ(read({}).mode, RunMode::menu);
  EXPECT_EQ(read({"*.s"}).mode, RunMode::multi_file);
  EXPECT_EQ(read({"a?.s"}).mode, RunMode::multi_file);
  EXPECT_EQ(read({"@list"}).mode, RunMode::multi_file);
  EXPECT_EQ(read({"-s"}).mode, RunMode::invalid);
}
