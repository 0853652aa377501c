/*
 * Checks the operator table and constant folding. The table is read through find_operator and
 * binary_operator: its rows are ordered by precedence, some tokens have no row, and unary-only
 * rows are kept out of binary use. Sample rows pin each row's flags and instruction codes.
 * fold_constants is then checked on 32-bit edge cases, on division by zero (a warning and a 0
 * result) and on assignment (a fatal error with exit code 2). Each test uses the OperatorTable
 * fixture, which sets the console's quiet flag after the base setup.
 */
#include "codegen/instructions.h"
#include "compiler/constant_folding.h"
#include "compiler/operators.h"
#include "diagnostics/console.h"
#include "source/token.h"
#include "compiler_records.h"

#include <climits>

using namespace compiler;
using omlc_test::CompilerTest;
namespace code = source::token_code;
namespace op = codegen::op;

namespace {

class OperatorTable : public CompilerTest {
 protected:
  void SetUp() override {
    CompilerTest::SetUp();
    diagnostics::console_state().quiet = true;
  }
};

}  // namespace

// 22 rows, tightest first; every token below 27 that is not an operator
// ("(", "[", identifiers, invalid characters, ",") ends an expression, and
// so does everything from 27 on.
TEST_F(OperatorTable, RowsAndLookup) {
  // The row count is fixed, and the loop below relies on every row being found by its own token.
  ASSERT_EQ(operator_rows().size(), 22u);
  int previous = 0;
  for (const OperatorRow& row : operator_rows()) {
    // Precedence must never fall from one row to the next, so a lower number binds at least as
    // tightly.
    EXPECT_GE(row.precedence, previous) << row.token;
    previous = row.precedence;
    // find_operator must return the address of the table's own row, not an equal copy.
    EXPECT_EQ(find_operator(row.token), &row);
  }
  // -1 and 1000 show that tokens out of range also give no row.
  for (int token : {code::invalid_character, code::identifier, code::left_bracket, code::left_parenthesis, code::comma,
                    code::keyword_by, code::colon, code::range, code::right_parenthesis, -1, 1000})
    EXPECT_EQ(find_operator(token), nullptr) << token;
  // "~" and not only stand before an operand.
  EXPECT_EQ(binary_operator(code::tilde), nullptr);
  // Minus has both a unary and a binary form, so binary_operator finds it, while the unary-only
  // rows give null.
  EXPECT_EQ(binary_operator(code::keyword_not), nullptr);
  EXPECT_NE(binary_operator(code::minus), nullptr);
}

TEST_F(OperatorTable, SampleRows) {
  struct Expected {
    int token, precedence;
    bool binary, unary, boolean;
    int integer_code, string_code;
  };
  for (const Expected& e : {
           // Only the comparisons here carry a string code; the other rows expect -1 there. The
           // rows for in, or and = expect -1 in both code columns.
           Expected{code::tilde, 2, false, true, false, op::BNOT, -1},
           Expected{code::keyword_not, 2, false, true, true, op::NOT, -1},
           Expected{code::keyword_mod, 3, true, false, false, op::MOD, -1},
           Expected{code::minus, 5, true, true, false, op::SUB, -1},
           Expected{code::keyword_shl, 6, true, false, false, op::SHL, -1},
           Expected{code::greater_equal, 7, true, false, true, op::GE, op::SGE},
           Expected{code::less, 7, true, false, true, op::LT, op::SLT},
           Expected{code::not_equal, 8, true, false, true, op::NE, op::SNE},
           Expected{code::caret, 10, true, false, false, op::BXOR, -1},
           Expected{code::keyword_in, 12, true, false, true, -1, -1},
           Expected{code::keyword_or, 14, true, false, true, -1, -1},
           Expected{code::equal, 15, true, false, false, -1, -1},
       }) {
    const OperatorRow* row = find_operator(e.token);
    ASSERT_NE(row, nullptr) << e.token;
    EXPECT_EQ(row->precedence, e.precedence) << e.token;
    EXPECT_EQ(row->binary, e.binary) << e.token;
    EXPECT_EQ(row->unary, e.unary) << e.token;
    EXPECT_EQ(row->boolean_result, e.boolean) << e.token;
    EXPECT_EQ(row->integer_code, e.integer_code) << e.token;
    EXPECT_EQ(row->string_code, e.string_code) << e.token;
  }
}

// 32-bit two's complement throughout.
TEST_F(OperatorTable, Folding) {
  struct Case {
    int token;
    std::int32_t left, right, value;
  };
  for (const Case& c : {
           // Traces: INT_MAX + 1 wraps to INT_MIN; 65536 * 65536 is 2^32, whose low 32 bits are 0;
           // 1 shl 31 sets only the sign bit. A shift of 32 or more leaves 1 unchanged, while -1
           // masks to 31 and gives INT_MIN. INT_MIN / -1 folds to INT_MIN without trapping. The
           // and and or rows give only 0 or 1.
           Case{code::plus, INT_MAX, 1, INT_MIN},
           Case{code::minus, INT_MIN, 1, INT_MAX},
           Case{code::star, 65536, 65536, 0},
           Case{code::star, -3, 7, -21},
           Case{code::slash, -7, 2, -3},  // toward zero
           Case{code::keyword_mod, -7, 2, -1},  // the sign of the left side
           Case{code::keyword_mod, 7, -2, 1},
           Case{code::slash, INT_MIN, -1, INT_MIN},
           Case{code::keyword_mod, INT_MIN, -1, 0},
           Case{code::keyword_shl, 1, 31, INT_MIN},
           Case{code::keyword_shl, 1, 32, 1},   // 32 & 31 is 0
           Case{code::keyword_shl, 1, 33, 1},   // above 32 counts as 0
           Case{code::keyword_shl, 1, 64, 1},
           Case{code::keyword_shl, 1, -1, INT_MIN},  // low five bits of -1
           Case{code::keyword_shr, -8, 1, -4},  // the sign is copied
           Case{code::keyword_shr, INT_MIN, 31, -1},
           Case{code::ampersand, 12, 10, 8},
           Case{code::caret, 12, 10, 6},
           Case{code::bar, 12, 10, 14},
           Case{code::less, -1, 0, 1},  // signed
           Case{code::greater, -1, 0, 0},
           Case{code::less_equal, 3, 3, 1},
           Case{code::greater_equal, 2, 3, 0},
           Case{code::equal_equal, 3, 3, 1},
           Case{code::not_equal, 3, 3, 0},
           Case{code::keyword_and, 5, -2, 1},
           Case{code::keyword_and, 5, 0, 0},
           Case{code::keyword_or, 0, 0, 0},
           Case{code::keyword_or, 0, 9, 1},
       })
    EXPECT_EQ(fold_constants(c.token, c.left, c.right), c.value) << c.token << " " << c.left << " " << c.right;
  // None of these cases may warn, including the wrapping ones.
  EXPECT_EQ(output(), "");
}

TEST_F(OperatorTable, DivisionByZeroWarnsAndGivesZero) {
  // Both / and mod by zero fold to 0 and each prints its own warning, positioned at (0,0).
  EXPECT_EQ(fold_constants(code::slash, 7, 0), 0);
  EXPECT_EQ(fold_constants(code::keyword_mod, 7, 0), 0);
  EXPECT_EQ(output(), "Warning 1103  (0,0)      Division by zero\n"
                      "Warning 1103  (0,0)      Division by zero\n");
}

TEST_F(OperatorTable, AssignmentCannotBeFolded) {
  // "=" has a table row, yet folding it is a fatal error that exits with code 2.
  EXPECT_EQ(exit_code_of([] { fold_constants(code::equal, 1, 2); }), 2);
  EXPECT_EQ(output(), "Error   2347  (0,0)      Invalid constant operator\n");
}
