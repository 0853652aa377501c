#include "codegen/fixups.h"
#include "bound_module_records.h"
#include "compiler/code_body.h"
#include "compiler/context.h"
#include "compiler/statements.h"
#include "expression_test_support.h"
#include "compiler/debug_records.h"
#include "codegen/line_table.h"
#include "symbols/symbol_table.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

using omlc_test::CodeBytes;
using omlc_test::ExpressionTest;
namespace op = codegen::op;
namespace type = symbols::type;

namespace {

// Locals a at -4, b at -8, i at -12 and the string s of capacity 10 at -24;
// the hidden slots of loops lie below them, the first at -28, the second
// at -32.
//   load a: LDLOCB 0xFC    store b: STLOCB 0xF8    i: 0xF4
//   first hidden slot: 0xE4    second: 0xE0
class Statements : public ExpressionTest {
 protected:
  void SetUp() override {
    ExpressionTest::SetUp();
    local_integer("a", -4);
    local_integer("b", -8);
    local_integer("i", -12);
    local_string("s", 10, -24);
    declared_locals = 24;
  }

  // The code of a statement list that runs to the end of the source.
  CodeBytes statements(const std::string& text) {
    begin(text);
    compiler::compile_statement_list(cx);
    return code();
  }
  // The same after the body's jumps have been resolved and shortened.
  CodeBytes resolved(const std::string& text) {
    statements(text);
    codegen::resolve_block_table(omlc_test::fixups(), omlc_test::code_buffer(), omlc_test::line_table(), 0);
    return code();
  }

  struct Outcome {
    std::map<std::int32_t, std::int32_t> locals;
    std::size_t stack_depth = 0;
  };
  // Runs the resolved code with a and b given; the locals afterwards.
  Outcome run_with(const std::string& text, std::int32_t a, std::int32_t b = 0) {
    resolved(text);
    omlc_test::ByteCodeRunner runner;
    runner.locals = {{-4, a}, {-8, b}, {-12, 0}};
    EXPECT_TRUE(runner.run(codegen::code_bytes(omlc_test::code_buffer())).has_value()) << text;
    return {runner.locals, runner.stack_depth()};
  }
  std::int32_t a_after(const std::string& text, std::int32_t a = 0, std::int32_t b = 0) {
    return run_with(text, a, b).locals[-4];
  }
  std::int32_t b_after(const std::string& text, std::int32_t a = 0, std::int32_t b = 0) {
    return run_with(text, a, b).locals[-8];
  }

  void expect_statement_codes(std::initializer_list<omlc_test::CodeCase> cases) {
    for (const omlc_test::CodeCase& c : cases) EXPECT_EQ(statements(c.source), c.code) << c.source;
  }

  // What a fatal diagnostic printed; the run must have ended with 2.
  std::string fatal(const std::string& text) {
    EXPECT_EQ(exit_code_of([&] { statements(text); }), 2) << text;
    return output();
  }

  // A procedure with the result type is the body being compiled.
  void inside_procedure_returning(std::uint32_t result_type) {
    before_each([&, result_type] {
      symbols::Symbol* procedure =
          symbols::create_in_scope(omlc_test::symbol_table(), "P", {0, 1, 1}, true, true).symbol;
      procedure->kind = symbols::Kind::procedure;
      procedure->type = result_type;
      cx.body.procedure = procedure;
    });
  }
};

}  // namespace

// if c ... endif: the condition and a JZ over the then part; else adds a
// JMP over the else part.
TEST_F(Statements, IfPatterns) {
  expect_statement_codes({
      // load a; JZ with the placeholder 2 to the end.
      {"if a endif", {op::LDLOCB, 0xFC, op::JZ, 2, 0}},
      // The NOT before a statement-level jump is dropped and JZ becomes JNZ.
      {"if not a endif", {op::LDLOCB, 0xFC, op::JNZ, 2, 0}},
      // load a, JZ F; b = 1; JMP E; F: b = 2; E:
      {"if a b = 1 else b = 2 endif",
       {op::LDLOCB, 0xFC, op::JZ, 2, 0, op::LDONE, op::STLOCB, 0xF8, op::JMP, 2, 0, op::LDLITBYTE, 2, op::STLOCB,
        0xF8}},
  });
  // The JZ (operand at 3) leads to 5, two bytes on: short, and after the
  // operand byte it loses the target is 4, displacement 1.
  EXPECT_EQ(resolved("if a endif"), (CodeBytes{op::LDLOCB, 0xFC, op::JZS, 1}));
  // JZ at 3 to 11 and JMP at 9 to 15 are both short. Shortening the JZ moves
  // the JMP to 8 and the targets to 10 and 14; shortening the JMP moves them
  // to 9 and 13: displacements 9 - 3 = 6 and 13 - 8 = 5.
  EXPECT_EQ(resolved("if a b = 1 else b = 2 endif"),
            (CodeBytes{op::LDLOCB, 0xFC, op::JZS, 6, op::LDONE, op::STLOCB, 0xF8, op::JMPS, 5, op::LDLITBYTE, 2,
                       op::STLOCB, 0xF8}));
}

// A chain of elseif parts takes one endif and runs exactly one part.
TEST_F(Statements, ElseifChains) {
  const std::string chain = "if a == 1 b = 1 elseif a == 2 b = 2 elseif a == 3 b = 3 else b = 4 endif";
  EXPECT_EQ(b_after(chain, 1), 1);
  EXPECT_EQ(b_after(chain, 2), 2);
  EXPECT_EQ(b_after(chain, 3), 3);
  EXPECT_EQ(b_after(chain, 7), 4);
  const std::string without_else = "if a == 1 b = 1 elseif a == 2 b = 2 endif";
  EXPECT_EQ(b_after(without_else, 2), 2);
  EXPECT_EQ(b_after(without_else, 5), 0);
  EXPECT_EQ(current_code(), source::token_code::end_of_input);
  // The end of the source is where the endif is missing: line 1, column 22.
  EXPECT_EQ(fatal("if a b = 1 elseif b  "), "Error   2336  (1,22)     'endif' keyword expected\n");
}

TEST_F(Statements, WhileLoops) {
  // T: LDONE; JZ X; JMP T; X:. The condition 1 is not folded away.
  EXPECT_EQ(statements("while 1 endwhile"), (CodeBytes{op::LDONE, op::JZ, 2, 0, op::JMP, 2, 0}));
  // JZ at 2 to 7: short, then the JMP's operand is at 4 and its target 0
  // stays: displacement -4; the JZ's target moves to 5: displacement 3.
  EXPECT_EQ(resolved("while 1 endwhile"), (CodeBytes{op::LDONE, op::JZS, 3, op::JMPS, 0xFC}));
  EXPECT_EQ(a_after("while a < 3 a = a + 1 endwhile"), 3);
  EXPECT_EQ(a_after("while a < 3 a = a + 1 endwhile", 5), 5);
  EXPECT_EQ(a_after("while 1 a = a + 1 if a == 4 break endif endwhile"), 4);
}

TEST_F(Statements, RepeatLoops) {
  // T: a = a + 1 (load, INC, store); a == 3 (load, PUSH, literal, EQ);
  // JZ back to T while it is false.
  EXPECT_EQ(statements("repeat a = a + 1 until a == 3"),
            (CodeBytes{op::LDLOCB, 0xFC, op::INC, op::STLOCB, 0xFC, op::LDLOCB, 0xFC, op::PUSH, op::LDLITBYTE, 3,
                       op::EQ, op::JZ, 2, 0}));
  EXPECT_EQ(a_after("repeat a = a + 1 until a == 3"), 3);
  // The body runs once even when the condition holds from the start.
  EXPECT_EQ(a_after("repeat a = a + 1 until 1", 7), 8);
  EXPECT_EQ(a_after("repeat a = a + 1 if a == 2 break endif until 0"), 2);
}

TEST_F(Statements, ForLoopCode) {
  // i = 1 (LDONE, store i); bound 10 into the first hidden slot; load i;
  // T: PUSH, load the bound, SWAP, LT (bound < i ends the loop), JNZ X;
  // C: load i, INC, store i; JMP T.
  EXPECT_EQ(statements("for i = 1 to 10 endfor"),
            (CodeBytes{op::LDONE, op::STLOCB, 0xF4, op::LDLITBYTE, 10, op::STLOCB, 0xE4, op::LDLOCB, 0xF4, op::PUSH,
                       op::LDLOCB, 0xE4, op::SWAP, op::LT, op::JNZ, 2, 0, op::LDLOCB, 0xF4, op::INC, op::STLOCB, 0xF4,
                       op::JMP, 2, 0}));
  // downto: no SWAP (i < bound ends it); the step 2 goes into the second
  // slot after its value; C: load i, PUSH, load the step, SUB, store i.
  EXPECT_EQ(statements("for i = 10 downto 1 by 2 endfor"),
            (CodeBytes{op::LDLITBYTE, 10, op::STLOCB, 0xF4, op::LDONE, op::STLOCB, 0xE4, op::LDLITBYTE, 2, op::STLOCB,
                       0xE0, op::LDLOCB, 0xF4, op::PUSH, op::LDLOCB, 0xE4, op::LT, op::JNZ, 2, 0, op::LDLOCB, 0xF4,
                       op::PUSH, op::LDLOCB, 0xE0, op::SUB, op::STLOCB, 0xF4, op::JMP, 2, 0}));
  // A var parameter p (slot 12, 0x0C) goes through its reference: the
  // assignment pushes the slot and stores with STIND, loads add LDIND, and
  // the step pushes the slot before the value.
  declare({.name = "p", .type = type::integer_reference, .address = 12});
  EXPECT_EQ(statements("for p = 1 to 2 endfor"),
            (CodeBytes{op::LDLOCB, 0x0C, op::PUSH, op::LDONE, op::STIND, op::LDLITBYTE, 2, op::STLOCB, 0xE4,
                       op::LDLOCB, 0x0C, op::LDIND, op::PUSH, op::LDLOCB, 0xE4, op::SWAP, op::LT, op::JNZ, 2, 0,
                       op::LDLOCB, 0x0C, op::PUSH, op::LDLOCB, 0x0C, op::LDIND, op::INC, op::STIND, op::JMP, 2, 0}));
  // The hidden slots are free again after the loop.
  EXPECT_EQ(cx.temporaries.area.base, 0);
}

TEST_F(Statements, ForLoopCountsAndFinalValues) {
  struct Case {
    std::string source;
    std::int32_t runs;
    std::int32_t final_i;
  };
  for (const Case& c : {
           Case{"for i = 1 to 10 a = a + 1 endfor", 10, 11},
           Case{"for i = 10 downto 1 a = a + 1 endfor", 10, 0},
           Case{"for i = 1 to 10 by 3 a = a + 1 endfor", 4, 13},  // 1, 4, 7, 10
           Case{"for i = 5 to 1 a = a + 1 endfor", 0, 5},
           Case{"for i = 3 to 3 a = a + 1 endfor", 1, 4},
       }) {
    Outcome outcome = run_with(c.source, 0);
    EXPECT_EQ(outcome.locals[-4], c.runs) << c.source;
    EXPECT_EQ(outcome.locals[-12], c.final_i) << c.source;
  }
}

TEST_F(Statements, DoLoops) {
  expect_statement_codes({
      // N = 0; 0 < N (PUSH, LDZERO, SWAP, LT), JZ Z; T: C: load N, DEC,
      // store N, JNZ T; Z:.
      {"do 0 times enddo",
       {op::LDZERO, op::STLOCB, 0xE4, op::PUSH, op::LDZERO, op::SWAP, op::LT, op::JZ, 2, 0, op::LDLOCB, 0xE4, op::DEC,
        op::STLOCB, 0xE4, op::JNZ, 2, 0}},
      // A constant count above 0 needs no test.
      {"do 3 times enddo", {op::LDLITBYTE, 3, op::STLOCB, 0xE4, op::LDLOCB, 0xE4, op::DEC, op::STLOCB, 0xE4, op::JNZ, 2, 0}},
  });
  EXPECT_EQ(a_after("do 3 times a = a + 1 enddo"), 3);
  EXPECT_EQ(a_after("do 0 times a = a + 1 enddo"), 0);
  EXPECT_EQ(a_after("do b times a = a + 1 enddo", 0, 4), 4);
  EXPECT_EQ(a_after("do b times a = a + 1 enddo", 0, -2), 0);
  EXPECT_EQ(fatal("do 3 time enddo"), "Error   2336  (1,6)      'times' expected\n");
  EXPECT_EQ(fatal("for i = 1 too 3 endfor"), "Error   2336  (1,11)     'to' or 'downto' expected\n");
}

// continue goes to the condition of while, the step of for, the count of
// do; repeat has none of its own, so it belongs to the loop around it.
TEST_F(Statements, WhereContinueGoes) {
  // The while must not begin at position 0, which stands for no target.
  EXPECT_EQ(a_after("i = 0 while b < 5 b = b + 1 if b == 2 continue endif a = a + 1 endwhile"), 4);
  EXPECT_EQ(a_after("for i = 1 to 5 if i == 3 continue endif a = a + i endfor"), 1 + 2 + 4 + 5);
  EXPECT_EQ(a_after("do 4 times b = b + 1 if b == 2 continue endif a = a + 1 enddo"), 3);
  // b = 1: the continue goes back to the while's condition, past the rest
  // of the repeat and past a = a + 1; b = 2: a = 10, a = 11.
  EXPECT_EQ(a_after("i = 0 while b < 2 b = b + 1 repeat if b == 1 continue endif a = a + 10 until 1 a = a + 1 "
                    "endwhile"),
            11);
}

TEST_F(Statements, BreakAndContinueOutsideLoopsEmitNothing) {
  EXPECT_EQ(statements("break"), CodeBytes{});
  EXPECT_EQ(output(), "Error   2208  (1,1)      'Break' statement only allowed in loops\n");
  EXPECT_EQ(statements("continue"), CodeBytes{});
  EXPECT_EQ(output(), "Error   2208  (1,1)      'Break' statement only allowed in loops\n");
  // A repeat alone gives continue no target; until 1 is LDONE and JZ.
  EXPECT_EQ(statements("repeat continue until 1"), (CodeBytes{op::LDONE, op::JZ, 2, 0}));
  EXPECT_EQ(output(), "Error   2208  (1,8)      'Break' statement only allowed in loops\n");
  // After a loop the targets are those of outside again.
  statements("while a endwhile break");
  EXPECT_EQ(output(), "Error   2208  (1,18)     'Break' statement only allowed in loops\n");
  EXPECT_EQ(cx.compiling.block.break_label, 0);
  EXPECT_EQ(cx.compiling.block.continue_label, 0);
}

TEST_F(Statements, LoopNotesABodyWithoutExit) {
  struct Case {
    std::string source;
    std::string notes;
  };
  for (const Case& c : {
           Case{"loop a = 1 endloop", "Note    0003  (1,1)      Possibly infinite loop\n"},
           Case{"loop if a break endif endloop", ""},
           Case{"loop if a return() endif endloop", ""},
           Case{"loop halt endloop", ""},
           Case{"loop goto out endloop out:", ""},
           // A break inside a while is an exit of the loop around it too.
           Case{"loop while a break endwhile endloop", ""},
           // A nested loop's exits are its own.
           Case{" loop loop break endloop endloop", "Note    0003  (1,2)      Possibly infinite loop\n"},
       }) {
    statements(c.source);
    EXPECT_EQ(output(), c.notes) << c.source;
  }
  // T: a = 1; JMP T.
  EXPECT_EQ(statements("loop a = 1 endloop"), (CodeBytes{op::LDONE, op::STLOCB, 0xFC, op::JMP, 2, 0}));
}

TEST_F(Statements, CaseCode) {
  // load a, PUSH; when 1: DUP, LDONE, EQ, JZ N; B: DROP, b = 1, JMP END;
  // N: DROP; END:
  EXPECT_EQ(statements("case a when 1 b = 1 endcase"),
            (CodeBytes{op::LDLOCB, 0xFC, op::PUSH, op::DUP, op::LDONE, op::EQ, op::JZ, 2, 0, op::DROP, op::LDONE,
                       op::STLOCB, 0xF8, op::JMP, 2, 0, op::DROP}));
  // A string selector (global t at 300) compares strings: the one-character
  // values become string literals (LDSTR, length 1, the character). "a,"
  // is EQ folded with NOT into JNZ to the body; the range "b".."d" is SLT,
  // NOT folded into JNZ to R (below "b"), then DUP, "d", SWAP, SLT ("d" <
  // selector) and, being the last value, NOT folded into JNZ to R.
  declare({.name = "t", .type = type::string, .address = 300, .global = true, .size = 10});
  EXPECT_EQ(statements("case t when \"a\", \"b\"..\"d\" a = 1 endcase"),
            (CodeBytes{op::LDGLBADDR, 0x2C, 0x01, op::PUSH, op::DUP, op::LDSTR, 1, 0, 'a', op::SEQ, op::JNZ, 2, 0,
                       op::DUP, op::LDSTR, 1, 0, 'b', op::SLT, op::JNZ, 2, 0, op::DUP, op::LDSTR, 1, 0, 'd', op::SWAP,
                       op::SLT, op::JNZ, 2, 0, op::DROP, op::LDONE, op::STLOCB, 0xFC, op::JMP, 2, 0, op::DROP}));
  // The jumps: to the body B at 32, to R at 39 (the next when), and END at
  // 40.
  ASSERT_EQ(jumps().size(), 4u);
  EXPECT_EQ(jumps()[0].destination, 32);
  EXPECT_EQ(jumps()[1].destination, 39);
  EXPECT_EQ(jumps()[2].destination, 39);
  EXPECT_EQ(jumps()[3].destination, 40);
  // A character selector against one-character values compares integers.
  EXPECT_EQ(statements("case chr(a) when \"x\" endcase"),
            (CodeBytes{op::LDLOCB, 0xFC, op::PUSH, op::DUP, op::LDLITBYTE, 'x', op::EQ, op::JZ, 2, 0, op::DROP,
                       op::JMP, 2, 0, op::DROP}));
}

TEST_F(Statements, CaseChoosesOneAlternative) {
  const std::string statement =
      "case a when 1 b = 10 when 2, 4 b = 20 when 5..7, 9 b = 30 otherwise b = 40 endcase";
  const std::map<std::int32_t, std::int32_t> chosen = {{0, 40}, {1, 10}, {2, 20}, {3, 40}, {4, 20},  {5, 30},
                                                       {6, 30}, {7, 30}, {8, 40}, {9, 30}, {10, 40}};
  for (const auto& [a, b] : chosen) {
    Outcome outcome = run_with(statement, a);
    EXPECT_EQ(outcome.locals[-8], b) << "a = " << a;
    // Every path removes the selector again.
    EXPECT_EQ(outcome.stack_depth, 0u) << "a = " << a;
  }
  EXPECT_EQ(b_after("case a when 3..1 b = 1 endcase", 2), 0);
  EXPECT_EQ(fatal("case a when \"x\" endcase"), "Error   2302  (1,13)     type mismatch error\n");
  EXPECT_EQ(fatal("case a when 1 b = 1"), "Error   2336  (1,20)     'endcase' keyword expected\n");
}

TEST_F(Statements, GotoAndLabels) {
  // Forward: JMP at 0 (operand 1) to 6; short: 5 - 1 = 4 once the operand
  // byte is gone.
  EXPECT_EQ(resolved("goto L a = 1 L:"), (CodeBytes{op::JMPS, 4, op::LDONE, op::STLOCB, 0xFC}));
  // Backward: the label at 0, the JMP's operand at 4: -4.
  EXPECT_EQ(resolved("L: a = 1 goto L"), (CodeBytes{op::LDONE, op::STLOCB, 0xFC, op::JMPS, 0xFC}));
  EXPECT_EQ(output(), "");
  statements("L: a = 1 L:");
  EXPECT_EQ(output(), "Error   2214  (1,10)     duplicate label 'L'\n");
  // A label never placed leaves its pending label in the jump.
  resolved("goto nowhere");
  EXPECT_EQ(output(), "Error   2225  (0,0)      Undefined Fixup  Origin: 1   Destination: -4\n");
  EXPECT_EQ(fatal("goto a"), "Error   2302  (1,6)      type mismatch error\n");
  EXPECT_EQ(fatal("goto 5"), "Error   2336  (1,6)      label identifier expected\n");
  EXPECT_EQ(fatal("zz = 1"), "Error   2335  (1,1)      Undefined symbol 'zz' encountered\n");
  EXPECT_EQ(fatal("L a = 1"), "Error   2335  (1,1)      Undefined symbol 'L' encountered\n");
}

TEST_F(Statements, ReturnHaltAndIif) {
  EXPECT_EQ(statements("return()"), CodeBytes{op::RET});
  EXPECT_EQ(statements("halt"), CodeBytes{op::HALT});
  // iif(a, 1, 2) as a statement: load a, JZ E; LDONE, JMP J; E: LDLITBYTE 2;
  // J:. The value is left unused.
  EXPECT_EQ(statements("iif(a, 1, 2)"),
            (CodeBytes{op::LDLOCB, 0xFC, op::JZ, 2, 0, op::LDONE, op::JMP, 2, 0, op::LDLITBYTE, 2}));
  EXPECT_EQ(fatal("return"), "Error   2336  (1,7)      '(' expected\n");
  inside_procedure_returning(type::integer);
  // a + 1: load a, INC.
  EXPECT_EQ(statements("return(a + 1)"), (CodeBytes{op::LDLOCB, 0xFC, op::INC, op::RET}));
  inside_procedure_returning(type::string);
  // A character becomes a string of one character.
  EXPECT_EQ(statements("return(\"a\")"), (CodeBytes{op::LDSTR, 1, 0, 'a', op::RET}));
}

TEST_F(Statements, ReturnRunsStatementsAfterItsValueInInternalMode) {
  internal_mode = true;
  inside_procedure_returning(type::integer);
  // The value is pushed while b = 1 runs and is taken back by DROP.
  EXPECT_EQ(statements("return(a, b = 1)"),
            (CodeBytes{op::LDLOCB, 0xFC, op::PUSH, op::LDONE, op::STLOCB, 0xF8, op::DROP, op::RET}));
}

TEST_F(Statements, ConditionsMustCompare) {
  internal_mode = true;
  // The embedded assignment b = ... : load b, store a, then JZ.
  EXPECT_EQ(statements("if a = b endif"), (CodeBytes{op::LDLOCB, 0xF8, op::STLOCB, 0xFC, op::JZ, 2, 0}));
  EXPECT_EQ(output(), "Error   2226  (1,4)      Comparison required in expression\n");
  statements("while (a = b) <> 0 endwhile");
  EXPECT_EQ(output(), "");
}

TEST_F(Statements, DirectivesAmongStatements) {
  // X is 3: LDLITBYTE 3 into a.
  EXPECT_EQ(statements("#define X 3\na = X"), (CodeBytes{op::LDLITBYTE, 3, op::STLOCB, 0xFC}));
}

TEST_F(Statements, UnexpectedTokensAndDeepNesting) {
  EXPECT_EQ(fatal("5"), "Error   2333  (1,1)      syntax error\n");
  EXPECT_EQ(fatal("a = 1 5"), "Error   2333  (1,7)      syntax error\n");
  std::string nested;
  for (int k = 0; k < 200; ++k) nested += "if a ";
  for (int k = 0; k < 200; ++k) nested += "endif ";
  statements(nested);
  EXPECT_EQ(output(), "");
  std::string too_deep;
  for (int k = 0; k < 300; ++k) too_deep += "while a ";
  const std::string printed = fatal(too_deep);
  EXPECT_NE(printed.find("Statements nested too deeply"), std::string::npos) << printed;
}

// Assignment statements by target: integers store directly, strings copy
// into their address with the capacity, var parameters go through the
// caller's address. The string s is at -24: LDLOCADDR 0xE8 0xFF.
TEST_F(Statements, AssignmentCode) {
  declare({.name = "p", .type = type::integer_reference, .address = 12});
  // A var string: the address slot at 20 (0x14), its capacity at 16 (0x10).
  declare({.name = "q", .type = type::string_reference, .address = 20});
  expect_statement_codes({
      {"a = 5", {op::LDLITBYTE, 5, op::STLOCB, 0xFC}},
      // In the value of an assignment the and-jump is plain; the integer
      // result becomes 0 or 1 with BOOL before the store.
      {"a = b and i", {op::LDLOCB, 0xF8, op::JZ, 2, 0, op::LDLOCB, 0xF4, op::BOOL, op::STLOCB, 0xFC}},
      {"s = \"abc\"", {op::LDLOCADDR, 0xE8, 0xFF, op::PUSH, op::LDSTR, 3, 0, 'a', 'b', 'c', op::STSTR, 10}},
      {"s = \"a\"", {op::LDLOCADDR, 0xE8, 0xFF, op::PUSH, op::LDLITBYTE, 'a', op::STCHR, 10}},
      // Start 3 and length 1 (LDONE pushed: PUSHONE), then the destination;
      // the character becomes a string for REPSTR.
      {"s[3] = \"x\"",
       {op::LDLITBYTE, 3, op::PUSH, op::PUSHONE, op::LDLOCADDR, 0xE8, 0xFF, op::PUSH, op::LDSTR, 1, 0, 'x', op::REPSTR,
        10}},
      {"s[3:2] = \"ab\"",
       {op::LDLITBYTE, 3, op::PUSH, op::LDLITBYTE, 2, op::PUSH, op::LDLOCADDR, 0xE8, 0xFF, op::PUSH, op::LDSTR, 2, 0,
        'a', 'b', op::REPSTR, 10}},
      // The range form pushes start - end - 1 from a second copy of the
      // start.
      {"s[a..b] = \"ab\"",
       {op::LDLOCB, 0xFC, op::PUSH, op::PUSH, op::LDLOCB, 0xF8, op::SUB, op::DEC, op::PUSH, op::LDLOCADDR, 0xE8, 0xFF,
        op::PUSH, op::LDSTR, 2, 0, 'a', 'b', op::REPSTR, 10}},
      // A start of 1 was pushed as PUSHONE without loading it, so its second
      // copy is PUSHONE again.
      {"s[1..b] = \"ab\"",
       {op::PUSHONE, op::PUSHONE, op::LDLOCB, 0xF8, op::SUB, op::DEC, op::PUSH, op::LDLOCADDR, 0xE8, 0xFF, op::PUSH,
        op::LDSTR, 2, 0, 'a', 'b', op::REPSTR, 10}},
      {"p = 1", {op::LDLOCB, 0x0C, op::PUSH, op::LDONE, op::STIND}},
      {"q = \"ab\"", {op::LDLOCB, 0x14, op::PUSH, op::LDSTR, 2, 0, 'a', 'b', op::PUSH, op::LDLOCB, 0x10, op::STSTRV}},
      {"q = \"z\"", {op::LDLOCB, 0x14, op::PUSH, op::LDLITBYTE, 'z', op::PUSH, op::LDLOCB, 0x10, op::STCHRV}},
      {"q[2] = \"z\"",
       {op::LDLITBYTE, 2, op::PUSH, op::PUSHONE, op::LDLOCB, 0x14, op::PUSH, op::LDSTR, 1, 0, 'z', op::PUSH,
        op::LDLOCB, 0x10, op::REPSTRV}},
  });
}

TEST_F(Statements, ArrayElementsAreAssignedThroughTheirAddress) {
  internal_mode = true;
  declare({.name = "arr", .type = type::integer_array, .address = 400, .global = true, .size = 4, .element_count = 3});
  // The array's address (LDGLBADDR 400), PUSH, the index, INDEX with 4 * 3
  // bytes, PUSH; the value; STIND.
  EXPECT_EQ(statements("arr[2] = 7"), (CodeBytes{op::LDGLBADDR, 0x90, 0x01, op::PUSH, op::LDLITBYTE, 2, op::INDEX, 12,
                                                 0, op::PUSH, op::LDLITBYTE, 7, op::STIND}));
  EXPECT_EQ(fatal("arr = 7"), "Error   2347  (1,5)      Invalid assignment\n");
}

TEST_F(Statements, AssignmentDiagnostics) {
  integer_constant("Ten", 10);
  declare({.name = "v", .type = type::string_by_value, .address = 12});
  statements("Ten = 1");
  EXPECT_EQ(output(), "Error   2210  (1,1)      Constant identifier not allowed\n");
  EXPECT_EQ(fatal("v = \"x\""), "Error   2338  (1,5)      cannot reassign constant string parameter\n");
  EXPECT_EQ(fatal("s = 5"), "Error   2302  (1,3)      type mismatch error\n");
  EXPECT_EQ(fatal("a = \"ab\""), "Error   2302  (1,3)      type mismatch error\n");
  EXPECT_EQ(fatal("a 5"), "Error   2336  (1,3)      '=' expected\n");
  EXPECT_EQ(fatal("s[1 x] = \"y\""), "Error   2333  (1,5)      syntax error\n");
}

// An assignment gives the variable a value without counting as a use.
TEST_F(Statements, AssignmentDefinesWithoutUsing) {
  undefined_local_integer("u", -16);
  statements("u = 1");
  const symbols::Symbol& u = *omlc_test::symbol_table().local.find("u");
  EXPECT_EQ(u.flags, symbols::flag::definition);
  statements("u = 1 a = u");
  EXPECT_EQ(output(), "");
  statements("a = u");
  EXPECT_EQ(output(), "Warning 1101  (1,5)      Variable 'u' possibly used before initialization\n");
}

// With debugger information every statement but loop and repeat records
// its line where its code begins; until, when and otherwise add their own.
TEST_F(Statements, LineRecordsForTheDebugger) {
  before_each([&] { compiler::start_debug_records(cx, true); });
  // repeat: a = 1 (LDONE, STLOCB: 3 bytes); until a (load, JZ: 5 bytes);
  // case a: load, PUSH; when 1: DUP, LDONE, EQ, JZ, DROP; b = 1 and JMP END
  // (6 bytes); DROP; otherwise b = 2.
  statements("repeat\na = 1\nuntil a\ncase a\nwhen 1\nb = 1\notherwise\nb = 2\nendcase");
  std::vector<std::pair<std::int32_t, std::int32_t>> lines;
  for (const codegen::LineItem& item : codegen::line_items(omlc_test::line_table()))
    lines.emplace_back(item.line, item.offset);
  EXPECT_EQ(lines, (std::vector<std::pair<std::int32_t, std::int32_t>>{
                       {2, 0}, {3, 3}, {4, 8}, {5, 11}, {6, 18}, {7, 25}, {8, 25}}));
}
