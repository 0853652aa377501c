#include "diagnostics/console.h"
#include "bound_module_records.h"
#include "diagnostics/diagnostics.h"
#include "source/source_files.h"
#include "compiler_records.h"

#include <sstream>
#include <tuple>
#include <vector>

using namespace diagnostics;
using omlc_test::CompilerTest;

namespace {

class Diagnostics : public CompilerTest {
 protected:
  void SetUp() override {
    CompilerTest::SetUp();
    console_state().quiet = true;
    source::add_source_file(omlc_test::sources().files, "main.s");
    source::add_source_file(omlc_test::sources().files, "inc.s");
  }
};

int count_lines(const std::string& text, const std::string& line) {
  std::istringstream in(text);
  int count = 0;
  for (std::string got; std::getline(in, got);) count += got == line;
  return count;
}

}  // namespace

// Label: class word in 7 columns, a blank, four digits of 10000+N+offset, a
// blank. Position: " (L,C)" padded or cut to 12. Then the text.
TEST_F(Diagnostics, LineLayoutPerClass) {
  report_at(105, "String truncated", {0, 12, 5});
  report_at(1, "'a' declared but never used", {0, 7, 10});
  report_at(217, "Error in redeclaration of 'b'", {0, 2, 3});
  exit_code_of([] { report_at(335, "Undefined symbol 'x' encountered", {0, 1, 1}); });
  EXPECT_EQ(output(),
            "Warning 1105  (12,5)     String truncated\n"
            "Note    0001  (7,10)     'a' declared but never used\n"
            "Error   2217  (2,3)      Error in redeclaration of 'b'\n"
            "Error   2335  (1,1)      Undefined symbol 'x' encountered\n");
}

TEST_F(Diagnostics, LongPositionIsCutAfterTwelveCharacters) {
  report_at(217, "x", {0, 123456, 1234});
  // " (123456,1234)" is 14 characters; the last two are lost.
  EXPECT_EQ(output(), "Error   2217  (123456,123x\n");
}

TEST_F(Diagnostics, CountersAndExitLevel) {
  report_at(3, "Possibly infinite loop", {0, 1, 1});
  EXPECT_EQ(diagnostics_state().exit_level, 0);
  report_at(103, "Division by zero", {0, 1, 1});
  EXPECT_EQ(diagnostics_state().exit_level, 1);
  EXPECT_EQ(diagnostics_state().error_count, 0);
  report_at(211, "constant expression expected", {0, 1, 1});
  EXPECT_EQ(diagnostics_state().exit_level, 2);
  EXPECT_EQ(diagnostics_state().error_count, 1);
  EXPECT_EQ(diagnostics_state().total_count, 3);
}

TEST_F(Diagnostics, FatalErrorTerminatesWithTheExitLevel) {
  int code = exit_code_of([] { report_at(330, "String not terminated", {0, 2, 3}); });
  EXPECT_EQ(code, 2);
  EXPECT_EQ(output(), "Error   2330  (2,3)      String not terminated\n");
}

TEST_F(Diagnostics, FileLineWhenTheFileChanges) {
  report_at(217, "a", {1, 3, 4});
  report_at(217, "b", {1, 5, 6});
  report_at(217, "c", {0, 9, 1});
  EXPECT_EQ(output(),
            "File: inc.s\n"
            "Error   2217  (3,4)      a\n"
            "Error   2217  (5,6)      b\n"
            "File: main.s\n"
            "Error   2217  (9,1)      c\n");
}

// A text or file name from a source cannot command the terminal: its
// control bytes appear in caret notation (ESC "^[", BEL "^G", CR "^M",
// DEL "^?"); a line feed of the message's own text stays a line end.
TEST_F(Diagnostics, ControlBytesOfTextsAndFileNamesAreShownInCaretNotation) {
  source::add_source_file(omlc_test::sources().files, "in\x1b[2J.s");
  report_at(7, "Message directive: \x1b]0;title\x07 \r\x7f", {2, 1, 10});
  report_at(217, "x\ny", {2, 2, 1});
  EXPECT_EQ(output(),
            "File: in^[[2J.s\n"
            "Note    0007  (1,10)     Message directive: ^[]0;title^G ^M^?\n"
            "Error   2217  (2,1)      x\ny\n");
}

TEST_F(Diagnostics, PendingLineEndsBeforeALabel) {
  begin_line("Compiling...");
  set_line_pending();
  progress_dot();
  progress_dot();
  report_at(103, "Division by zero", {0, 4, 2});
  progress_dot();
  say("next");
  EXPECT_EQ(output(), "Compiling.....\nWarning 1103  (4,2)      Division by zero\n.\nnext\n");
}

TEST_F(Diagnostics, SwitchedOffWarningHasNoEffect) {
  EXPECT_TRUE(set_warning_switch("dividebyzero", false));
  EXPECT_TRUE(set_warning_switch("STRINGTRUNCATED", false));
  EXPECT_FALSE(set_warning_switch("NoSuchWarning", false));
  report_at(103, "Division by zero", {0, 1, 1});
  report_at(105, "String truncated", {0, 1, 1});
  EXPECT_EQ(output(), "");
  EXPECT_EQ(diagnostics_state().exit_level, 0);
  EXPECT_EQ(diagnostics_state().total_count, 0);
}

TEST_F(Diagnostics, NoteNumberWithoutAWarningRowIsAnInternalError) {
  int code = exit_code_of([] { report_at(8, "x", {0, 1, 1}); });
  EXPECT_EQ(code, 2);
  EXPECT_EQ(output(), "Error   2347  (0,0)      Warning index out of range\n");
}

TEST_F(Diagnostics, The257thDiagnosticStopsTheRun) {
  int code = exit_code_of([] {
    for (int i = 0; i < 300; ++i) report_at(103, "Division by zero", {0, i + 1, 1});
  });
  std::string text = output();
  EXPECT_EQ(code, 2);  // warnings only, yet a run cut short has failed
  EXPECT_EQ(count_lines(text, "Too many warnings/errors"), 1);
  EXPECT_NE(text.find("Warning 1103  (257,1)    Division by zero\nToo many warnings/errors\n"), std::string::npos);
  EXPECT_EQ(text.find("(258,1)"), std::string::npos);
  // The records end with the one that stopped the run.
  const std::vector<Diagnostic>& records = diagnostics_state().records;
  ASSERT_EQ(records.size(), 257u);
  EXPECT_TRUE(records.back().stopped_run);
  EXPECT_EQ(records.back().position.line, 257);
}

TEST_F(Diagnostics, ErrorDowngradeLabelsErrorsAsWarnings) {
  diagnostics_state().error_downgrade = true;
  report_at(228, "Error burning in configuration in 'ed.exe'", {0, 0, 0});
  report_at(308, "Error writing file 'ed.exe'", {0, 0, 0});  // fatal, yet the run goes on
  EXPECT_EQ(output(),
            "Warning 1228  (0,0)      Error burning in configuration in 'ed.exe'\n"
            "Warning 1308  (0,0)      Error writing file 'ed.exe'\n");
  EXPECT_EQ(diagnostics_state().exit_level, 1);
  EXPECT_EQ(diagnostics_state().error_count, 2);
}

TEST_F(Diagnostics, BannerPrecedesTheFirstOutputUnlessQuiet) {
  console_state().quiet = false;
  say("one");
  say("two");
  EXPECT_EQ(output(),
            "OML Compiler V4.50.rc18 - 2024 Feb 16\n"
            "Compiles OML macro sources and editor interfaces\n"
            "\n"
            "one\n"
            "two\n");
}

// Each report becomes a record with the number as shown (class digit and
// number), its class and the file's name; the fatal one stops the run.
TEST_F(Diagnostics, ReportsAreKeptAsRecords) {
  report_at(1, "'a' declared but never used", {0, 7, 10});
  report_at(105, "String truncated", {1, 12, 5});
  report_at(217, "Error in redeclaration of 'b'", {1, 2, 3});
  EXPECT_EQ(exit_code_of([] { report_at(335, "Undefined symbol 'x' encountered", {-1, 0, 0}); }), 2);
  const std::vector<Diagnostic>& records = diagnostics_state().records;
  ASSERT_EQ(records.size(), 4u);
  const std::tuple<Severity, int, std::string, std::string> expected[] = {
      {Severity::note, 1, "'a' declared but never used", "main.s"},
      {Severity::warning, 1105, "String truncated", "inc.s"},
      {Severity::error, 2217, "Error in redeclaration of 'b'", "inc.s"},
      {Severity::fatal, 2335, "Undefined symbol 'x' encountered", ""},
  };
  for (std::size_t i = 0; i < records.size(); ++i)
    EXPECT_EQ((std::tuple{records[i].severity, records[i].number, records[i].text, records[i].file_name}), expected[i])
        << i;
}

// A caller that reads the records itself has nothing printed, and the run
// still stops at a fatal one.
TEST_F(Diagnostics, RecordsWithoutConsoleRendering) {
  diagnostics_state().rendering = Rendering::none;
  report_at(105, "String truncated", {1, 12, 5});
  EXPECT_EQ(exit_code_of([] { report_at(305, "Error opening file 'x'", {0, 1, 1}); }), 2);
  EXPECT_EQ(output(), "");
  EXPECT_EQ(diagnostics_state().records.size(), 2u);
}

// --error-format=gnu: "FILE:LINE:COLUMN: SEVERITY: TEXT [NNNN]", the number
// as the console shows it (10000+N+offset, last four digits). A position of
// 0 leaves its field out; a diagnostic of no file names the program.
TEST_F(Diagnostics, GnuFormOfEachClassAndPosition) {
  diagnostics_state().rendering = Rendering::gnu;
  report_at(1, "'a' declared but never used", {1, 7, 10});
  report_at(105, "String truncated", {0, 12, 5});
  report_at(217, "Error in redeclaration of 'b'", {0, 2, 0});
  report_at(205, "invalid number", {-1, 0, 0});
  report_at(201, "Invalid option '-z'\n", {0, 0, 0});
  exit_code_of([] { report_at(335, "Undefined symbol 'x' encountered", {1, 1, 1}); });
  EXPECT_EQ(output(),
            "inc.s:7:10: note: 'a' declared but never used [0001]\n"
            "main.s:12:5: warning: String truncated [1105]\n"
            "main.s:2: error: Error in redeclaration of 'b' [2217]\n"
            "omlc: error: invalid number [2205]\n"
            "main.s: error: Invalid option '-z' [2201]\n"
            "inc.s:1:1: fatal error: Undefined symbol 'x' encountered [2335]\n");
  // No "File: " line, but the file is taken as named for what follows
  // without a position.
  EXPECT_EQ(diagnostics_state().last_named_file, 1);
}

TEST_F(Diagnostics, GnuFormOfTheDiagnosticThatStopsTheRun) {
  diagnostics_state().rendering = Rendering::gnu;
  exit_code_of([] {
    for (int i = 0; i < 300; ++i) report_at(103, "Division by zero", {0, i + 1, 1});
  });
  std::string text = output();
  EXPECT_NE(text.find("main.s:257:1: warning: Division by zero [1103]\n"
                      "omlc: fatal error: Too many warnings/errors\n"),
            std::string::npos);
  EXPECT_EQ(text.find("main.s:258:"), std::string::npos);
}
