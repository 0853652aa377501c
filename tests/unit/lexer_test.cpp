#include "source/expect.h"
#include "bound_module_records.h"
#include "source_test_support.h"
#include "source/keyword_table.h"
#include "symbols/scope.h"

#include <climits>
#include <functional>
#include <random>

using namespace source;
using omlc_test::Lexeme;
using omlc_test::SourceTest;
using omlc_test::tokens;
using omlc_test::sources;
namespace tc = source::token_code;

namespace {

class Lexer : public SourceTest {
 protected:
  Lexeme next() {
    next_token(tokens());
    return current();
  }
  Lexeme key_name() {
    read_key_name(tokens());
    return current();
  }
};

const Lexeme end_at(int line, int column) { return {tc::end_of_input, "", line, column}; }

}  // namespace

// "<" is a key literal only as the first token of its line; blanks and
// comments before it do not count as tokens.
TEST_F(Lexer, KeyLiteralOnlyAtLineStart) {
  open_main("<F1>\nab < cd\n  <Home> x\n/* c */ <Esc>\n");
  EXPECT_EQ(current(), (Lexeme{tc::key_literal, "<", 1, 1}));
  EXPECT_EQ(key_name(), (Lexeme{tc::key_literal, "F1", 1, 1}));
  EXPECT_EQ(next(), (Lexeme{tc::identifier, "ab", 2, 1}));
  EXPECT_EQ(next(), (Lexeme{tc::less, "<", 2, 4}));
  EXPECT_EQ(next(), (Lexeme{tc::identifier, "cd", 2, 6}));
  EXPECT_EQ(next(), (Lexeme{tc::key_literal, "<", 3, 3}));
  EXPECT_EQ(key_name(), (Lexeme{tc::key_literal, "Home", 3, 3}));
  EXPECT_EQ(next(), (Lexeme{tc::identifier, "x", 3, 10}));
  EXPECT_EQ(next(), (Lexeme{tc::key_literal, "<", 4, 9}));
  EXPECT_EQ(key_name(), (Lexeme{tc::key_literal, "Esc", 4, 9}));
  EXPECT_EQ(next(), end_at(5, 1));
}

// Mid-line "<=" is one token; the key reader then takes its "=" as the first
// character of the name, so a ">" right after it closes the name. After a
// line-start "<", a ">" as the first character is the name itself.
TEST_F(Lexer, LessEqualBeforeAKeyName) {
  open_main("a <= b\nk <=>\nk <=x> <>\n<>>\n");
  EXPECT_EQ(current(), (Lexeme{tc::identifier, "a", 1, 1}));
  EXPECT_EQ(next(), (Lexeme{tc::less_equal, "<=", 1, 3}));
  EXPECT_EQ(next(), (Lexeme{tc::identifier, "b", 1, 6}));
  EXPECT_EQ(next(), (Lexeme{tc::identifier, "k", 2, 1}));
  EXPECT_EQ(next(), (Lexeme{tc::less_equal, "<=", 2, 3}));
  EXPECT_EQ(key_name(), (Lexeme{tc::key_literal, "=", 2, 3}));
  EXPECT_EQ(next(), (Lexeme{tc::identifier, "k", 3, 1}));
  EXPECT_EQ(next(), (Lexeme{tc::less_equal, "<=", 3, 3}));
  EXPECT_EQ(key_name(), (Lexeme{tc::key_literal, "=x", 3, 3}));
  EXPECT_EQ(next(), (Lexeme{tc::not_equal, "<>", 3, 8}));
  EXPECT_EQ(next(), (Lexeme{tc::key_literal, "<", 4, 1}));
  EXPECT_EQ(key_name(), (Lexeme{tc::key_literal, ">", 4, 1}));
  EXPECT_EQ(next(), end_at(5, 1));
}

// A key name may not reach 1023 characters, nor a line end or the end of
// the input; the report is at the "<".
TEST_F(Lexer, KeyNotClosed) {
  for (std::string text : {std::string("x\n <ab\ncd"), std::string("x\n <ab"), std::string("x\n <\ncd"),
                           "x\n <" + std::string(1023, 'k') + ">"}) {
    fresh_run();
    open_main(text);
    next_token(tokens());
    EXPECT_EQ(exit_code_of([] { read_key_name(tokens()); }), 2) << text;
    EXPECT_EQ(output(), "Error   2331  (2,2)      Key not closed\n") << text;
  }
  fresh_run();
  open_main("x\n <" + std::string(1022, 'k') + "> y");
  next_token(tokens());
  EXPECT_EQ(key_name().text, std::string(1022, 'k'));
  EXPECT_EQ(next().text, "y");
}

TEST_F(Lexer, KeyNameEndsAtTheLineEndWhileSkipping) {
  set_skipping(sources().lexer, true);
  open_main("<ab\ncd");
  EXPECT_EQ(key_name(), (Lexeme{tc::key_literal, "ab", 1, 1}));
  EXPECT_EQ(next(), (Lexeme{tc::identifier, "cd", 2, 1}));
  EXPECT_EQ(output(), "");
}

// Value rules: "0x" selects base 16 when the text is longer than one
// character; otherwise a last "b" selects base 2 and "h" base 16; digits run
// up to "Z" (35); reading stops at the first character that is no digit of
// the base; 32 bits wrap.
TEST_F(Lexer, NumbersInEveryNotation) {
  struct Case {
    const char* text;
    std::int32_t value;
    bool valid;
  };
  for (Case row : {Case{"0x", 0, true},
                   {"09", 9, true},
                   {"1b", 1, true},
                   {"12b", 1, false},
                   {"1_000", 1, false},
                   {"101b", 5, true},
                   {"0FFh", 255, true},
                   {"0x1F", 31, true},
                   {"0X1b", 27, true},  // the prefix wins over the suffix
                   {"0b", 0, true},
                   {"7H", 7, true},
                   {"1e5", 1, false},
                   {"2147483648", INT_MIN, true},
                   {"4294967295", -1, true},
                   {"4294967296", 0, true},
                   {"99999999999", 1215752191, true},  // 99999999999 - 23 * 2^32
                   {"0xFFFFFFFFF", -1, true}}) {
    fresh_run();
    open_main(std::string(row.text) + " ;");
    const Token& token = current_token(tokens());
    EXPECT_EQ(token.code, tc::number) << row.text;
    EXPECT_EQ(token.value, row.value) << row.text;
    EXPECT_EQ(token.text, row.text);
    EXPECT_EQ(token.length, 0);
    EXPECT_EQ(output(), row.valid ? "" : "Error   2205  (1,1)      invalid number\n") << row.text;
    EXPECT_EQ(next().code, tc::semicolon);
  }
}

// 33 characters are kept and read; the seven after them are dropped, so the
// final 7 never counts.
TEST_F(Lexer, OverlongNumberKeepsItsFirst33Characters) {
  open_main(std::string(39, '0') + "7 x");
  EXPECT_EQ(current_token(tokens()).text, std::string(33, '0'));
  EXPECT_EQ(current_token(tokens()).value, 0);
  EXPECT_EQ(next(), (Lexeme{tc::identifier, "x", 1, 42}));
  EXPECT_EQ(output(), "");
}

TEST_F(Lexer, NumberFollowedByOperators) {
  EXPECT_EQ(lexemes_of("12+0x3-"), (std::vector<Lexeme>{{tc::number, "12", 1, 1},
                                                         {tc::plus, "+", 1, 3},
                                                         {tc::number, "0x3", 1, 4},
                                                         {tc::minus, "-", 1, 7},
                                                         end_at(1, 8)}));
}

// A string ends at the next quote of its own kind: two single quotes end one
// string and begin the next.
TEST_F(Lexer, StringsEndAtTheSameQuote) {
  EXPECT_EQ(lexemes_of("\"It's\" 'say \"hi\"' 'It''s' \"\""), (std::vector<Lexeme>{{tc::string_literal, "It's", 1, 1},
                                                                                   {tc::string_literal, "say \"hi\"", 1, 8},
                                                                                   {tc::string_literal, "It", 1, 19},
                                                                                   {tc::string_literal, "s", 1, 23},
                                                                                   {tc::string_literal, "", 1, 27},
                                                                                   end_at(1, 29)}));
}

TEST_F(Lexer, StringOf1023CharactersIsTheLongest) {
  open_main("x = \"" + std::string(1023, 's') + "\" y");
  EXPECT_EQ(next(), (Lexeme{tc::equal, "=", 1, 3}));
  EXPECT_EQ(next().text, std::string(1023, 's'));
  EXPECT_EQ(current_token(tokens()).length, 1023);
  EXPECT_EQ(next(), (Lexeme{tc::identifier, "y", 1, 1031}));
  fresh_run();
  open_main("x = \"" + std::string(1024, 's') + "\" y");
  next_token(tokens());
  EXPECT_EQ(exit_code_of([] { next_token(tokens()); }), 2);
  EXPECT_EQ(output(), "Error   2330  (1,5)      String not terminated\n");
}

// A line end or the end of the input ends a string unterminated, also right
// after the opening quote; the report is at the string's start.
TEST_F(Lexer, UnterminatedStrings) {
  for (std::string text : {"x \"abc\ny\"", "x 'abc", "x \"\nabc\"", "x '\r\n'"}) {
    fresh_run();
    open_main(text);
    EXPECT_EQ(exit_code_of([] { next_token(tokens()); }), 2) << text;
    EXPECT_EQ(output(), "Error   2330  (1,3)      String not terminated\n") << text;
  }
}

// While skipping: a line end ends a string, characters beyond 1024 are
// dropped, and neither that nor an invalid character is reported.
TEST_F(Lexer, SkippingReportsNothing) {
  set_skipping(sources().lexer, true);
  EXPECT_EQ(lexemes_of("\"abc\ndef 'x\n'" + std::string(1030, 'b') + "' % 1x _u_"),
            (std::vector<Lexeme>{{tc::string_literal, "abc", 1, 1},
                                 {tc::identifier, "def", 2, 1},
                                 {tc::string_literal, "x", 2, 5},
                                 {tc::string_literal, std::string(1024, 'b'), 3, 1},
                                 {tc::invalid_character, "%", 3, 1034},
                                 {tc::number, "1x", 3, 1036},
                                 {tc::number, "_u_", 3, 1039},
                                 end_at(3, 1042)}));
  EXPECT_EQ(output(), "");
}

// Block comments end at the first "*/" (the "*" of "/*" does not count) and
// do not nest; line comments end at the line end.
TEST_F(Lexer, Comments) {
  EXPECT_EQ(lexemes_of("a /* b /* c */ d */ e\n/*/ x */ y // z */\nf/g /* 1\r\n 2 */ h"),
            (std::vector<Lexeme>{{tc::identifier, "a", 1, 1},
                                 {tc::identifier, "d", 1, 16},
                                 {tc::star, "*", 1, 18},
                                 {tc::slash, "/", 1, 19},
                                 {tc::identifier, "e", 1, 21},
                                 {tc::identifier, "y", 2, 10},
                                 {tc::identifier, "f", 3, 1},
                                 {tc::slash, "/", 3, 2},
                                 {tc::identifier, "g", 3, 3},
                                 {tc::identifier, "h", 4, 7},
                                 end_at(4, 8)}));
}

// The comment's start is the line of "/*" and the column of its "*"; the
// report stands where the reader met the end: after the last line end, line
// 3 column 1; without a last line end, one column past the last character.
TEST_F(Lexer, CommentRunningToTheEndOfTheFile) {
  open_main("x\n  /* abc\n");
  EXPECT_EQ(exit_code_of([] { next_token(tokens()); }), 2);
  EXPECT_EQ(output(), "Error   2326  (3,1)      Unexpected end of file in comment started at (2,4)\n");
  fresh_run();
  EXPECT_EQ(exit_code_of([this] { open_main("/* abc"); }), 2);
  EXPECT_EQ(output(), "Error   2326  (1,7)      Unexpected end of file in comment started at (1,2)\n");
}

TEST_F(Lexer, TwoCharacterTokens) {
  EXPECT_EQ(lexemes_of("x == = .. . >= > <= <> < === ... =>"),
            (std::vector<Lexeme>{{tc::identifier, "x", 1, 1},
                                 {tc::equal_equal, "==", 1, 3},
                                 {tc::equal, "=", 1, 6},
                                 {tc::range, "..", 1, 8},
                                 {tc::period, ".", 1, 11},
                                 {tc::greater_equal, ">=", 1, 13},
                                 {tc::greater, ">", 1, 16},
                                 {tc::less_equal, "<=", 1, 18},
                                 {tc::not_equal, "<>", 1, 21},
                                 {tc::less, "<", 1, 24},
                                 {tc::equal_equal, "==", 1, 26},
                                 {tc::equal, "=", 1, 28},
                                 {tc::range, "..", 1, 30},
                                 {tc::period, ".", 1, 32},
                                 {tc::equal, "=", 1, 34},
                                 {tc::greater, ">", 1, 35},
                                 end_at(1, 36)}));
}

TEST_F(Lexer, SingleCharacterPunctuation) {
  std::vector<int> codes;
  for (const Lexeme& lexeme : lexemes_of("x&^,#$:[(-+]);~|*/")) codes.push_back(lexeme.code);
  EXPECT_EQ(codes, (std::vector<int>{1, 19, 20, 26, 102, 100, 90, 2, 3, 9, 10, 96, 95, 91, 4, 21, 8, 7, 89}));
}

// 64 characters of a long identifier are kept; the token after it begins
// after the 70th. Keywords keep the spelling of the source.
TEST_F(Lexer, IdentifiersAndKeywords) {
  EXPECT_EQ(lexemes_of(std::string(70, 'A') + " b ENDIF proc1 _x x_ defined"),
            (std::vector<Lexeme>{{tc::identifier, std::string(64, 'A'), 1, 1},
                                 {tc::identifier, "b", 1, 72},
                                 {tc::keyword_endif, "ENDIF", 1, 74},
                                 {tc::identifier, "proc1", 1, 80},
                                 {tc::identifier, "_x", 1, 86},
                                 {tc::identifier, "x_", 1, 89},
                                 {tc::identifier, "defined", 1, 92},
                                 end_at(1, 99)}));
  fresh_run();
  open_main("abc");
  EXPECT_EQ(current_token(tokens()).length, 3);
  EXPECT_EQ(current_token(tokens()).value, 0);
}

// A word carries the hash the scopes file its kept text under, the same for
// every spelling, so that a lookup need not hash it again.
TEST_F(Lexer, WordsCarryTheHashOfTheirKeptText) {
  open_main(std::string(70, 'q') + " Proc_1 PROC_1 endif");
  for (const std::string& text : {std::string(64, 'q'), std::string("Proc_1"), std::string("PROC_1"), std::string("endif")}) {
    EXPECT_EQ(current_token(tokens()).text, text);
    EXPECT_EQ(current_token(tokens()).name_hash, symbols::name_hash(text)) << text;
    next_token(tokens());
  }
}

TEST_F(Lexer, DefinedIsAKeywordWhileAdded) {
  source::add_defined_keyword(sources().keywords);
  open_main("Defined x");
  EXPECT_EQ(current_token(tokens()).code, tc::keyword_defined);
  source::remove_defined_keyword(sources().keywords);
  EXPECT_EQ(next().code, tc::identifier);
}

// A word between underscores that names no constant is an unknown keyword
// (error, not fatal) and reads as the number 0, keeping its text.
TEST_F(Lexer, UnknownUnderscoreWords) {
  EXPECT_EQ(lexemes_of("_NOSUCHTHING_ _ __x__"), (std::vector<Lexeme>{{tc::number, "_NOSUCHTHING_", 1, 1},
                                                                     {tc::number, "_", 1, 15},
                                                                     {tc::number, "__x__", 1, 17},
                                                                     end_at(1, 22)}));
  EXPECT_EQ(current_token(tokens()).value, 0);
  EXPECT_EQ(output(),
            "Error   2203  (1,1)      Unknown keyword '_NOSUCHTHING_'\n"
            "Error   2203  (1,15)     Unknown keyword '_'\n"
            "Error   2203  (1,17)     Unknown keyword '__x__'\n");
  fresh_run();
  set_immediate_reporting(sources().lexer, false);
  open_main("_NOSUCHTHING_");
  EXPECT_EQ(current_token(tokens()).code, tc::number);
  EXPECT_EQ(output(), "");
}

// 0x25 is "%"; the code is the byte's own value, also from 0x80 up.
TEST_F(Lexer, InvalidCharacterIsFatal) {
  EXPECT_EQ(exit_code_of([this] { open_main("%"); }), 2);
  EXPECT_EQ(output(), "Error   2346  (1,1)      Invalid character '%' (0x25)\n");
  fresh_run();
  open_main("x \xe4");
  EXPECT_EQ(exit_code_of([] { next_token(tokens()); }), 2);
  EXPECT_EQ(output(), "Error   2346  (1,3)      Invalid character '\xe4' (0xe4)\n");
}

TEST_F(Lexer, InvalidCharactersPassWithoutImmediateReporting) {
  set_immediate_reporting(sources().lexer, false);
  EXPECT_EQ(lexemes_of(std::string("a\x80 %\0c", 6)), (std::vector<Lexeme>{{tc::identifier, "a", 1, 1},
                                                                           {tc::invalid_character, "\x80", 1, 2},
                                                                           {tc::invalid_character, "%", 1, 4},
                                                                           {tc::invalid_character, std::string(1, '\0'), 1, 5},
                                                                           {tc::identifier, "c", 1, 6},
                                                                           end_at(1, 7)}));
  EXPECT_EQ(output(), "");
}

// The pair is the number 1 and then the saved token again; the caller
// changes the current code itself.
TEST_F(Lexer, InjectedPair) {
  open_main("a ] b");
  EXPECT_EQ(next(), (Lexeme{tc::right_bracket, "]", 1, 3}));
  inject_pair(tokens());
  current_token(tokens()).code = tc::colon;
  EXPECT_EQ(next(), (Lexeme{tc::number, "1", 1, 3}));
  EXPECT_EQ(current_token(tokens()).value, 1);
  EXPECT_EQ(next(), (Lexeme{tc::right_bracket, "]", 1, 3}));
  EXPECT_EQ(next(), (Lexeme{tc::identifier, "b", 1, 5}));
}

// One character after "$" is skipped (not a line end); at most 1024
// characters are taken and the rest are read as tokens.
TEST_F(Lexer, RawRestOfLine) {
  struct Case {
    std::string source;
    std::string text;
    Lexeme after;
  };
  for (const Case& row : {Case{"$ First line\nproc", "First line", {tc::keyword_proc, "proc", 2, 1}},
                          Case{"$Text\nproc", "ext", {tc::keyword_proc, "proc", 2, 1}},
                          Case{"$\nproc", "", {tc::keyword_proc, "proc", 2, 1}},
                          Case{"$ /* % \"\r\nx", "/* % \"", {tc::identifier, "x", 2, 1}},
                          Case{"$ " + std::string(1024, 'a') + "bc\n", std::string(1024, 'a'),
                               {tc::identifier, "bc", 1, 1027}}}) {
    fresh_run();
    open_main(row.source);
    ASSERT_EQ(current_token(tokens()).code, tc::dollar);
    read_raw_rest_of_line(tokens());
    EXPECT_EQ(current_token(tokens()).text, row.text);
    EXPECT_EQ(current_token(tokens()).length, static_cast<int>(row.text.size()));
    EXPECT_EQ(next(), row.after);
    EXPECT_EQ(output(), "");
  }
}

TEST_F(Lexer, ExpectedTokensAreConsumed) {
  open_main("( x 5 endwhile");
  EXPECT_TRUE(expect_left_parenthesis(tokens()));
  EXPECT_TRUE(expect_identifier(tokens(), "variable"));
  EXPECT_TRUE(expect_token(tokens(), tc::number, "number"));
  EXPECT_TRUE(expect_keyword(tokens(), tc::keyword_endwhile));
  EXPECT_EQ(current_token(tokens()).code, tc::end_of_input);
  EXPECT_EQ(output(), "");
}

// Every failing helper reports at the current token and leaves it current.
TEST_F(Lexer, ExpectHelperMessages) {
  struct Case {
    std::function<bool(source::Tokens)> expect;
    std::string line;
  };
  for (const Case& row : {
           Case{expect_left_parenthesis, "Error   2336  (1,3)      '(' expected"},
           Case{expect_right_parenthesis, "Error   2336  (1,3)      ')' expected"},
           Case{expect_left_bracket, "Error   2336  (1,3)      '[' expected"},
           Case{expect_right_bracket, "Error   2336  (1,3)      ']' expected"},
           Case{expect_comma, "Error   2336  (1,3)      ',' expected"},
           Case{expect_equal, "Error   2336  (1,3)      '=' expected"},
           Case{[](source::Tokens tokens) { return expect_punctuation(tokens, tc::colon); },
                "Error   2336  (1,3)      ':' expected"},
           Case{[](source::Tokens tokens) { return expect_punctuation(tokens, tc::less_equal); },
                "Error   2336  (1,3)      '<=' expected"},
           Case{[](source::Tokens tokens) { return expect_token(tokens, tc::string_literal, "string"); },
                "Error   2336  (1,3)      string expected"},
           Case{[](source::Tokens tokens) { return expect_identifier(tokens, "Variable or Menu"); },
                "Error   2336  (1,3)      Variable or Menu identifier expected"},
           Case{[](source::Tokens tokens) { return expect_keyword(tokens, tc::keyword_endwhile); },
                "Error   2336  (1,3)      'endwhile' keyword expected"},
           Case{[](source::Tokens tokens) { return expect_keyword(tokens, tc::identifier); },
                "Error   2347  (1,3)      Unknown keyword"},
       }) {
    fresh_run();
    open_main("x 5 end");
    next_token(tokens());
    EXPECT_EQ(exit_code_of([&] { row.expect(tokens()); }), 2) << row.line;
    EXPECT_EQ(output(), row.line + "\n");
    EXPECT_EQ(current(), (Lexeme{tc::number, "5", 1, 3}));
  }
}

TEST_F(Lexer, UnexpectedTokenReport) {
  struct Case {
    std::string source;
    std::string line;
  };
  for (const Case& row : {Case{"x", "Error   2333  (1,1)      syntax error"},
                          Case{"", "Error   2326  (1,1)      Unexpected end-of-file"},
                          Case{" \x7f", "Error   2346  (1,2)      Invalid character '^?' (0x7f)"}}) {
    fresh_run();
    set_immediate_reporting(sources().lexer, false);
    open_main(row.source);
    EXPECT_EQ(exit_code_of([] { report_unexpected_token(tokens()); }), 2) << row.source;
    EXPECT_EQ(output(), row.line + "\n");
  }
}

// Words, operators and single characters are read in place while they lie
// inside the buffered bytes, and a character at a time where the buffer
// ends (a read asks for 4,095 bytes). Wherever that end falls, inside a token, a blank
// run or a line end, the tokens and their positions are the same. The text
// begins on line 2, after a comment line that moves it to each offset.
TEST_F(Lexer, TokensAreTheSameWhereverTheBufferEnds) {
  const std::string text = "Proc _MaxInt_ x1 = 0x1F+12h;\r\n  if(a<>b)\rendif\n\tk9 ..7\n<=b==c>=d";
  // Columns count bytes from 1; "\r\n", "\r" and "\n" each end one line.
  const std::vector<Lexeme> expected = {
      {tc::keyword_proc, "Proc", 2, 1}, {tc::number, "_MaxInt_", 2, 6}, {tc::identifier, "x1", 2, 15},
      {tc::equal, "=", 2, 18},          {tc::number, "0x1F", 2, 20},     {tc::plus, "+", 2, 24},
      {tc::number, "12h", 2, 25},       {tc::semicolon, ";", 2, 28},     {tc::keyword_if, "if", 3, 3},
      {tc::left_parenthesis, "(", 3, 5}, {tc::identifier, "a", 3, 6},   {tc::not_equal, "<>", 3, 7},
      {tc::identifier, "b", 3, 9},      {tc::right_parenthesis, ")", 3, 10}, {tc::keyword_endif, "endif", 4, 1},
      {tc::identifier, "k9", 5, 2},     {tc::range, "..", 5, 5},         {tc::number, "7", 5, 7},
      // "<" first on its line begins a key assignment, whatever follows.
      {tc::key_literal, "<", 6, 1},     {tc::equal, "=", 6, 2},          {tc::identifier, "b", 6, 3},
      {tc::equal_equal, "==", 6, 4},    {tc::identifier, "c", 6, 6},     {tc::greater_equal, ">=", 6, 7},
      {tc::identifier, "d", 6, 9},      end_at(6, 10)};
  constexpr std::size_t block = 4095;
  for (std::size_t before_end = 0; before_end <= text.size() + 1; ++before_end) {
    fresh_run();
    // "//", the filler and "\n" take the bytes before the text.
    const std::string comment_line = "//" + std::string(block - before_end - 3, 'c') + "\n";
    EXPECT_EQ(lexemes_of(comment_line + text), expected) << "buffer ends " << before_end << " bytes into the text";
  }
}

// Very long words, strings, comments and lines cost no more than their
// length and keep to the text limits.
TEST_F(Lexer, VeryLongInput) {
  std::string huge(200000, 'w');
  EXPECT_EQ(lexemes_of(huge + " 7"),
            (std::vector<Lexeme>{{tc::identifier, std::string(64, 'w'), 1, 1}, {tc::number, "7", 1, 200002}, end_at(1, 200003)}));
  fresh_run();
  EXPECT_EQ(lexemes_of("// " + huge + "\n/*" + huge + "*/ 9" + std::string(200000, '9')).size(), 2u);
  EXPECT_EQ(current_token(tokens()).code, tc::end_of_input);
  fresh_run();
  set_skipping(sources().lexer, true);
  open_main("'" + huge + "'x");
  EXPECT_EQ(current_token(tokens()).text.size(), max_token_text);
  EXPECT_EQ(next().text, "x");
}

// Random bytes, with the characters that begin tokens made frequent, always
// come to the end of the input or to a fatal diagnostic, with no more tokens
// than bytes.
TEST_F(Lexer, RandomBytesAlwaysEnd) {
  std::mt19937 random(20240216);
  static constexpr char frequent_bytes[] = "aZ_09xXbBhH\"'<>=/*.$#%\r\n \t\0\x80\xff";
  const std::string frequent(frequent_bytes, sizeof frequent_bytes - 1);
  for (int round = 0; round < 150; ++round) {
    std::string bytes(random() % 3000, ' ');
    for (char& byte : bytes)
      byte = random() % 2 ? frequent[random() % frequent.size()] : static_cast<char>(random() % 256);
    for (bool lenient : {false, true}) {
      fresh_run();
      set_skipping(sources().lexer, lenient);
      set_immediate_reporting(sources().lexer, !lenient);
      std::size_t count = 0;
      exit_code_of([&] {
        open_main(bytes, "fuzz.s");
        while (current_token(tokens()).code != tc::end_of_input && count <= bytes.size()) {
          ++count;
          const int code = current_token(tokens()).code;
          if (code == tc::key_literal || code == tc::less_equal) read_key_name(tokens());
          next_token(tokens());
        }
      });
      EXPECT_LE(count, bytes.size()) << "round " << round;
      output();
    }
  }
}
