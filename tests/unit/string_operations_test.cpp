#include "compiler/comparison_step.h"
#include "bound_module_records.h"
#include "compiler/context.h"
#include "compiler/temporaries.h"
#include "expression_test_support.h"

#include <string>

using omlc_test::CodeBytes;
using omlc_test::ExpressionTest;
namespace op = codegen::op;
namespace type = symbols::type;

namespace {

// Locals x at -4, the string s of capacity 10 at -16, t of capacity 80 at
// -98, y at -102 (102 bytes of locals); a string parameter p at 12.
//   s: LDLOCADDR 0xF0 0xFF    t: LDLOCADDR 0x9E 0xFF    x: LDLOCB 0xFC
// A temporary of capacity c then lies at -(102 + c + 2):
//   c = 0: -104 (0x98 0xFF)   c = 1: -105 (0x97 0xFF)   c = 3: -107 (0x95 0xFF)
//   c = 10: -114 (0x8E 0xFF)  c = 255: -359 (0x99 0xFE)
// and the hidden slot of "in" (4 bytes) at -106 (0x96).
class StringOperations : public ExpressionTest {
 protected:
  void SetUp() override {
    ExpressionTest::SetUp();
    local_integer("x", -4);
    local_string("s", 10, -16);
    local_string("t", 80, -98);
    local_integer("y", -102);
    string_parameter("p", 12);
    declare({.name = "long_text", .type = type::string, .address = 400, .global = true, .size = 1000});
    declared_locals = 102;
  }

  // Whether "x in ..." holds for the value of x, after the body's jumps
  // have been resolved.
  bool holds(const std::string& test, std::int32_t x, std::int32_t y = 0) {
    std::optional<std::int32_t> value = run(test, {{-4, x}, {-102, y}});
    EXPECT_TRUE(value == 0 || value == 1) << test;
    return value == 1;
  }

  std::vector<int> members(const std::string& test, int low, int high) {
    std::vector<int> found;
    for (int x = low; x <= high; ++x)
      if (holds(test, x)) found.push_back(x);
    return found;
  }
};

}  // namespace

// s[i] is s[i:1]. The part is copied into a temporary whose capacity is
// known when the bounds are constants; otherwise it is the string's own
// capacity (255 for a parameter).
TEST_F(StringOperations, SubstringCapacities) {
  const CodeBytes single = {op::LDLOCADDR, 0xF0, 0xFF, op::PUSH, op::LDLITBYTE, 3, op::PUSH, op::PUSHONE,
                            op::LDLOCADDR, 0x97, 0xFF, op::SUBSTR, 1};
  expect_codes({
      {"s[3]", single},
      {"s[3:1]", single},
      // i and j pushed as start and end; capacity j - i + 1 = 3.
      {"s[2..4]",
       {op::LDLOCADDR, 0xF0, 0xFF, op::PUSH, op::LDLITBYTE, 2, op::PUSH, op::LDLITBYTE, 4, op::PUSH, op::LDLOCADDR, 0x95,
        0xFF, op::SUBSTR, 3}},
      {"s[4..2]",
       {op::LDLOCADDR, 0xF0, 0xFF, op::PUSH, op::LDLITBYTE, 4, op::PUSH, op::LDLITBYTE, 2, op::PUSH, op::LDLOCADDR, 0x98,
        0xFF, op::SUBSTR, 0}},
      // The length j - i + 1 from a second copy of the start.
      {"s[x..4]",
       {op::LDLOCADDR, 0xF0, 0xFF, op::PUSH, op::LDLOCB, 0xFC, op::PUSH, op::PUSH, op::LDLITBYTE, 4, op::SUB, op::NEG,
        op::INC, op::PUSH, op::LDLOCADDR, 0x8E, 0xFF, op::SUBSTR, 10}},
      // A start of 1 is pushed as PUSHONE, which leaves nothing in the
      // accumulator: its second copy is PUSHONE again, then x - 1 + 1.
      {"s[1..x]",
       {op::LDLOCADDR, 0xF0, 0xFF, op::PUSH, op::PUSHONE, op::PUSHONE, op::LDLOCB, 0xFC, op::SUB, op::NEG, op::INC,
        op::PUSH, op::LDLOCADDR, 0x8E, 0xFF, op::SUBSTR, 10}},
      {"s[x:2]",
       {op::LDLOCADDR, 0xF0, 0xFF, op::PUSH, op::LDLOCB, 0xFC, op::PUSH, op::LDLITBYTE, 2, op::PUSH, op::LDLOCADDR, 0x8E,
        0xFF, op::SUBSTR, 10}},
      {"s[2:300]",
       {op::LDLOCADDR, 0xF0, 0xFF, op::PUSH, op::LDLITBYTE, 2, op::PUSH, op::LDLITINT, 0x2C, 0x01, op::PUSH, op::LDLOCADDR,
        0x99, 0xFE, op::SUBSTR, 255}},
      // A start below 1 gives capacity 0; the start 0 is pushed in one byte.
      {"s[0:3]",
       {op::LDLOCADDR, 0xF0, 0xFF, op::PUSH, op::PUSHZERO, op::LDLITBYTE, 3, op::PUSH, op::LDLOCADDR, 0x98, 0xFF,
        op::SUBSTR, 0}},
      // A global string of 1000 characters (at 400 = 0x190): a part of it
      // fits a temporary of 255.
      {"long_text[x:3]",
       {op::LDGLBADDR, 0x90, 0x01, op::PUSH, op::LDLOCB, 0xFC, op::PUSH, op::LDLITBYTE, 3, op::PUSH, op::LDLOCADDR, 0x99,
        0xFE, op::SUBSTR, 255}},
      // The parameter's slot holds its string's address.
      {"p[x:3]",
       {op::LDLOCB, 12, op::PUSH, op::LDLOCB, 0xFC, op::PUSH, op::LDLITBYTE, 3, op::PUSH, op::LDLOCADDR, 0x99, 0xFE,
        op::SUBSTR, 255}},
  });
  compile("s[2..4]");
  EXPECT_EQ(result.type, type::string);
  EXPECT_FALSE(result.constant);
  EXPECT_FALSE(result.temporary);
  EXPECT_EQ(result.length, 3);

  EXPECT_EQ(exit_code_of([&] { compile("s[2 x]"); }), 2);
  EXPECT_EQ(output(), "Error   2336  (1,5)      ']' expected\n");
}

// Constant parts fold into one literal; a chain of non-constant parts
// builds up in one temporary of capacity 255.
TEST_F(StringOperations, Concatenation) {
  expect_codes({
      {"\"ab\" + \"cd\"", {op::LDSTR, 4, 0, 'a', 'b', 'c', 'd'}},
      {"'a' + 'b'", {op::LDSTR, 2, 0, 'a', 'b'}},
      // s copied into the temporary; the character "x" appended with
      // CATCHR, t with CATSTR.
      {"s + \"x\" + t",
       {op::LDLOCADDR, 0xF0, 0xFF, op::PUSH, op::LDLOCADDR, 0x99, 0xFE, op::SWAP, op::STSTR, 255, op::PUSH,
        op::LDLITBYTE, 'x', op::CATCHR, 255, op::PUSH, op::LDLOCADDR, 0x9E, 0xFF, op::CATSTR, 255}},
      {"\"ab\" + s",
       {op::LDSTR, 2, 0, 'a', 'b', op::PUSH, op::LDLOCADDR, 0x99, 0xFE, op::SWAP, op::STSTR, 255, op::PUSH,
        op::LDLOCADDR, 0xF0, 0xFF, op::CATSTR, 255}},
      // A character starts the temporary with STCHR.
      {"chr(x) + s",
       {op::LDLOCB, 0xFC, op::PUSH, op::LDLOCADDR, 0x99, 0xFE, op::SWAP, op::STCHR, 255, op::PUSH, op::LDLOCADDR, 0xF0,
        0xFF, op::CATSTR, 255}},
      // str already made a temporary of 255: the chain appends to it.
      {"str(x) + s",
       {op::LDLOCADDR, 0x99, 0xFE, op::PUSH, op::LDLOCB, 0xFC, op::PUSHLONG, op::LDZERO, op::PUSHINT, 250, 0x0C, op::PUSH,
        op::LDLOCADDR, 0xF0, 0xFF, op::CATSTR, 255}},
  });
  compile("\"ab\" + \"cd\" + 'e'");
  EXPECT_TRUE(result.constant);
  EXPECT_EQ(result.text, "abcde");
  EXPECT_EQ(compiler::frame_size(cx), 102);  // every temporary given back

  compile("s + \"x\" + t");
  EXPECT_TRUE(result.temporary);
  EXPECT_FALSE(result.constant);
  EXPECT_EQ(compiler::frame_size(cx), 102 + 257);  // one temporary for the chain

  EXPECT_EQ(exit_code_of([&] { compile("s + 5"); }), 2);
  EXPECT_EQ(output(), "Error   2302  (1,5)      type mismatch error\n");
}

TEST_F(StringOperations, Comparisons) {
  // Folded at compile time, unsigned bytes, the shorter text the smaller.
  struct Folded {
    std::string source;
    int value;
  };
  for (const Folded& f : {Folded{"\"abc\" < \"abd\"", 1}, Folded{"\"ab\" < \"abc\"", 1}, Folded{"\"b\" > \"abc\"", 1},
                          Folded{"\"abd\" <= \"abc\"", 0}, Folded{"\"ab\" == \"ab\"", 1},
                          Folded{"\"\xC4" "x\" > \"ab\"", 1}, Folded{"'a' <> 'a'", 0}, Folded{"\"ab\" >= 'a'", 1}}) {
    EXPECT_EQ(compile(f.source), (CodeBytes{f.value ? op::LDONE : op::LDZERO})) << f.source;
    EXPECT_FALSE(result.constant) << f.source;
    EXPECT_EQ(result.type, type::boolean) << f.source;
  }
  expect_codes({
      {"s == t", {op::LDLOCADDR, 0xF0, 0xFF, op::PUSH, op::LDLOCADDR, 0x9E, 0xFF, op::SEQ}},
      {"s <> t", {op::LDLOCADDR, 0xF0, 0xFF, op::PUSH, op::LDLOCADDR, 0x9E, 0xFF, op::SNE}},
      // The character on the right becomes a string literal.
      {"s < 'a'", {op::LDLOCADDR, 0xF0, 0xFF, op::PUSH, op::LDSTR, 1, 0, 'a', op::SLT}},
      // Two characters compare as integers.
      {"chr(x) == 'a'", {op::LDLOCB, 0xFC, op::PUSH, op::LDLITBYTE, 'a', op::EQ}},
      // A character on the left is made a string where it lies on the stack.
      {"chr(x) < \"ab\"",
       {op::LDLOCB, 0xFC, op::PUSH, op::LDSTR, 2, 0, 'a', 'b', op::SWAP, op::PUSH, op::LDLOCADDR, 0x97, 0xFF, op::SWAP,
        op::STCHR, 1, op::SWAP, op::SLT}},
      {"'a' < s", {op::LDLITBYTE, 'a', op::PUSH, op::LDLOCADDR, 0xF0, 0xFF, op::SWAP, op::LDSTR, 1, 0, 'a', op::SWAP, op::SLT}},
  });
  // Only comparisons and "+" have a string form.
  struct Invalid {
    std::string source, message;
  };
  for (const Invalid& i : {Invalid{"s - t )", "Error   2302  (1,7)      type mismatch error\n"},
                           Invalid{"s and t )", "Error   2302  (1,9)      type mismatch error\n"},
                           Invalid{"\"ab\" * \"cd\" )", "Error   2302  (1,13)     type mismatch error\n"}}) {
    EXPECT_EQ(exit_code_of([&] { compile(i.source); }), 2) << i.source;
    EXPECT_EQ(output(), i.message) << i.source;
  }
}

// x in 1, 3..5, 9:
//   x; store into the slot; push           LDLOCB FC  STLOCB 96  PUSH
//   1: x == 1, success on non-zero         LDONE EQ  JNZ success (7)
//   3..5: not (x < 3) or out with 0        LDLOCB 96 PUSH LDLITBYTE 3 LT NOT JZ range (17)
//         then not (5 < x)                 LDLITBYTE 5 PUSH LDLOCB 96 LT NOT
//         range label placed (27)          JNZ success (27)
//   9: x == 9                              LDLOCB 96 PUSH LDLITBYTE 9 EQ; success placed (36)
TEST_F(StringOperations, MembershipOverRanges) {
  EXPECT_EQ(compile("x in 1, 3..5, 9"),
            (CodeBytes{op::LDLOCB, 0xFC, op::STLOCB, 0x96, op::PUSH, op::LDONE, op::EQ, op::JNZ, 2, 0,
                       op::LDLOCB, 0x96, op::PUSH, op::LDLITBYTE, 3, op::LT, op::NOT, op::JZ, 2, 0,
                       op::LDLITBYTE, 5, op::PUSH, op::LDLOCB, 0x96, op::LT, op::NOT,
                       op::JNZ, 2, 0, op::LDLOCB, 0x96, op::PUSH, op::LDLITBYTE, 9, op::EQ}));
  ASSERT_EQ(jumps().size(), 3u);
  EXPECT_EQ(jumps()[0].destination, 36);
  // The failed range lands on the JNZ, which threading skips (30).
  EXPECT_EQ(jumps()[1].destination, 30);
  EXPECT_EQ(jumps()[2].destination, 36);
  EXPECT_EQ(result.type, type::boolean);
  EXPECT_FALSE(result.constant);
  EXPECT_EQ(cx.temporaries.area.base, 0);  // the slot is released

  EXPECT_EQ(members("x in 1, 3..5, 9", -1, 11), (std::vector<int>{1, 3, 4, 5, 9}));
  EXPECT_EQ(members("x in 1..2, 4..5", -1, 7), (std::vector<int>{1, 2, 4, 5}));
  EXPECT_EQ(members("x in 7", 5, 9), (std::vector<int>{7}));
  EXPECT_EQ(members("x + 1 in 3..4", 0, 5), (std::vector<int>{2, 3}));
  // Every value is a full expression: 2 and y.
  EXPECT_TRUE(holds("x in 1, 2 and y", 0, 0));
  EXPECT_FALSE(holds("x in 1, 2 and y", 2, 0));
  EXPECT_TRUE(holds("x in 1, 2 and y", 1, 0));
}

TEST_F(StringOperations, MembershipOfStringsAndCharacters) {
  expect_codes({
      {"s in \"ab\", t",
       {op::LDLOCADDR, 0xF0, 0xFF, op::STLOCB, 0x96, op::PUSH, op::LDSTR, 2, 0, 'a', 'b', op::SEQ, op::JNZ, 2, 0,
        op::LDLOCB, 0x96, op::PUSH, op::LDLOCADDR, 0x9E, 0xFF, op::SEQ}},
      // A character against a string of two: made a string on the stack
      // (the temporary of 1 lies below the slot: -(102 + 4 + 3) = -109).
      {"chr(x) in 'a', \"bc\"",
       {op::LDLOCB, 0xFC, op::STLOCB, 0x96, op::PUSH, op::LDLITBYTE, 'a', op::EQ, op::JNZ, 2, 0, op::LDLOCB, 0x96,
        op::PUSH, op::LDSTR, 2, 0, 'b', 'c', op::SWAP, op::PUSH, op::LDLOCADDR, 0x93, 0xFF, op::SWAP, op::STCHR, 1,
        op::SWAP, op::SEQ}},
      // The upper end is a longer string: nothing of the test is on the
      // stack then, so the character loaded from the slot is converted.
      {"chr(x) in 'a'..\"zz\"",
       {op::LDLOCB, 0xFC, op::STLOCB, 0x96, op::PUSH, op::LDLITBYTE, 'a', op::LT, op::NOT, op::JZ, 2, 0, op::LDSTR, 2, 0,
        'z', 'z', op::PUSH, op::LDLOCB, 0x96, op::PUSH, op::LDLOCADDR, 0x93, 0xFF, op::SWAP, op::STCHR, 1, op::SLT,
        op::NOT}},
  });
  EXPECT_EQ(exit_code_of([&] { compile("x in \"a\""); }), 2);
  EXPECT_EQ(output(), "Error   2302  (1,6)      type mismatch error\n");
  EXPECT_EQ(exit_code_of([&] { compile("x in 1..\"a\""); }), 2);
  EXPECT_EQ(output(), "Error   2302  (1,9)      type mismatch error\n");
}

// The step that case shares: the value in the accumulator is brought to
// the stacked value's kind, optionally exchanged, then compared.
TEST_F(StringOperations, ComparisonStep) {
  using compiler::Comparison;
  using compiler::ExpressionDescriptor;
  // A non-constant operand of the type whose code begins at position 0.
  auto of_type = [](std::uint32_t kind) {
    ExpressionDescriptor d;
    d.type = kind;
    return d;
  };
  const ExpressionDescriptor number = of_type(type::integer);
  const ExpressionDescriptor text = of_type(type::string);
  const ExpressionDescriptor character = of_type(type::character);

  begin("");
  ExpressionDescriptor value = of_type(type::integer);
  compiler::comparison_step(cx, number, value, Comparison::less, true);
  EXPECT_EQ(code(), (CodeBytes{op::SWAP, op::LT}));

  begin("");
  codegen::load_literal(omlc_test::code_buffer(), 'a');
  ExpressionDescriptor constant_character = of_type(type::character);
  constant_character.constant = true;
  constant_character.value = 'a';
  compiler::comparison_step(cx, text, constant_character, Comparison::equal, false);
  EXPECT_EQ(code(), (CodeBytes{op::LDSTR, 1, 0, 'a', op::SEQ}));

  begin("");
  ExpressionDescriptor one_character_string = of_type(type::string);
  one_character_string.length = 1;
  compiler::comparison_step(cx, character, one_character_string, Comparison::less, false);
  EXPECT_EQ(code(), (CodeBytes{op::INC, op::INC, op::LDCHR, op::LT}));

  begin("");
  ExpressionDescriptor anything = of_type(type::integer);
  compiler::comparison_step(cx, of_type(type::register_set), anything, Comparison::equal, false);
  EXPECT_TRUE(code().empty());
}
