// The value of an and/or chain or of x <> 0 may be any non-zero number for
// "true" (a pending boolean). Wherever such a value is used as a number it
// becomes 0 or 1 first; where it has become an ordinary number (after "-",
// "~", or an iif) no BOOL may follow it any more.
#include "compiler/statements.h"
#include "bound_module_records.h"
#include "compiler/context.h"
#include "expression_test_support.h"

#include <string>

using omlc_test::CodeBytes;
namespace op = codegen::op;
namespace type = symbols::type;

namespace {

// Locals x (a) at -4 and y (b) at -8, i at -12.
//   load x: LDLOCB 0xFC    load y: LDLOCB 0xF8    store y: STLOCB 0xF8
class PendingBooleans : public omlc_test::ExpressionTest {
 protected:
  void SetUp() override {
    ExpressionTest::SetUp();
    local_integer("x", -4);
    local_integer("y", -8);
    local_integer("i", -12);
    declared_locals = 12;
  }

  std::int32_t value_of(const std::string& text, std::int32_t x, std::int32_t y) {
    const std::optional<std::int32_t> value = run(text, {{-4, x}, {-8, y}});
    EXPECT_TRUE(value.has_value()) << text;
    return value.value_or(-99999);
  }

  // y after the statements ran with x and y given.
  std::int32_t y_after(const std::string& text, std::int32_t x, std::int32_t y) {
    begin(text);
    compiler::compile_statement_list(cx);
    codegen::resolve_block_table(omlc_test::fixups(), omlc_test::code_buffer(), omlc_test::line_table(), 0);
    omlc_test::ByteCodeRunner runner;
    runner.locals = {{-4, x}, {-8, y}, {-12, 0}};
    EXPECT_TRUE(runner.run(codegen::code_bytes(omlc_test::code_buffer())).has_value()) << text;
    return runner.locals[-8];
  }
};

}  // namespace

// -(x < y) and ~(x < y): the comparison is 0 or 1, so no BOOL before the
// operator, and the result is an ordinary number, so none after it: the
// multiplication takes it as it is.
TEST_F(PendingBooleans, EndAtNegationAndComplement) {
  EXPECT_EQ(compile("-(x < y) * 3"), (CodeBytes{op::LDLOCB, 0xFC, op::PUSH, op::LDLOCB, 0xF8, op::LT,  // x < y
                                                op::NEG,                                             // -
                                                op::PUSH, op::LDLITBYTE, 3, op::MUL}));              // * 3
  EXPECT_EQ(result.pending, 0u);
  EXPECT_EQ(compile("~(x < y) * 3"),
            (CodeBytes{op::LDLOCB, 0xFC, op::PUSH, op::LDLOCB, 0xF8, op::LT, op::BNOT, op::PUSH, op::LDLITBYTE, 3, op::MUL}));
  EXPECT_EQ(result.pending, 0u);
  // With x = 1 and y = 2: -1, and ~1 = -2.
  EXPECT_EQ(value_of("-(x < y) * 3", 1, 2), -3);
  EXPECT_EQ(value_of("~(x < y) + 2", 1, 2), 0);
  // An integer and/or chain still becomes 0 or 1 before the operator.
  EXPECT_EQ(value_of("-(x and y)", 3, 5), -1);
}

// A pending branch of iif becomes 0 or 1 before it reaches the join; the
// iif's value is never pending. Jumps keep their placeholder 2 until the
// body is resolved.
TEST_F(PendingBooleans, AreSettledInsideTheBranchesOfIif) {
  EXPECT_EQ(compile("iif(x, 5, x and y)"), (CodeBytes{op::LDLOCB, 0xFC, op::JZ, 2, 0,       // x; JZ to the second branch
                                                      op::LDLITBYTE, 5, op::JMP, 2, 0,    // 5; JMP to the end
                                                      op::LDLOCB, 0xFC, op::JZ, 2, 0,     // x and
                                                      op::LDLOCB, 0xF8, op::BOOL}));      // y, then 0 or 1
  EXPECT_EQ(result.pending, 0u);
  EXPECT_EQ(result.type, type::integer);
  EXPECT_EQ(compile("iif(x, x and y, 5)"), (CodeBytes{op::LDLOCB, 0xFC, op::JZ, 2, 0, op::LDLOCB, 0xFC, op::JZ, 2, 0,
                                                      op::LDLOCB, 0xF8, op::BOOL, op::JMP, 2, 0, op::LDLITBYTE, 5}));
  EXPECT_EQ(result.pending, 0u);
  // x <> 0 leaves x, made 0 or 1 in its branch.
  EXPECT_EQ(compile("iif(x, 7, x <> 0)"),
            (CodeBytes{op::LDLOCB, 0xFC, op::JZ, 2, 0, op::LDLITBYTE, 7, op::JMP, 2, 0, op::LDLOCB, 0xFC, op::BOOL}));

  EXPECT_EQ(value_of("iif(x, 5, x and y) * 1", 1, 2), 5);
  EXPECT_EQ(value_of("iif(x, 5, x and y) * 1", 0, 2), 0);
  EXPECT_EQ(value_of("iif(x, 7, x <> 0) + 1", 1, 0), 8);
  EXPECT_EQ(value_of("iif(x, x and y, 5) + 1", 3, 4), 2);

  // The value is boolean only when both branches are: 1 or 7 is a number.
  compile("iif(x, 1, 7)");
  EXPECT_EQ(result.type, type::integer);
  compile("iif(x, 0, 1)");
  EXPECT_EQ(result.type, type::boolean);
  EXPECT_EQ(value_of("(x < 1 and iif(y, 1, 7)) * 1", 0, 0), 1);
}

struct StatementValue {
  std::string source;
  std::int32_t x, y;
  std::int32_t y_after;
};

// x and 7 is 7 for a non-zero x unless it is settled: each statement below
// would count, compare or pass 7 where the value is 1.
TEST_F(PendingBooleans, AreSettledWhereverTheValueIsANumber) {
  const StatementValue cases[] = {
      {"y = min(x and 7, 5)", 3, 0, 1},
      {"y = max(x or 0, 0) * 1", -4, 0, 1},
      {"y = abs(x <> 0) * 1", 3, 0, 1},
      {"case x and 7 when 1 y = 10 otherwise y = 20 endcase", 3, 0, 10},
      {"case y when x and 7 y = 10 otherwise y = 20 endcase", 3, 1, 10},
      {"do x and 7 times y = y + 1 enddo", 3, 0, 1},
      {"for i = 1 to x and 7 y = y + 1 endfor", 3, 0, 1},
      {"y = (x and 7) in 1", 3, 0, 1},
      {"y = 1 in x and 7", 3, 0, 1},
      {"y = 5 in 1 .. (x and 7)", 3, 0, 0},
  };
  for (const StatementValue& c : cases) EXPECT_EQ(y_after(c.source, c.x, c.y), c.y_after) << c.source;
}

// A repeat count is a number too: BOOL before the zero test of the loop.
TEST_F(PendingBooleans, AreSettledForARepeatCount) {
  begin("Down(x and y)");
  compiler::compile_statement_list(cx);
  EXPECT_EQ(code(), (CodeBytes{op::LDLOCB, 0xFC, op::JZ, 2, 0, op::LDLOCB, 0xF8, op::BOOL,  // x and y, 0 or 1
                               op::JZS, 5,                                                 // a zero count skips the loop (to 14)
                               op::PUSH, 4, op::LOOPCMD, 0xFE}));  // Down (command 4) while the count lasts
}
