#include "compiler/expressions.h"
#include "bound_module_records.h"
#include "compiler/context.h"
#include "compiler/temporaries.h"
#include "compiler/variable_operands.h"
#include "expression_test_support.h"
#include "source/keyword_table.h"

#include <string>

using omlc_test::CodeBytes;
using omlc_test::ExpressionTest;
namespace op = codegen::op;
namespace type = symbols::type;
namespace code = source::token_code;

namespace {

// Locals x at -4, y at -8 and u (never given a value) at -12; globals g at
// position 300 and h at 200; the constant Ten.
//   load x: LDLOCB 0xFC     load y: LDLOCB 0xF8
//   load g: LDGLB 0x2C 0x01 load h: LDGLBB 0xC8
class Expressions : public ExpressionTest {
 protected:
  void SetUp() override {
    ExpressionTest::SetUp();
    local_integer("x", -4);
    local_integer("y", -8);
    undefined_local_integer("u", -12);
    global_integer("g", 300);
    global_integer("h", 200);
    integer_constant("Ten", 10);
    declared_locals = 12;
  }

  // The value the expression's code leaves for the given x and y, after the
  // body's jumps have been resolved.
  std::int32_t value_of(const std::string& text, std::int32_t x, std::int32_t y) {
    std::optional<std::int32_t> value = run(text, {{-4, x}, {-8, y}});
    EXPECT_TRUE(value.has_value()) << text;
    return value.value_or(-99999);
  }
};

}  // namespace

// Constant operands fold into one literal, whatever code they had emitted.
TEST_F(Expressions, ConstantsFoldToOneLiteral) {
  expect_codes({
      {"1 + 2 * 3", {op::LDLITBYTE, 7}},              // 2 * 3 binds tighter: 7
      {"(1 + 2) * (3 + 4)", {op::LDLITBYTE, 21}},
      {"1 shl 32", {op::LDONE}},                       // 32 & 31 = 0: unchanged
      {"1 shl 31", {op::LDLITLONG, 0x00, 0x00, 0x00, 0x80}},  // -2147483648
      {"-8 shr 1", {op::LDLITBYTE, 0xFC}},             // -4, the sign copied
      {"-7 / 2", {op::LDLITBYTE, 0xFD}},               // -3, toward zero
      {"Ten * Ten", {op::LDLITBYTE, 100}},
      {"MaxInt + 1", {op::LDLITLONG, 0x00, 0x00, 0x00, 0x80}},  // wraps
      {"~0", {op::LDLITBYTE, 0xFF}},
      {"not 5", {op::LDZERO}},
      {"- -3", {op::LDLITBYTE, 3}},
      {"3 < 5 == 1", {op::LDONE}},
      {"1 and 0", {op::LDZERO}},
      {"0 or 7", {op::LDONE}},
      {"300", {op::LDLITINT, 0x2C, 0x01}},
  });
}

TEST_F(Expressions, FoldedTypes) {
  struct Typed {
    std::string source;
    std::uint32_t type;
    std::int32_t value;
  };
  for (const Typed& t : {Typed{"1", type::boolean, 1}, Typed{"2", type::integer, 2}, Typed{"3 < 5", type::boolean, 1},
                         Typed{"1 + 0", type::integer, 1}, Typed{"not 7", type::boolean, 0},
                         Typed{"-1", type::integer, -1}, Typed{"True", type::boolean, 1},
                         Typed{"2 and 3", type::boolean, 1}}) {
    compile(t.source);
    EXPECT_TRUE(result.constant) << t.source;
    EXPECT_EQ(result.type, t.type) << t.source;
    EXPECT_EQ(result.value, t.value) << t.source;
    EXPECT_EQ(result.pending, 0u) << t.source;
  }
  // Folding an and/or takes its jump back out of the table.
  compile("1 and 0");
  EXPECT_TRUE(jumps().empty());
}

// The division is folded to 0 after the warning, which names the token
// after the divisor.
TEST_F(Expressions, DivisionByZero) {
  EXPECT_EQ(compile("7 / 0 )"), (CodeBytes{op::LDZERO}));
  EXPECT_EQ(output(), "Warning 1103  (1,7)      Division by zero\n");
}

TEST_F(Expressions, RewritesOfTheCommonCases) {
  expect_codes({
      {"x + 1", {op::LDLOCB, 0xFC, op::INC}},
      {"x - 1", {op::LDLOCB, 0xFC, op::DEC}},
      {"x + 0", {op::LDLOCB, 0xFC}},
      {"x - 0", {op::LDLOCB, 0xFC}},
      // The constant on the left is pushed in one byte; no rewrite.
      {"1 + x", {op::PUSHONE, op::LDLOCB, 0xFC, op::ADD}},
      {"x + 2", {op::LDLOCB, 0xFC, op::PUSH, op::LDLITBYTE, 2, op::ADD}},
      {"x == 0", {op::LDLOCB, 0xFC, op::NOT}},
      {"x <> 0", {op::LDLOCB, 0xFC}},
      {"x == 1", {op::LDLOCB, 0xFC, op::PUSH, op::LDONE, op::EQ}},
      {"~~x", {op::LDLOCB, 0xFC}},
      {"--x", {op::LDLOCB, 0xFC}},
      {"-x", {op::LDLOCB, 0xFC, op::NEG}},
      {"~x", {op::LDLOCB, 0xFC, op::BNOT}},
      {"not not x", {op::LDLOCB, 0xFC, op::NOT, op::NOT}},
      {"+x", {op::LDLOCB, 0xFC}},
      // x + (y * 2): the product is the right side of the sum.
      {"x + y * 2", {op::LDLOCB, 0xFC, op::PUSH, op::LDLOCB, 0xF8, op::PUSH, op::LDLITBYTE, 2, op::MUL, op::ADD}},
      // (x - y) - 1: equal precedence groups from the left.
      {"x - y - 1", {op::LDLOCB, 0xFC, op::PUSH, op::LDLOCB, 0xF8, op::SUB, op::DEC}},
      // (not x) == y
      {"not x == y", {op::LDLOCB, 0xFC, op::NOT, op::PUSH, op::LDLOCB, 0xF8, op::EQ}},
      {"g shl h", {op::LDGLB, 0x2C, 0x01, op::PUSH, op::LDGLBB, 0xC8, op::SHL}},
      {"x mod 3 | y & 1 ^ 2",
       // (x mod 3) | ((y & 1) ^ 2): "&" binds tighter than "^", both tighter than "|".
       {op::LDLOCB, 0xFC, op::PUSH, op::LDLITBYTE, 3, op::MOD, op::PUSH, op::LDLOCB, 0xF8, op::PUSH, op::LDONE,
        op::BAND, op::PUSH, op::LDLITBYTE, 2, op::BXOR, op::BOR}},
  });
  compile("x <> 0");
  EXPECT_EQ(result.type, type::integer);  // typed like x, pending
  EXPECT_EQ(result.pending, compiler::pending_boolean);
}

// The rewrites look only at a right side that is nothing but the literal:
// abs(-1) ends with LDONE but also has the literal -1 before it, and a
// character's length is LDONE after the character's own code.
TEST_F(Expressions, RewritesNeedALiteralRightSide) {
  expect_codes({
      {"x + abs(-1)", {op::LDLOCB, 0xFC, op::PUSH, op::LDLITBYTE, 0xFF, op::LDONE, op::ADD}},
      {"x + length(chr(y))", {op::LDLOCB, 0xFC, op::PUSH, op::LDLOCB, 0xF8, op::LDONE, op::ADD}},
  });
  // The left side ends with LDONE, which the push turned into PUSHONE;
  // taking the push back loads the 1 again.
  expect_codes({
      {"length(chr(x)) + 1", {op::LDLOCB, 0xFC, op::LDONE, op::INC}},
      {"length(chr(x)) == 0", {op::LDLOCB, 0xFC, op::LDONE, op::NOT}},
  });
  EXPECT_EQ(value_of("length(chr(x)) + 1", 65, 0), 2);
  EXPECT_EQ(value_of("x + length(chr(y))", 5, 65), 6);
}

// and/or: the left side is tested by a jump over the right side, whose
// label is placed right after it.
TEST_F(Expressions, AndOrChains) {
  EXPECT_EQ(compile("x and y"), (CodeBytes{op::LDLOCB, 0xFC, op::JZ, 2, 0, op::LDLOCB, 0xF8}));
  ASSERT_EQ(jumps().size(), 1u);
  EXPECT_EQ(jumps()[0].kind, op::JZ);
  EXPECT_EQ(jumps()[0].origin, 3);
  EXPECT_EQ(jumps()[0].destination, 7);
  EXPECT_EQ(result.type, type::integer);
  EXPECT_EQ(result.pending, compiler::pending_boolean);
  EXPECT_EQ(codegen::last_opcode(omlc_test::code_buffer()), codegen::no_opcode);  // a join point

  EXPECT_EQ(compile("x or y"), (CodeBytes{op::LDLOCB, 0xFC, op::JNZ, 2, 0, op::LDLOCB, 0xF8}));

  // (x and y) or x: the JZ lands on the JNZ, which it cannot take, so
  // threading moves it past the JNZ (10).
  EXPECT_EQ(compile("x and y or x"),
            (CodeBytes{op::LDLOCB, 0xFC, op::JZ, 2, 0, op::LDLOCB, 0xF8, op::JNZ, 2, 0, op::LDLOCB, 0xFC}));
  ASSERT_EQ(jumps().size(), 2u);
  EXPECT_EQ(jumps()[0].destination, 10);
  EXPECT_EQ(jumps()[1].destination, 12);

  // A constant left side with a variable right side is not folded.
  EXPECT_EQ(compile("0 and x"), (CodeBytes{op::LDZERO, op::JZ, 2, 0, op::LDLOCB, 0xFC}));
}

// A pending boolean of integer type becomes 0 or 1 before it is used as a
// number; comparisons are 0 or 1 already.
TEST_F(Expressions, PendingBooleans) {
  // BOOL, then the push and the 1 become INC.
  EXPECT_EQ(compile("(x and y) + 1"), (CodeBytes{op::LDLOCB, 0xFC, op::JZ, 2, 0, op::LDLOCB, 0xF8, op::BOOL, op::INC}));
  // Both sides boolean-typed: no BOOL; the join point keeps the push a PUSH.
  EXPECT_EQ(compile("(x < 1 and y < 2) + 1"),
            (CodeBytes{op::LDLOCB, 0xFC, op::PUSH, op::LDONE, op::LT, op::JZ, 2, 0, op::LDLOCB, 0xF8, op::PUSH,
                       op::LDLITBYTE, 2, op::LT, op::INC}));
  // x <> 0 leaves x, which the negation first normalises.
  EXPECT_EQ(compile("-(x <> 0)"), (CodeBytes{op::LDLOCB, 0xFC, op::BOOL, op::NEG}));
  // The right side is normalised too.
  EXPECT_EQ(compile("y * (x <> 0)"), (CodeBytes{op::LDLOCB, 0xF8, op::PUSH, op::LDLOCB, 0xFC, op::BOOL, op::MUL}));

  EXPECT_EQ(value_of("(x and y) + 1", 3, 5), 2);
  EXPECT_EQ(value_of("(x and y) + 1", 0, 5), 1);
  EXPECT_EQ(value_of("(x or y) * 7", 0, -9), 7);
  EXPECT_EQ(value_of("x and y or x", 0, 3), 0);
  EXPECT_EQ(value_of("x and y or x", 4, 0), 4);
}

TEST_F(Expressions, VariablesAndConstants) {
  expect_codes({
      {"g", {op::LDGLB, 0x2C, 0x01}},
      {"h", {op::LDGLBB, 0xC8}},
      {"Ten", {op::LDLITBYTE, 10}},
      {"True", {op::LDONE}},
      {"MaxStringLen", {op::LDLITINT, 0xFF, 0x00}},
  });
  compile("Ten");
  EXPECT_TRUE(result.constant);
  EXPECT_EQ(result.value, 10);
  compile("x");
  EXPECT_FALSE(result.constant);
  EXPECT_EQ(output(), "");

  EXPECT_EQ(compile("u + 1"), (CodeBytes{op::LDLOCB, 0xF4, op::INC}));
  EXPECT_EQ(output(), "Warning 1101  (1,1)      Variable 'u' possibly used before initialization\n");
}

// Key literals: the key code as an unsigned 16-bit literal; the value for
// folding reads the same bits as a signed number.
TEST_F(Expressions, KeyLiterals) {
  expect_codes({
      {"<F1>", {op::LDLITINT, 0x70, 0x10}},                  // 0x1070: F1 is key number 0x70
      {"x == <Ctrl a>", {op::LDLOCB, 0xFC, op::PUSH, op::LDLITINT, 0x61, 0x02, op::EQ}},  // 0x0261
      {"x <> <=>", {op::LDLOCB, 0xFC, op::PUSH, op::LDLITBYTE, '=', op::NE}},  // "<=" begins the name "="
      {"<GreyEnter>", {op::LDLITLONG, 0x0D, 0x90, 0x00, 0x00}},  // 0x900D, above 32767
  });
  EXPECT_EQ(output(), "");
  EXPECT_EQ(result.value, -28659);  // 0x900D read as a signed 16-bit number
  EXPECT_TRUE(result.constant);
  EXPECT_EQ(constant("<GreyEnter> + 1"), -28658);

  // Not a key: reported, and the code is 0xFFFF.
  EXPECT_EQ(compile("x == <Foo>"), (CodeBytes{op::LDLOCB, 0xFC, op::PUSH, op::LDLITLONG, 0xFF, 0xFF, 0x00, 0x00, op::EQ}));
  EXPECT_EQ(output(), "Error   2213  (1,6)      unknown key <Foo>\n");
  compile("<Ctrl Foo>");
  EXPECT_EQ(output(), "Error   2213  (1,1)      unknown key 'Foo' in <Ctrl Foo>\n");
  compile("< >");  // blanks only: no key, and nothing to report
  EXPECT_EQ(output(), "");
}

// Inside a body a one-character string is a character; at top level every
// string literal is data: its length word and its characters.
TEST_F(Expressions, StringAndCharacterLiterals) {
  EXPECT_EQ(compile("'a'"), (CodeBytes{op::LDLITBYTE, 97}));
  EXPECT_EQ(result.type, type::character);
  EXPECT_EQ(compile("\"ab\""), (CodeBytes{op::LDSTR, 2, 0, 'a', 'b'}));
  EXPECT_EQ(result.type, type::string);
  EXPECT_EQ(result.text, "ab");
  EXPECT_EQ(result.length, 2);
  context = compiler::DeclarationContext::top_level;
  EXPECT_EQ(compile("'a'"), (CodeBytes{1, 0, 'a'}));
  EXPECT_EQ(result.type, type::string);
}

TEST_F(Expressions, FunctionOperands) {
  expect_codes({
      {"length(\"abc\")", {op::LDLITBYTE, 3}},
      {"length('a')", {op::LDONE}},
      {"asc(\"AB\")", {op::LDLITBYTE, 65}},
      {"chr(65)", {op::LDLITBYTE, 65}},
      {"chr(x)", {op::LDLOCB, 0xFC}},  // no code of its own
      {"abs(-5)", {op::LDLITBYTE, 0xFB, op::LDLITBYTE, 5}},  // the argument's code stays
      {"abs(x)", {op::LDLOCB, 0xFC, op::ABS}},
      {"abs(-5) + 1", {op::LDLITBYTE, 6}},
      {"min(x, 3)", {op::LDLOCB, 0xFC, op::PUSH, op::LDLITBYTE, 3, op::MIN}},
      {"max(x, y)", {op::LDLOCB, 0xFC, op::PUSH, op::LDLOCB, 0xF8, op::MAX}},
      // blink and intense 0x80, bright 0x08: bright white (7) on blue (1 * 16) is 0x1F.
      {"color(bright white on blue)", {op::LDLITBYTE, 0x1F}},
      // keyname of a constant is the key's text: key code 0 is the empty
      // text, 0x1070 is F1, and 0x61 the one character "a".
      {"keyname(0)", {op::LDSTR, 0, 0}},
      {"keyname(<F1>)", {op::LDSTR, 2, 0, 'F', '1'}},
      {"keyname(97)", {op::LDLITBYTE, 'a'}},
      // PUSHINT, the temporary at -(12 + 257) = -269 (0xFEF3), PUSH, command
      // 833 = 0x341: prefix 247 + 3, low byte 0x41.
      {"keyname(x)", {op::LDLOCB, 0xFC, op::PUSHINT, op::LDLOCADDR, 0xF3, 0xFE, op::PUSH, 250, 0x41}},
      // The temporary first, then n, its base (0 for decimal) and command
      // 780 = 0x30C.
      {"str(x)", {op::LDLOCADDR, 0xF3, 0xFE, op::PUSH, op::LDLOCB, 0xFC, op::PUSHLONG, op::LDZERO, op::PUSHINT, 250, 0x0C}},
      {"str(5, 16)",
       {op::LDLOCADDR, 0xF3, 0xFE, op::PUSH, op::LDLITBYTE, 5, op::PUSHLONG, op::LDLITBYTE, 16, op::PUSHINT, 250, 0x0C}},
  });
  compile("length('a')");
  EXPECT_TRUE(result.constant);
  compile("length(chr(x))");
  EXPECT_FALSE(result.constant);
  compile("chr(x)");
  EXPECT_EQ(result.type, type::character);
  compile("str(x)");
  EXPECT_TRUE(result.temporary);
  EXPECT_EQ(result.length, 255);
  EXPECT_EQ(compiler::frame_size(cx), 12 + 257);
}

// In internal mode str of constants is the text itself.
TEST_F(Expressions, StrOfConstantsInInternalMode) {
  internal_mode = true;
  struct Text {
    std::string source, text;
  };
  for (const Text& t : {Text{"str(255)", "255"}, Text{"str(-5)", "-5"}, Text{"str(255, 16)", "ff"},
                        Text{"str(-1, 16)", "ffffffff"}, Text{"str(35, 36)", "z"}, Text{"str(5, 2)", "101"}}) {
    CodeBytes expected = {op::LDSTR, static_cast<int>(t.text.size()), 0};
    for (char c : t.text) expected.push_back(static_cast<unsigned char>(c));
    EXPECT_EQ(compile(t.source), expected) << t.source;
    EXPECT_TRUE(result.constant);
    EXPECT_EQ(compiler::frame_size(cx), 12) << "the temporary was given back";
  }
  // A base that cannot be written out is left to the editor.
  compile("str(5, 0)");
  EXPECT_FALSE(result.constant);
}

TEST_F(Expressions, SizeofAndDefined) {
  local_string("s", 10, -24);
  var_string_parameter("r", 20);
  string_parameter("p", 12);
  declare({.name = "a", .type = type::integer_array, .address = -64, .size = 4, .element_count = 9});
  declare({.name = "m", .type = type::integer, .address = 0, .kind = symbols::Kind::menu});
  declare({.name = "later", .type = type::integer, .flags = 0, .kind = symbols::Kind::menu});
  before_each([] {
    // A menu record: its item count at 3.
    codegen::emit_raw(omlc_test::code_buffer(), std::vector<std::uint8_t>{0, 0, 0, 7, 0});
    source::add_defined_keyword(omlc_test::sources().keywords);
  });
  auto after_menu = [](CodeBytes tail) {
    CodeBytes all = {0, 0, 0, 7, 0};
    all.insert(all.end(), tail.begin(), tail.end());
    return all;
  };
  expect_codes({
      {"sizeof(s)", after_menu({op::LDLITBYTE, 10})},
      {"sizeof(a)", after_menu({op::LDLITBYTE, 9})},
      {"sizeof(m)", after_menu({op::LDLITBYTE, 7})},
      {"sizeof(r)", after_menu({op::LDLOCB, 16})},  // the capacity slot below the address slot
      {"defined(x)", after_menu({op::LDONE})},
      {"defined(nothing)", after_menu({op::LDZERO})},
  });
  EXPECT_EQ(output(), "");
  compile("sizeof(x)");
  EXPECT_FALSE(omlc_test::symbol_table().local.find("x")->has(symbols::flag::used));

  EXPECT_EQ(compile("sizeof(p)"), after_menu({op::LDZERO}));
  EXPECT_EQ(output(), "Error   2222  (1,8)      Size of 'p' not known\n");
  compile("sizeof(x)");
  EXPECT_EQ(output(), "Error   2222  (1,8)      Size of 'x' not known\n");
  compile("sizeof(later)");
  EXPECT_EQ(output(), "Error   2221  (1,8)      'later' not yet declared\n");
  compile("sizeof(nothing)");
  EXPECT_EQ(output(), "Error   2221  (1,8)      'nothing' not yet declared\n");
}

// iif: the branches are values, so their jumps are not folded or threaded.
TEST_F(Expressions, Iif) {
  // condition x; JZ to the second branch (10); y; JMP to the end (11); 1.
  EXPECT_EQ(compile("iif(x, y, 1)"), (CodeBytes{op::LDLOCB, 0xFC, op::JZ, 2, 0, op::LDLOCB, 0xF8, op::JMP, 2, 0, op::LDONE}));
  ASSERT_EQ(jumps().size(), 2u);
  EXPECT_EQ(jumps()[0].destination, 10);
  EXPECT_EQ(jumps()[1].destination, 11);
  EXPECT_FALSE(result.constant);
  EXPECT_EQ(codegen::last_opcode(omlc_test::code_buffer()), codegen::no_opcode);
  EXPECT_FALSE(cx.compiling.block.value_context);

  // The condition is a test: its NOT goes into the jump.
  EXPECT_EQ(compile("iif(not x, 2, 3)"),
            (CodeBytes{op::LDLOCB, 0xFC, op::JNZ, 2, 0, op::LDLITBYTE, 2, op::JMP, 2, 0, op::LDLITBYTE, 3}));
  // A character branch becomes a one-character string.
  EXPECT_EQ(compile("iif(x, 'a', \"bc\")"),
            (CodeBytes{op::LDLOCB, 0xFC, op::JZ, 2, 0, op::LDSTR, 1, 0, 'a', op::JMP, 2, 0, op::LDSTR, 2, 0, 'b', 'c'}));
  EXPECT_EQ(result.type, type::string);

  EXPECT_EQ(value_of("iif(x, y, 1) + 5", 1, 7), 12);
  EXPECT_EQ(value_of("iif(x, y, 1) + 5", 0, 7), 6);
}

TEST_F(Expressions, ConstantExpression) {
  EXPECT_EQ(constant("2 * (Ten + 1)"), 22);
  EXPECT_TRUE(code().empty());
  EXPECT_EQ(constant("x + 1"), 0);
  EXPECT_TRUE(code().empty());
  EXPECT_EQ(output(), "Error   2211  (1,1)      constant expression expected\n");

  // At top level jumps of and/or go to the reference table and are
  // dropped again when folded.
  context = compiler::DeclarationContext::top_level;
  EXPECT_EQ(constant("Ten > 3 and 4"), 1);
  EXPECT_TRUE(omlc_test::fixups().reference.entries.empty());
}

// Unknown operands are errors that leave the operand without a type; what
// must be a number then fails.
TEST_F(Expressions, UnknownOperands) {
  struct Unknown {
    std::string source, text;
  };
  for (const Unknown& u : {Unknown{"cfgint", "cfgint"}, Unknown{")", ")"}, Unknown{"endif", "endif"}}) {
    compile(u.source);
    EXPECT_EQ(result.type, type::none) << u.source;
    EXPECT_EQ(output(), "Error   2204  (1,1)      Unknown operand '" + u.text + "'\n") << u.source;
  }
  EXPECT_EQ(exit_code_of([&] { constant("cfgstr"); }), 2);
  EXPECT_EQ(output(), "Error   2204  (1,1)      Unknown operand 'cfgstr'\n"
                      "Error   2336  (1,1)      numeric expression expected\n");
}

TEST_F(Expressions, FatalErrors) {
  declare({.name = "lab", .type = type::none, .kind = symbols::Kind::label});
  declare({.name = "arr", .type = type::integer_array, .address = -64, .size = 4, .element_count = 9});
  struct Fatal {
    std::string source, message;
  };
  for (const Fatal& f : {
           Fatal{"zz + 1", "Error   2335  (1,1)      Undefined symbol 'zz' encountered\n"},
           Fatal{"lab", "Error   2328  (1,1)      Invalid use of identifier 'lab'\n"},
           Fatal{"arr[1]", "Error   2328  (1,1)      Invalid use of identifier 'arr'\n"},  // outside internal mode
           Fatal{"x + \"ab\"", "Error   2302  (1,5)      type mismatch error\n"},
           Fatal{"-\"ab\"", "Error   2302  (1,1)      type mismatch error\n"},
           Fatal{"abs(\"ab\")", "Error   2302  (1,5)      type mismatch error\n"},
           Fatal{"length(x)", "Error   2302  (1,8)      type mismatch error\n"},
           Fatal{"chr(256)", "Error   2340  (1,5)      constant out of range\n"},
           Fatal{"chr(-1)", "Error   2340  (1,5)      constant out of range\n"},
           Fatal{"asc(\"\")", "Error   2333  (1,7)      syntax error\n"},
           Fatal{"x = 1 )", "Error   2333  (1,7)      invalid operation\n"},
           // Constant sides change nothing: "=" is still no operator of an
           // expression, reported at the token after the right side.
           Fatal{"1 = 2 )", "Error   2333  (1,7)      invalid operation\n"},
           Fatal{"iif(x, 1, \"a\")", "Error   2302  (1,11)     type mismatch error\n"},
           Fatal{"sizeof(lab)", "Error   2336  (1,8)      Variable or Menu identifier expected\n"},
           Fatal{"min(x y)", "Error   2336  (1,7)      ',' expected\n"},
           Fatal{"(x", "Error   2336  (1,3)      ')' expected\n"},
       }) {
    EXPECT_EQ(exit_code_of([&] { compile(f.source); }), 2) << f.source;
    EXPECT_EQ(output(), f.message) << f.source;
  }
}

TEST_F(Expressions, ArraysInInternalMode) {
  internal_mode = true;
  declare({.name = "arr", .type = type::integer_array, .address = -64, .size = 4, .element_count = 9});
  // The array's address, pushed; the index; INDEX with the element count;
  // the element.
  EXPECT_EQ(compile("arr[x] + 1"),
            (CodeBytes{op::LDLOCADDR, 0xC0, 0xFF, op::PUSH, op::LDLOCB, 0xFC, op::INDEX, 9, 0, op::LDIND, op::INC}));
  // The element's address is gone before "=", so it cannot be assigned.
  EXPECT_EQ(exit_code_of([&] { compile("arr[1] = 2"); }), 2);
  EXPECT_EQ(output(), "Error   2333  (1,8)      invalid operation\n");
}

// Nesting is bounded; long chains of operators are read in a loop.
TEST_F(Expressions, DeepNesting) {
  const int limit = compiler::max_operand_nesting;
  // n parentheses and the number inside them are n + 1 operands in one
  // another.
  EXPECT_EQ(compile(std::string(limit - 1, '(') + "1" + std::string(limit - 1, ')')), (CodeBytes{op::LDONE}));
  EXPECT_EQ(exit_code_of([&] { compile(std::string(limit, '(') + "1" + std::string(limit, ')')); }), 2);
  EXPECT_EQ(output(), "Error   2347  (1," + std::to_string(limit + 1) + ")    Expression nested too deeply\n");

  std::string negations;
  for (int i = 0; i < 10000; ++i) negations += "- ";
  EXPECT_EQ(exit_code_of([&] { compile(negations + "x"); }), 2);
  EXPECT_EQ(output(), "Error   2347  (1,513)    Expression nested too deeply\n");

  std::string sum = "1";
  for (int i = 0; i < 20000; ++i) sum += "+1";
  EXPECT_EQ(constant(sum), 20001);
  std::string chain = "x";
  for (int i = 0; i < 2000; ++i) chain += " and x";
  compile(chain);
  EXPECT_EQ(jumps().size(), 2000u);
}

// The lookups of assignments and argument lists.
TEST_F(Expressions, VariableLookups) {
  local_string("s", 10, -24);
  declare({.name = "lab", .type = type::none, .kind = symbols::Kind::label});
  begin("s x");
  EXPECT_EQ(compiler::find_string_variable(cx)->name, "s");
  EXPECT_EQ(compiler::find_integer_variable(cx)->name, "x");
  EXPECT_EQ(current_code(), code::end_of_input);
  begin("x");
  EXPECT_EQ(compiler::find_assignable_variable(cx)->name, "x");
  EXPECT_EQ(current_code(), code::identifier);  // the name stays
  begin("Ten");
  compiler::find_assignable_variable(cx);
  EXPECT_EQ(output(), "Error   2210  (1,1)      Constant identifier not allowed\n");

  struct Refused {
    std::string source;
    std::function<void()> lookup;
    std::string message;
  };
  for (const Refused& r : {
           Refused{"lab", [&] { compiler::find_variable(cx); }, "Error   2318  (1,1)      Variable 'lab' not found\n"},
           Refused{"zz", [&] { compiler::find_variable(cx); }, "Error   2318  (1,1)      Variable 'zz' not found\n"},
           Refused{"x", [&] { compiler::find_string_variable(cx); },
                   "Error   2336  (1,1)      String variable expected\n"},
           Refused{"s", [&] { compiler::find_integer_variable(cx); },
                   "Error   2336  (1,1)      Integer variable expected\n"},
           Refused{"Ten", [&] { compiler::find_integer_variable(cx); },
                   "Error   2336  (1,1)      Integer variable expected\n"},
       }) {
    begin(r.source);
    EXPECT_EQ(exit_code_of(r.lookup), 2) << r.source;
    EXPECT_EQ(output(), r.message) << r.source;
  }
}

// The body's frame reserves the temporaries' high-water mark below its
// declared locals (none here): ENTER 257 = 0x0101.
TEST_F(Expressions, BodyFrameHoldsTheTemporaries) {
  begin("str(1) end");
  compiler::start_body(cx, 0);
  compiler::ExpressionDescriptor d;
  compiler::expression(cx, d);
  compiler::end_body(cx, 0, "P");
  EXPECT_EQ(code(), (CodeBytes{op::ENTER, 0x01, 0x01, op::LDLOCADDR, 0xFF, 0xFE, op::PUSH, op::LDONE, op::PUSHLONG,
                               op::LDZERO, op::PUSHINT, 250, 0x0C, op::RET}));
  EXPECT_EQ(cx.body.frame_size, 257);
}
