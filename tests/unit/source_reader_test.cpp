#include "diagnostics/diagnostics.h"
#include "bound_module_records.h"
#include "files/options.h"
#include "files/file_table.h"
#include "source/source_reader.h"
#include "source/source_files.h"
#include "source_test_support.h"

using namespace source;
using omlc_test::Lexeme;
using omlc_test::SourceTest;
using omlc_test::tokens;
using omlc_test::sources;
using omlc_test::run_files;
using omlc_test::file_table;
namespace tc = source::token_code;

namespace {

class SourceReader : public SourceTest {
 protected:
  // Reads the next token and gives it with the number of its file.
  std::pair<Lexeme, int> next() {
    next_token(tokens());
    return {current(), current_token(tokens()).file};
  }
};

std::pair<Lexeme, int> in_file(int file, Lexeme lexeme) { return {lexeme, file}; }

}  // namespace

// CR, LF and CR LF end one line each; LF CR ends two.
TEST_F(SourceReader, LineEndsInEveryForm) {
  EXPECT_EQ(lexemes_of("a\rb\nc\r\nd\n\re"), (std::vector<Lexeme>{{tc::identifier, "a", 1, 1},
                                                                  {tc::identifier, "b", 2, 1},
                                                                  {tc::identifier, "c", 3, 1},
                                                                  {tc::identifier, "d", 4, 1},
                                                                  {tc::identifier, "e", 6, 1},
                                                                  {tc::end_of_input, "", 6, 2}}));
}

// Tab, form feed and 0x1A are blanks of one column each.
TEST_F(SourceReader, EveryByteIsOneColumn) {
  EXPECT_EQ(lexemes_of("\tx  y\f\x1Az"), (std::vector<Lexeme>{{tc::identifier, "x", 1, 2},
                                                             {tc::identifier, "y", 1, 5},
                                                             {tc::identifier, "z", 1, 8},
                                                             {tc::end_of_input, "", 1, 9}}));
}

// Blocks are 4095 bytes: byte 4094 (column 4095) ends the first block and
// byte 4095 begins the second, so "ab" is split between two reads.
TEST_F(SourceReader, TokensRunAcrossBlockBoundaries) {
  EXPECT_EQ(lexemes_of(std::string(4094, ' ') + "ab\ncd"), (std::vector<Lexeme>{{tc::identifier, "ab", 1, 4095},
                                                                                {tc::identifier, "cd", 2, 1},
                                                                                {tc::end_of_input, "", 2, 3}}));
}

// Exactly two full blocks: the third read gives nothing.
TEST_F(SourceReader, FileOfExactlyTwoBlocks) {
  EXPECT_EQ(lexemes_of(std::string(8188, ' ') + "xy"),
            (std::vector<Lexeme>{{tc::identifier, "xy", 1, 8189}, {tc::end_of_input, "", 1, 8191}}));
}

// Words, strings and comments go on across a block boundary (the first 4095
// bytes end in the middle of each), and a word keeps its first 64
// characters however the blocks split it.
TEST_F(SourceReader, WordsStringsAndCommentsGoOnAcrossBlockBoundaries) {
  const std::string long_word(70, 'w');
  EXPECT_EQ(lexemes_of(std::string(4090, ' ') + long_word + " b"),
            (std::vector<Lexeme>{{tc::identifier, std::string(64, 'w'), 1, 4091},
                                 {tc::identifier, "b", 1, 4162},
                                 {tc::end_of_input, "", 1, 4163}}));
  fresh_run();
  EXPECT_EQ(lexemes_of(std::string(4090, ' ') + "'0123456789' /* comment */ c // rest\nd"),
            (std::vector<Lexeme>{{tc::string_literal, "0123456789", 1, 4091},
                                 {tc::identifier, "c", 1, 4118},
                                 {tc::identifier, "d", 2, 1},
                                 {tc::end_of_input, "", 2, 2}}));
}

// A string that the include file leaves open goes on in the including file
// from the suspended character.
TEST_F(SourceReader, StringLeftOpenByAnIncludeFileGoesOnAfterIt) {
  std::string include = write("inc.s", "\"abc");
  open_main("one xyz\" rest");
  open_source(sources(), run_files(), include);
  EXPECT_EQ(next(), in_file(1, {tc::string_literal, "abc xyz", 1, 1}));
  EXPECT_EQ(next(), in_file(0, {tc::identifier, "rest", 1, 10}));
}

TEST_F(SourceReader, FileEndingWithoutLineEndGivesTheSameTokens) {
  std::vector<Lexeme> without = lexemes_of("proc x\n<F1>");
  fresh_run();
  std::vector<Lexeme> with = lexemes_of("proc x\n<F1>\n");
  without.pop_back();
  with.pop_back();
  EXPECT_EQ(without, with);
}

TEST_F(SourceReader, EmptyFileIsAtItsEndAtOnce) {
  open_main("");
  EXPECT_EQ(current_token(tokens()).code, tc::end_of_input);
  EXPECT_EQ(open_source_count(sources()), 0);
  EXPECT_EQ(file_table().open_count, 0);
  EXPECT_FALSE(file_table().records[1].open);
  next_token(tokens());
  next_token(tokens());
  EXPECT_EQ(current_token(tokens()).code, tc::end_of_input);
  EXPECT_EQ(output(), "");
}

// The main source is suspended at the blank after "one" (column 4) and
// resumes there with its own line and column.
TEST_F(SourceReader, IncludeResumesAtTheSuspendedCharacter) {
  std::string include = write("inc.s", "x\ny");
  open_main("one two\nthree");
  open_source(sources(), run_files(), include);
  EXPECT_EQ(next(), in_file(1, {tc::identifier, "x", 1, 1}));
  EXPECT_EQ(next(), in_file(1, {tc::identifier, "y", 2, 1}));
  EXPECT_EQ(next(), in_file(0, {tc::identifier, "two", 1, 5}));
  EXPECT_EQ(next(), in_file(0, {tc::identifier, "three", 2, 1}));
  EXPECT_EQ(next().first.code, tc::end_of_input);
}

// However the include file ends, the including file's own line end after
// the directive counts its line: "two" is on line 2.
TEST_F(SourceReader, LineCountAcrossIncludeEnds) {
  for (std::string ending : {"", "\n", "\r", "\r\n", "\n\r"}) {
    fresh_run();
    std::string include = write("inc.s", "x" + ending);
    open_main("one\ntwo");
    open_source(sources(), run_files(), include);
    EXPECT_EQ(next(), in_file(1, {tc::identifier, "x", 1, 1}));
    EXPECT_EQ(next(), in_file(0, {tc::identifier, "two", 2, 1})) << "include ending in " << ending.size();
  }
}

// Each diagnostic names its file when the file differs from the one named
// last; lines go on correctly in the including file.
TEST_F(SourceReader, DiagnosticsInNestedFilesNameTheirFile) {
  std::string main = write("main.s", "a\nb 9q\n");
  std::string first = write("a.s", "c\n");
  std::string second = write("b.s", "d 7z\n");
  open_source(sources(), run_files(), main);
  next_token(tokens());
  open_source(sources(), run_files(), first);
  EXPECT_EQ(next(), in_file(1, {tc::identifier, "c", 1, 1}));
  open_source(sources(), run_files(), second);
  EXPECT_EQ(next(), in_file(2, {tc::identifier, "d", 1, 1}));
  EXPECT_EQ(open_source_count(sources()), 3);
  EXPECT_EQ(next(), in_file(2, {tc::number, "7z", 1, 3}));
  EXPECT_EQ(next(), in_file(0, {tc::identifier, "b", 2, 1}));
  EXPECT_EQ(next(), in_file(0, {tc::number, "9q", 2, 3}));
  EXPECT_EQ(output(), "File: " + second + "\nError   2205  (1,3)      invalid number\n" + "File: " + main +
                          "\nError   2205  (2,3)      invalid number\n");
}

// The main source and nine nested includes fill the ten records; one more
// is too many.
TEST_F(SourceReader, TenthNestedIncludeIsTooManyFilesOpen) {
  open_main("m m");
  for (int depth = 1; depth <= 9; ++depth)
    open_source(sources(), run_files(), write("i" + std::to_string(depth) + ".s", "x"));
  EXPECT_EQ(open_source_count(sources()), 10);
  std::string tenth = write("i10.s", "x");
  EXPECT_EQ(exit_code_of([&] { open_source(sources(), run_files(), tenth); }), 2);
  EXPECT_EQ(output(), "Error   2317  (0,0)      Too many files open\n");
}

// An include that a source names is one too many where it is named.
TEST_F(SourceReader, TenthNestedIncludeIsReportedAtTheGivenPosition) {
  open_main("m m");
  for (int depth = 1; depth <= 9; ++depth)
    open_source(sources(), run_files(), write("i" + std::to_string(depth) + ".s", "x"));
  std::string tenth = write("i10.s", "x");
  EXPECT_EQ(exit_code_of([&] { open_source(sources(), run_files(), tenth, diagnostics::SourcePosition{0, 4, 12}); }),
            2);
  EXPECT_EQ(output(), "Error   2317  (4,12)     Too many files open\n");
}

TEST_F(SourceReader, NineNestedIncludesAreReadToTheEnd) {
  open_main("m0");
  for (int depth = 1; depth <= 9; ++depth) {
    open_source(sources(), run_files(), write("i" + std::to_string(depth) + ".s", "x" + std::to_string(depth)));
    next_token(tokens());
  }
  EXPECT_EQ(current_token(tokens()).text, "x9");
  next_token(tokens());
  EXPECT_EQ(current_token(tokens()).code, tc::end_of_input);
  EXPECT_EQ(open_source_count(sources()), 0);
  EXPECT_EQ(file_table().open_count, 0);
  EXPECT_EQ(output(), "");
}

TEST_F(SourceReader, MainSourceThatCannotBeOpened) {
  std::string missing = path("missing.s");
  EXPECT_EQ(exit_code_of([&] { open_source(sources(), run_files(), missing); }), 2);
  EXPECT_EQ(output(), "Error   2305  (0,0)      Error opening file '" + missing + "'\n");
}

TEST_F(SourceReader, IncludeThatCannotBeOpenedIsReportedAtTheGivenPosition) {
  open_main("x");
  std::string missing = path("nope.s");
  EXPECT_EQ(exit_code_of([&] { open_source(sources(), run_files(), missing, diagnostics::SourcePosition{0, 3, 9}); }),
            2);
  EXPECT_EQ(output(), "Error   2305  (3,9)      Error opening file '" + missing + "'\n");
}

// Every opening gets a new number in the file name list and a new
// debugger record, whose parent is the file current when it was opened;
// tokens carry the debugger number of their file.
TEST_F(SourceReader, EveryOpeningIsRecorded) {
  std::string main = write("main.s", "m1 m2");
  std::string inner = write("a.s", "i k");
  std::string innermost = write("b.s", "j");
  open_source(sources(), run_files(), main);
  next_token(tokens());
  EXPECT_EQ(current_token(tokens()).debug_file, 1);
  open_source(sources(), run_files(), inner);
  next_token(tokens());
  EXPECT_EQ(current_token(tokens()).debug_file, 2);
  open_source(sources(), run_files(), innermost);
  next_token(tokens());
  EXPECT_EQ(current_token(tokens()).debug_file, 3);
  next_token(tokens());
  EXPECT_EQ(current_token(tokens()).text, "k");
  EXPECT_EQ(current_token(tokens()).debug_file, 2);
  next_token(tokens());
  EXPECT_EQ(current_token(tokens()).text, "m2");
  EXPECT_EQ(current_token(tokens()).debug_file, 1);
  open_source(sources(), run_files(), inner);
  next_token(tokens());
  EXPECT_EQ(current_token(tokens()).file, 3);
  EXPECT_EQ(current_token(tokens()).debug_file, 4);

  std::vector<std::string> names;
  for (const SourceFile& file : sources().files.files) names.push_back(file.name);
  EXPECT_EQ(names, (std::vector<std::string>{main, inner, innermost, inner}));
  const std::vector<DebugFileRecord> records = debug_file_records(sources().files);
  ASSERT_EQ(records.size(), 4u);
  std::vector<int> parents;
  for (const DebugFileRecord& record : records) parents.push_back(record.parent);
  EXPECT_EQ(parents, (std::vector<int>{0, 1, 2, 1}));
  EXPECT_EQ(records[0].name, main);
  EXPECT_EQ(records[3].name, inner);
  EXPECT_NE(records[0].date, 0);
}

// The debugger names a file by its name completed with ".s"; when no file
// of that name exists its time and date are 0.
TEST_F(SourceReader, DebuggerRecordOfAFileWithoutExtension) {
  std::string plain = write("plain", "x");
  open_main("m");
  open_source(sources(), run_files(), plain);
  const DebugFileRecord& record = sources().files.files.back().debug;
  EXPECT_EQ(record.name, plain + ".s");
  EXPECT_EQ(record.date, 0);
  EXPECT_EQ(record.time, 0);
}

// Internal mode is on while a ".si" file (any letter case) is read and comes
// back when an included file ends. The reader is always one character ahead
// of the token, so a file has ended once its last token has been read; the
// files here go on after the tokens that are checked.
TEST_F(SourceReader, InternalModeFollowsTheFileBeingRead) {
  std::string middle = write("i.SI", "i1 i2 i3");
  std::string inner = write("j.s", "j1 j2");
  open_main("m1 m2");
  EXPECT_FALSE(source::internal_mode(sources()));
  open_source(sources(), run_files(), middle);
  next_token(tokens());
  EXPECT_TRUE(source::internal_mode(sources()));
  open_source(sources(), run_files(), inner);
  next_token(tokens());
  EXPECT_FALSE(source::internal_mode(sources()));
  next_token(tokens());
  next_token(tokens());
  EXPECT_EQ(current_token(tokens()).text, "i2");
  EXPECT_TRUE(source::internal_mode(sources()));
  next_token(tokens());
  next_token(tokens());
  EXPECT_EQ(current_token(tokens()).text, "m2");
  EXPECT_FALSE(source::internal_mode(sources()));
}

TEST_F(SourceReader, ForcedInternalModeStaysOn) {
  fresh_run(omlc_test::internal_mode_options());
  std::string inner = write("j.s", "j1");
  open_main("m1 m2");
  open_source(sources(), run_files(), inner);
  next_token(tokens());
  EXPECT_TRUE(source::internal_mode(sources()));
  next_token(tokens());
  next_token(tokens());
  EXPECT_TRUE(source::internal_mode(sources()));
}

// After the main source has ended, internal mode stays as it was while the
// main source was read (the steps after compilation consult it).
TEST_F(SourceReader, InternalModeOfTheMainSourceOutlastsIt) {
  std::string inner = write("j.s", "j1 j2");
  open_main("m1\nm2", "main.si");
  open_source(sources(), run_files(), inner);
  next_token(tokens());
  EXPECT_FALSE(source::internal_mode(sources()));
  next_token(tokens());
  next_token(tokens());
  next_token(tokens());
  EXPECT_EQ(current_token(tokens()).code, tc::end_of_input);
  EXPECT_TRUE(source::internal_mode(sources()));
}
