/*
 * Checks how set texts become 256-bit sets, and how the compiler emits those sets and other string
 * values. The plain tests build character and tab sets straight from text and compare the bits set
 * and the validity flag. The CharacterSets fixture compiles expressions against one local string s
 * and compares the emitted bytes, the result descriptor and the captured console output. Calls
 * that stop the run go through exit_code_of, which gives 2 here along with the reported error. The
 * text routines for comparing, finding and reading numbers are tested without a compilation.
 */
#include "compiler/character_sets.h"
#include "compiler/string_values.h"
#include "compiler/text_routines.h"
#include "expression_test_support.h"

#include <string>
#include <vector>

using compiler::BuiltSet;
using omlc_test::CodeBytes;
using omlc_test::ExpressionTest;
namespace op = codegen::op;
namespace type = symbols::type;

namespace {

// Lists the set bits in ascending order, so every expected list must be sorted too: "\\\\\\-"
// gives {45, 92}, not the order of the text.
std::vector<int> bits_of(const BuiltSet& set) {
  std::vector<int> bits;
  for (int bit = 0; bit < 256; ++bit)
    if (compiler::bit_is_set(set.bits, bit)) bits.push_back(bit);
  return bits;
}

// Inclusive at both ends: range(65, 67) is {65, 66, 67}.
std::vector<int> range(int low, int high) {
  std::vector<int> bits;
  for (int bit = low; bit <= high; ++bit) bits.push_back(bit);
  return bits;
}

// The complement of the inclusive range within 0..255, as a text beginning with "~" produces.
std::vector<int> all_but(int low, int high) {
  std::vector<int> bits;
  for (int bit = 0; bit < 256; ++bit)
    if (bit < low || bit > high) bits.push_back(bit);
  return bits;
}

// valid is checked apart from bits, because an invalid text keeps the bits it set before the
// fault.
struct SetCase {
  std::string text;
  std::vector<int> bits;
  bool valid;
};

// The string s of capacity 10 at -16 (16 bytes of locals):
//   s: LDLOCADDR 0xF0 0xFF
class CharacterSets : public ExpressionTest {
 protected:
  // declared_locals is set to the 16 bytes of s, so the temporaries are placed below them, as the
  // -50 in RunTimeSets shows.
  void SetUp() override {
    ExpressionTest::SetUp();
    local_string("s", 10, -16);
    declared_locals = 16;
  }
};

// LDSTR, the length 32, then the 32 bytes of the set.
CodeBytes set_literal(std::initializer_list<std::pair<int, int>> bytes) {
  // Bit b of a set sits in byte b / 8 at bit b % 8, so 'A' (65) is byte 8 with 0x02. The length is
  // the word 32, 0; the listed bytes overwrite zeros and all others stay empty.
  CodeBytes code = {op::LDSTR, 32, 0};
  code.resize(3 + 32, 0);
  for (auto [index, value] : bytes) code[static_cast<std::size_t>(3 + index)] = value;
  return code;
}

}  // namespace

TEST(CharacterSetTexts, Building) {
  for (const SetCase& c : {
           SetCase{"a-z", range(97, 122), true},
           SetCase{"~a-z", all_but(97, 122), true},
           SetCase{"a-", {45, 97}, true},  // a trailing "-" is a character
           SetCase{"-a", {45, 97}, true},
           SetCase{"ab-dx", {97, 98, 99, 100, 120}, true},
           SetCase{"\\d065-\\d067", range(65, 67), true},
           SetCase{"\\x41", {65}, true},
           SetCase{"\\X4a", {74}, true},
           SetCase{"\\o101", {65}, true},
           SetCase{"\\d 65", {65}, true},  // the blank counts as one of the three
           SetCase{"\\t\\n\\r", {9, 10, 13}, true},
           SetCase{"\\a\\b\\v\\f", {7, 8, 11, 12}, true},
           SetCase{"\\q", {'q'}, true},
           SetCase{"\\\\\\-", {'-', '\\'}, true},
           SetCase{"", {}, true},
           SetCase{"~", range(0, 255), true},
           SetCase{"\\d65", {}, false},  // two digits only
           SetCase{"a\\x4", {97}, false},  // what came before the fault stays
           SetCase{"z-a", {}, false},
           SetCase{"a\\", {97}, false},  // a backslash at the end
           SetCase{"\\d300", {}, false},  // no such character
           SetCase{"\\d-01", {}, false},
       }) {
    const BuiltSet set = compiler::build_character_set(c.text);
    EXPECT_EQ(bits_of(set), c.bits) << c.text;
    EXPECT_EQ(set.valid, c.valid) << c.text;
  }
}

TEST(TabSetTexts, Building) {
  for (const SetCase& c : {
           // Tab stops are blank-separated decimal numbers from 1 to 255. A 0, a 256 or a sign
           // makes the text invalid with nothing set, while "4,8" keeps the 4 read before the
           // comma.
           SetCase{"5 9 17", {5, 9, 17}, true},
           SetCase{"  1  255 ", {1, 255}, true},
           SetCase{"", {}, true},
           SetCase{"0", {}, false},
           SetCase{"256", {}, false},
           SetCase{"-5", {}, false},
           SetCase{"4,8", {4}, false},  // "," is no number
           SetCase{"65541", {5}, true},  // the low 16 bits
       }) {
    const BuiltSet set = compiler::build_tab_set(c.text);
    EXPECT_EQ(bits_of(set), c.bits) << c.text;
    EXPECT_EQ(set.valid, c.valid) << c.text;
  }
}

TEST_F(CharacterSets, ConstantSetsAreLiterals) {
  // 97..122: byte 12 holds 96..103 (all but 96: 0xFE), bytes 13 and 14 are
  // full, byte 15 holds 120..122 (0x07).
  EXPECT_EQ(compile("chrset(\"a-z\")"), set_literal({{12, 0xFE}, {13, 0xFF}, {14, 0xFF}, {15, 0x07}}));
  // A constant text gives a constant 32-byte string result, so the set can stand wherever a string
  // is expected.
  EXPECT_TRUE(result.constant);
  EXPECT_EQ(result.length, 32);
  EXPECT_EQ(result.type, type::string);
  // 5 and 9 in byte 0 and 1 (0x20, 0x02), 17 in byte 2 (0x02).
  EXPECT_EQ(compile("tabset(\"5 9 17\")"), set_literal({{0, 0x20}, {1, 0x02}, {2, 0x02}}));
  // A one-character text is still a set (the argument is a string).
  EXPECT_EQ(compile("chrset('A')"), set_literal({{8, 0x02}}));
  EXPECT_EQ(output(), "");
}

// The set is built up to the fault and emitted; the error names the
// argument.
TEST_F(CharacterSets, InvalidSets) {
  // Column 8 is the first character after "chrset(", the argument's opening quote; "z-a" leaves
  // every byte zero, but the literal is still emitted.
  EXPECT_EQ(compile("chrset(\"z-a\")"), set_literal({}));
  EXPECT_EQ(output(), "Error   2206  (1,8)      Invalid Character Set\n");
  // The tab 4 read before the fault is bit 4 of byte 0, 0x10.
  EXPECT_EQ(compile("tabset(\"4,8\")"), set_literal({{0, 0x10}}));
  EXPECT_EQ(output(), "Error   2206  (1,8)      Invalid Tab Set\n");
}

// A text known only at run time: the editor builds the character set into
// a temporary of 32 bytes at -(16 + 34) = -50 (0xCE 0xFF); command 854 is
// 0x356.
TEST_F(CharacterSets, RunTimeSets) {
  // The address of s is pushed, the temporary's address at -50 is loaded and the two are swapped.
  // Command 854 is then written as 250 (247 plus the high byte 3) and its low byte 0x56.
  const CodeBytes run_time = {op::LDLOCADDR, 0xF0, 0xFF, op::PUSH, op::LDLOCADDR, 0xCE, 0xFF,
                              op::SWAP,      op::PUSHSTR, 250, 0x56};
  EXPECT_EQ(compile("chrset(s)"), run_time);
  EXPECT_EQ(output(), "");
  EXPECT_FALSE(result.constant);
  // The result is neither constant nor marked as a temporary.
  EXPECT_FALSE(result.temporary);
  // tabset emits the same sequence but needs a constant text, so it also reports 2212.
  EXPECT_EQ(compile("tabset(s)"), run_time);
  EXPECT_EQ(output(), "Error   2212  (1,8)      constant string required\n");
  // The set's temporary holds 32 bytes: a concatenation copies it into a
  // temporary of its own before appending.
  compile("chrset(str(1)) + s");
  // The frame adds to the 16 declared bytes two 257-byte temporaries and the 34-byte set
  // temporary.
  EXPECT_EQ(compiler::frame_size(cx), 16 + 257 + 34 + 257);
}

TEST_F(CharacterSets, StringValues) {
  begin("\"abc\" + \"def\" ;");
  // Two constants are folded into one text at compile time, which leaves no code.
  EXPECT_EQ(compiler::constant_string_text(cx), "abcdef");
  EXPECT_TRUE(code().empty());

  begin("s ;");
  // A variable string has no constant length: the result is 0, and 2212 is reported at the start
  // of the expression.
  EXPECT_EQ(compiler::constant_string_length(cx), 0);
  EXPECT_EQ(output(), "Error   2212  (1,1)      constant string required\n");
  begin("s ;");
  EXPECT_EQ(compiler::constant_string_text(cx), "");
  EXPECT_TRUE(code().empty());

  begin("'a'");
  compiler::string_value(cx);
  EXPECT_EQ(code(), (CodeBytes{op::LDSTR, 1, 0, 'a'}));

  // A string gives its first character.
  begin("s");
  compiler::character_value(cx);
  EXPECT_EQ(code(), (CodeBytes{op::LDLOCADDR, 0xF0, 0xFF, op::INC, op::INC, op::LDCHR}));
  context = compiler::DeclarationContext::top_level;
  begin("\"xyz\"");
  compiler::character_value(cx);
  // A constant string gives its first character as a byte literal, and the rest of the text is
  // dropped.
  EXPECT_EQ(code(), (CodeBytes{op::LDLITBYTE, 'x'}));

  for (const std::string& not_a_string : {std::string("5"), std::string("(1 < 2)")}) {
    begin(not_a_string);
    // A number or a comparison is no string: the run stops with exit code 2 and a type mismatch.
    EXPECT_EQ(exit_code_of([&] { compiler::string_value(cx); }), 2);
    EXPECT_EQ(output(), "Error   2302  (1,1)      type mismatch error\n");
  }
}

TEST_F(CharacterSets, StringCapacity) {
  // The capacity must be a constant from 0 to 255; the named constant MaxStringLen gives 255.
  for (auto [text, capacity] : {std::pair{"255", 255}, std::pair{"0", 0}, std::pair{"MaxStringLen", 255}}) {
    begin(text);
    EXPECT_EQ(compiler::string_capacity(cx), capacity) << text;
  }
  for (const char* text : {"256", "-1"}) {
    begin(text);
    // One past either end of 0..255 stops the run with 2329.
    EXPECT_EQ(exit_code_of([&] { compiler::string_capacity(cx); }), 2) << text;
    EXPECT_EQ(output(), "Error   2329  (1,1)      invalid string length\n") << text;
  }
}

TEST_F(CharacterSets, StringOrNumericExpression) {
  // A key definition parameter is neither a string nor a number, so the second call stops the run
  // with 2345; d is reused across both calls.
  declare({.name = "k", .type = type::key_definition_parameter, .address = 12});
  begin("'a'");
  compiler::ExpressionDescriptor d;
  compiler::string_or_numeric_expression(cx, d);
  EXPECT_EQ(code(), (CodeBytes{op::LDSTR, 1, 0, 'a'}));
  EXPECT_EQ(d.type, type::string);
  begin("k");
  EXPECT_EQ(exit_code_of([&] { compiler::string_or_numeric_expression(cx, d); }), 2);
  EXPECT_EQ(output(), "Error   2345  (1,1)      String or Numeric expression expected\n");
}

TEST(TextRoutines, CountedCompare) {
  EXPECT_LT(compiler::counted_compare("abc", "abd"), 0);
  EXPECT_LT(compiler::counted_compare("ab", "abc"), 0);
  EXPECT_GT(compiler::counted_compare("b", "abc"), 0);
  EXPECT_EQ(compiler::counted_compare("", ""), 0);
  // "\xC4" sorts after "a" because bytes compare as unsigned, 196 against 97.
  EXPECT_GT(compiler::counted_compare("\xC4", "a"), 0);  // unsigned bytes
}

TEST(TextRoutines, Finding) {
  const std::vector<std::uint8_t> buffer = {'a', 'b', 'c', 'a', 'b', 'd'};
  // find_byte gives the 1-based place of the first match within the first limit bytes, or 0 when
  // there is none: 'c' is third, a limit of 2 stops before it, and a limit of 100 still finds 'd'
  // at 6.
  EXPECT_EQ(compiler::find_byte(buffer, 6, 'c'), 3u);
  EXPECT_EQ(compiler::find_byte(buffer, 2, 'c'), 0u);
  EXPECT_EQ(compiler::find_byte(buffer, 100, 'd'), 6u);
  // find_pattern also answers 1-based and takes the first match, so "ab" gives 1, not 4. A pattern
  // longer than the buffer gives 0.
  EXPECT_EQ(compiler::find_pattern(buffer, std::vector<std::uint8_t>{'a', 'b', 'd'}), 4u);
  EXPECT_EQ(compiler::find_pattern(buffer, std::vector<std::uint8_t>{'a', 'b'}), 1u);
  EXPECT_EQ(compiler::find_pattern(buffer, std::vector<std::uint8_t>{'b', 'b'}), 0u);
  EXPECT_EQ(compiler::find_pattern(buffer, std::vector<std::uint8_t>(7, 'a')), 0u);
}

TEST(TextRoutines, ReadingNumbers) {
  struct Read {
    std::string text;
    int base;
    std::size_t limit;
    std::int32_t value;
    std::size_t characters;
  };
  // The limit caps the characters read: "065-" reads 3 for 65. In " -12x" the blank and sign
  // count, giving 4. "89" in base 8 reads nothing. "4294967297" is 2^32 + 1 and wraps to 1, with
  // all 10 characters counted.
  for (const Read& r : {Read{"065-", 10, 3, 65, 3}, Read{"65", 10, 3, 65, 2}, Read{" -12x", 10, 10, -12, 4},
                        Read{"4Ag", 16, 2, 0x4A, 2}, Read{"777", 8, 3, 511, 3}, Read{"89", 8, 3, 0, 0},
                        Read{"", 10, 3, 0, 0}, Read{"4294967297", 10, 20, 1, 10}}) {
    const compiler::NumberRead read = compiler::read_number(r.text, r.base, r.limit);
    EXPECT_EQ(read.value, r.value) << r.text;
    EXPECT_EQ(read.characters, r.characters) << r.text;
  }
}
