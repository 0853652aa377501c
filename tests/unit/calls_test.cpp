// Calls of procedures, menus, external procedures and built-in commands,
// compiled inside a procedure body. Byte values used below:
//   0x90 PUSHZERO  0x91 PUSHONE   0x93 CALLEXT   0x99 CALL      0x9B EXTARGS
//   0x9C DROP      0x9D PUSH      0x9E PUSHCHAR  0x9F PUSHINT   0xA0 PUSHLONG
//   0xA1 PUSHSTR   0xA2 PUSHTEMP  0xA3 PUSHTEMPMAX 0xA4 LDZERO   0xA5 LDONE
//   0xA6 LDLITBYTE 0xA7 LDLITINT  0xAA LDLOCADDR 0xAB LDLOCB    0xAF LDCHR
//   0xBA LDSTR     0xBC STSTR     0xBE CATSTR    0xCC LOOPCMD   0xCD SWAP
//   0xD3 JZS       0xD6 INC       0xF6 MENU      0xF7 MENUT
// A command code c below 256 is the byte c; from 256 up it is the prefix
// 247 + (c >> 8) and the low byte (0x14C: 0xF8 0x4C; 0x306: 0xFA 0x06).
#include "codegen/code_buffer.h"
#include "bound_module_records.h"
#include "codegen/fixups.h"
#include "compiler/argument_list.h"
#include "compiler/calls.h"
#include "compiler/context.h"
#include "diagnostics/diagnostics.h"
#include "expression_test_support.h"
#include "source/source_reader.h"
#include "source/token.h"
#include "symbols/symbol_table.h"
#include "vocabulary/command_table.h"

#include <string>
#include <vector>

namespace {

using Bytes = omlc_test::CodeBytes;
using symbols::Parameter;
namespace type = symbols::type;
namespace flag = symbols::flag;

// A procedure or menu of the program, as the declarations would leave it.
struct Block {
  std::string name;
  symbols::Kind kind = symbols::Kind::procedure;
  std::uint32_t type = type::none;
  std::int32_t address = -1;
  std::uint32_t flags = flag::defined | flag::assigned;
  std::vector<Parameter> parameters = {};
};

// Frame of every case: n, an integer at -4; s, a string of capacity 80 at
// -86 (80 + 2 bytes below n); v, a string parameter passed by reference
// whose address slot is at 16 and whose capacity slot is at 12. The
// declared locals take 86 bytes, so the first temporary of capacity c lies
// at -(86 + c + 2): capacity 255 at -343 (0xFEA9), 32 at -120 (0xFF88).
class Calls : public omlc_test::ExpressionTest {
 protected:
  void SetUp() override {
    ExpressionTest::SetUp();
    declared_locals = 86;
    declare({.name = "n", .address = -4});
    local_string("s", 80, -86);
    var_string_parameter("v", 16);
    before_each([this] {
      for (const Block& block : blocks_) enter(block);
      diagnostics::diagnostics_state().error_downgrade = downgrade_errors;
    });
  }

  void block(const Block& wanted) { blocks_.push_back(wanted); }
  // As while an interface is installed: errors do not end the run.
  bool downgrade_errors = false;

  // Every call of the source as a statement, up to its end.
  Bytes statements(const std::string& source_text) {
    begin(source_text);
    while (current_code() != source::token_code::end_of_input) compiler::compile_call_statement(cx, callee());
    return code();
  }

  // The arguments for a list of one parameter, up to the end of the source.
  Bytes arguments(Parameter parameter, const std::string& source_text) {
    begin(source_text);
    const Parameter list[] = {parameter};
    compiler::compile_argument_list(cx, {"Test", 0, list});
    EXPECT_EQ(current_code(), source::token_code::end_of_input) << source_text;
    return code();
  }

  static symbols::Symbol* symbol(const std::string& name) { return symbols::find(omlc_test::symbol_table(), name); }

 private:
  static compiler::Callee callee() {
    const std::string& name = source::current_token(omlc_test::tokens()).text;
    if (symbols::Symbol* found = symbols::find(omlc_test::symbol_table(), name)) return {found, nullptr};
    return {nullptr, vocabulary::find_command(name, source::internal_mode(omlc_test::sources()))};
  }

  void enter(const Block& wanted) {
    symbols::Symbol& symbol =
        *symbols::create_in_scope(omlc_test::symbol_table(), wanted.name, {0, 1, 1}, true, true).symbol;
    symbol.kind = wanted.kind;
    symbol.type = wanted.type;
    symbol.address = wanted.address;
    symbol.flags = wanted.flags;
    if (!wanted.parameters.empty())
      symbol.parameters = std::make_shared<const symbols::ParameterList>(wanted.parameters);
  }

  std::vector<Block> blocks_;
};

struct PassingCase {
  Parameter parameter;
  std::string argument;
  Bytes expected;
};

// Each passing code's instructions after the argument's own code: n loads
// as LDLOCB 0xFC, s's address as LDLOCADDR 0xFFAA, v's address from its
// slot as LDLOCB 0x10 and v's capacity from its slot as LDLOCB 0x0C.
TEST_F(Calls, EveryPassingCodeHandsTheArgumentOverInItsOwnWay) {
  const PassingCase cases[] = {
      {{0x12, 1}, "n", {0xAB, 0xFC}},                          // as evaluated
      {{0x12, 2}, "n", {0xAB, 0xFC, 0x9E}},                    // PUSHCHAR
      {{0x12, 3}, "n", {0xAB, 0xFC, 0x9F}},                    // PUSHINT
      {{0x12, 4}, "n", {0xAB, 0xFC, 0xA0}},                    // PUSHLONG
      {{0x28, 5}, "s", {0xAA, 0xAA, 0xFF, 0xA1}},              // PUSHSTR
      {{0x28, 6}, "s", {0xAA, 0xAA, 0xFF, 0xA3, 0xA9, 0xFE, 0xFF}},  // PUSHTEMPMAX at -343, 255
      {{0x12, 7}, "n", {0xAB, 0xFC, 0x9D}},                    // PUSH
      {{0x28, 8}, "s", {0xAA, 0xAA, 0xFF, 0x9D}},              // PUSH
      {{0xC12, 14}, "n", {0xAA, 0xFC, 0xFF, 0x9D}},            // n's address (LDLOCADDR -4), PUSH
      {{0x428, 15}, "s", {0xAA, 0xAA, 0xFF, 0x9D}},            // PUSH
      // 16: the address, PUSH, the capacity, PUSH: declared 80 (LDLITBYTE
      // 0x50), or from v's capacity slot.
      {{0xC28, 16}, "s", {0xAA, 0xAA, 0xFF, 0x9D, 0xA6, 0x50, 0x9D}},
      {{0xC28, 16}, "v", {0xAB, 0x10, 0x9D, 0xAB, 0x0C, 0x9D}},
      {{0x28, 11}, "s", {0xAA, 0xAA, 0xFF, 0xD6, 0xD6, 0xA0}},  // INC INC past the length word, PUSHLONG
      // 12: PUSHLONG, the capacity, PUSHINT; 13: INC INC first.
      {{0xC28, 12}, "s", {0xAA, 0xAA, 0xFF, 0xA0, 0xA6, 0x50, 0x9F}},
      {{0xC28, 13}, "v", {0xAB, 0x10, 0xD6, 0xD6, 0xA0, 0xAB, 0x0C, 0x9F}},
      // 10, an integer: PUSHLONG, LDZERO, PUSHINT, LDLITBYTE 0x12, PUSHLONG.
      {{0xC12, 10}, "n", {0xAA, 0xFC, 0xFF, 0xA0, 0xA4, 0x9F, 0xA6, 0x12, 0xA0}},
      // 10, a string: PUSHLONG, capacity 80, PUSHINT, LDLITBYTE 0x28, PUSHLONG.
      {{0xC28, 10}, "s", {0xAA, 0xAA, 0xFF, 0xA0, 0xA6, 0x50, 0x9F, 0xA6, 0x28, 0xA0}},
      // Through a temporary of the low byte's capacity: PUSHTEMP, offset, capacity.
      {{0x28, 0x40FF}, "s", {0xAA, 0xAA, 0xFF, 0xA2, 0xA9, 0xFE, 0xFF}},
      {{0x28, 0x4020}, "s", {0xAA, 0xAA, 0xFF, 0xA2, 0x88, 0xFF, 0x20}},
      // A character parameter takes the string's first character.
      {{0x24, 2}, "s", {0xAA, 0xAA, 0xFF, 0xD6, 0xD6, 0xAF, 0x9E}},
      {{0x800, 1}, "n", {0xAA, 0xFC, 0xFF}},  // any variable: its address
  };
  for (const PassingCase& c : cases) {
    EXPECT_EQ(arguments(c.parameter, c.argument), c.expected)
        << std::hex << c.parameter.type << "/" << c.parameter.passing;
  }
}

// Named blocks are loaded as LDLITINT of their address, always through a
// reference; a block not yet placed carries the reference table's first
// pending label, -4 (0xFFFC). A key definition parameter (slot at 12)
// holds the address already. A register set is passed by its address.
TEST_F(Calls, BlockAndRegisterArguments) {
  declare({.name = "K", .type = type::key_definition_parameter, .address = 12, .kind = symbols::Kind::key_definition});
  declare({.name = "r", .type = type::register_set, .address = -126, .size = 40});
  block({.name = "M", .kind = symbols::Kind::menu, .type = type::integer, .address = 0x50});
  block({.name = "Keys", .kind = symbols::Kind::key_definition, .flags = 0});
  const PassingCase cases[] = {
      {{0x5000, 3}, "M", {0xA7, 0x50, 0x00, 0x9F}},
      {{0x3000, 3}, "Keys", {0xA7, 0xFC, 0xFF, 0x9F}},
      {{0x3000, 3}, "K", {0xAB, 0x0C, 0x9F}},
      {{0x100, 4}, "r", {0xAA, 0x82, 0xFF, 0xA0}},  // LDLOCADDR -126, PUSHLONG
  };
  for (const PassingCase& c : cases) {
    EXPECT_EQ(arguments(c.parameter, c.argument), c.expected) << c.argument;
    const bool block_address = c.expected[0] == 0xA7;
    const auto& references = omlc_test::fixups().reference.entries;
    ASSERT_EQ(references.size(), block_address ? 1u : 0u) << c.argument;
    if (block_address) {
      EXPECT_EQ(references[0].origin, 1) << c.argument;
      EXPECT_EQ(symbol(c.argument)->address, references[0].destination) << c.argument;
    }
  }
}

TEST_F(Calls, ArgumentsOfTheWrongKind) {
  const struct {
    Parameter parameter;
    std::string argument;
    std::string diagnostic;
  } cases[] = {
      {{0x3000, 3}, "n", "'KeyDef' type expected"},
      {{0x42, 3}, "n", "'Proc' type expected"},
      {{0x100, 4}, "n", "'Register' type expected"},
      {{0x800, 1}, "MaxInt", "variable expected"},
      {{0xC12, 14}, "s", "Integer variable expected"},
      {{0xC28, 16}, "n", "String variable expected"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(exit_code_of([&] { arguments(c.parameter, c.argument); }), 2) << c.argument;
    EXPECT_EQ(output(), "Error   2336  (1,1)      " + c.diagnostic + "\n") << c.argument;
  }
}

TEST_F(Calls, PassingCodesWithoutAMeaningAreRefused) {
  for (std::uint32_t passing : {0u, 9u, 17u}) {
    begin("n)");
    const Parameter list[] = {{0x12, passing}};
    EXPECT_EQ(exit_code_of([&] { compiler::compile_argument_list(cx, {"Test", 0, list}); }), 2) << passing;
    EXPECT_EQ(output(), "Error   2333  (1,2)      syntax error\n") << passing;
  }
}

TEST_F(Calls, VariablesPassedByReferenceCountAsGivenAValue) {
  undefined_local_integer("u", -90);
  arguments({0xC12, 14}, "u");
  EXPECT_EQ(symbol("u")->flags & flag::definition, flag::definition);
}

// Omitted trailing arguments get defaults: 255 for SubStr's length, 0 for
// other integers, an empty string for strings.
TEST_F(Calls, OmittedArgumentsTakeTheirDefaults) {
  // SubStr(s, 2), a string result: its temporary (LDLOCADDR -343) is
  // pushed first; s PUSHSTR; 2 PUSHINT; LDLITINT 255, PUSHINT; 0x306.
  EXPECT_EQ(statements("SubStr(s, 2)"),
            Bytes({0xAA, 0xA9, 0xFE, 0x9D, 0xAA, 0xAA, 0xFF, 0xA1, 0xA6, 0x02, 0x9F, 0xA7, 0xFF, 0x00, 0x9F, 0xFA,
                   0x06}));
  // AddFileToRing("a"): the one-character text as a string (LDSTR), passed
  // through a temporary of 255; three omitted integers LDZERO PUSHINT;
  // 0x39D.
  EXPECT_EQ(statements("AddFileToRing(\"a\")"),
            Bytes({0xBA, 0x01, 0x00, 0x61, 0xA2, 0xA9, 0xFE, 0xFF, 0xA4, 0x9F, 0xA4, 0x9F, 0xA4, 0x9F, 0xFA, 0x9D}));
  // GetDir(): the result's temporary of 255 at -343, pushed; the omitted
  // name is the empty string passed through a temporary of 32 below it,
  // at -(86 + 257 + 34) = -377 (0xFE87); 0x33C.
  EXPECT_EQ(statements("GetDir()"),
            Bytes({0xAA, 0xA9, 0xFE, 0x9D, 0xBA, 0x00, 0x00, 0xA2, 0x87, 0xFE, 0x20, 0xFA, 0x3C}));
}

// HookDisplay takes four procedures, each of which may be left empty
// (-1, LDLITBYTE 0xFF); each is passed with PUSHINT. The procedure P at
// 0x20 is loaded as LDLITINT 0x0020.
TEST_F(Calls, EmptyArgumentsAreMinusOne) {
  block({.name = "P", .address = 0x20});
  const Bytes empty = {0xA6, 0xFF, 0x9F};
  const Bytes p = {0xA7, 0x20, 0x00, 0x9F};
  const Bytes command = {0xFA, 0x35};  // 0x335
  Bytes last_given = empty;
  for (int i = 0; i < 2; ++i) last_given.insert(last_given.end(), empty.begin(), empty.end());
  last_given.insert(last_given.end(), p.begin(), p.end());
  last_given.insert(last_given.end(), command.begin(), command.end());
  EXPECT_EQ(statements("HookDisplay(,,,P)"), last_given);

  Bytes first_given = p;
  for (int i = 0; i < 3; ++i) first_given.insert(first_given.end(), empty.begin(), empty.end());
  first_given.insert(first_given.end(), command.begin(), command.end());
  EXPECT_EQ(statements("HookDisplay(P,,,)"), first_given);
}

// Without arguments AddLine is command 0x28; with them the row AddLine+
// (0x14C) and its list: the string PUSHSTR, the omitted integer LDZERO
// PUSHLONG.
TEST_F(Calls, ArgumentsChooseTheFollowingRow) {
  EXPECT_EQ(compile("AddLine()"), Bytes({0x28}));
  EXPECT_EQ(result.type, type::boolean);
  EXPECT_EQ(compile("AddLine(\"x\")"), Bytes({0xBA, 0x01, 0x00, 0x78, 0xA1, 0xA4, 0xA0, 0xF8, 0x4C}));
  EXPECT_EQ(result.type, type::boolean);
  // Lower has no result; Lower+ (0x323) gives a string in a temporary of
  // 255 pushed first, and passes its argument as evaluated.
  EXPECT_EQ(compile("Lower()"), Bytes({0x30}));
  EXPECT_EQ(result.type, type::none);
  EXPECT_EQ(compile("Lower(s)"), Bytes({0xAA, 0xA9, 0xFE, 0x9D, 0xAA, 0xAA, 0xFF, 0xFA, 0x23}));
  EXPECT_EQ(result.type, type::string);
}

struct RepeatCase {
  std::string source;
  Bytes expected;
};

// Down is command 4, DupLine 0x401 (0xFB 0x01). The loop pushes the count,
// runs the command and LOOPCMD jumps back over itself and the command
// (-2 = 0xFE after one byte, -3 = 0xFD after two). A constant count below
// 256 whose copies are shorter than the loop is unrolled.
TEST_F(Calls, RepeatCounts) {
  const RepeatCase cases[] = {
      {"Down()", {0x04}},
      {"Down(3)", {0x04, 0x04, 0x04}},   // 3 bytes against the loop's 6
      {"Down(0)", {}},                    // PUSHZERO 04 LOOPCMD: 4 bytes, no copy
      {"Down(1)", {0x04}},
      {"Down(5)", {0x04, 0x04, 0x04, 0x04, 0x04}},
      {"Down(6)", {0xA6, 0x06, 0x9D, 0x04, 0xCC, 0xFE}},         // 6 copies are not shorter
      {"Down(300)", {0xA7, 0x2C, 0x01, 0x9D, 0x04, 0xCC, 0xFE}},  // not below 256
      // A negative count times the command's length is below any loop's
      // length, however large the count: no copy, as for 0.
      {"Down(-1)", {}},
      {"Down(-1761472410)", {}},
      {"DupLine(3)", {0xFB, 0x01, 0xFB, 0x01, 0xFB, 0x01}},       // 6 bytes against 7
      {"DupLine(4)", {0xA6, 0x04, 0x9D, 0xFB, 0x01, 0xCC, 0xFD}},
      // A variable count: JZS over the loop when it is 0; the displacement
      // counts from its own byte at 3 to the end at 8.
      {"Down(n)", {0xAB, 0xFC, 0xD3, 0x05, 0x9D, 0x04, 0xCC, 0xFE}},
  };
  for (const RepeatCase& c : cases) EXPECT_EQ(statements(c.source), c.expected) << c.source;
}

TEST_F(Calls, OnlyFlaggedCommandsTakeACount) {
  EXPECT_EQ(exit_code_of([&] { statements("BegLine(3)"); }), 2);
  EXPECT_EQ(output(), "Error   2336  (1,9)      ')' expected\n");
}

struct OutputCase {
  std::string source;
  Bytes expected;
};

// Output items: one item stays in the accumulator; more are joined in a
// temporary of 255 (at -343, 0xFEA9): PUSH, LDLOCADDR, SWAP, STSTR 255
// after the first, then PUSH, the item, CATSTR 255 for each later one. A
// number becomes a string with command 788 (0xFA 0x14) after PUSHLONG and
// its width (LDZERO for none). Message is 0x14F, Write 0x112, WriteLine
// 0x113.
TEST_F(Calls, OutputItemLists) {
  const Bytes join = {0x9D, 0xAA, 0xA9, 0xFE, 0xCD, 0xBC, 0xFF};
  const OutputCase cases[] = {
      {"Message(\"Hi\")", {0xBA, 0x02, 0x00, 0x48, 0x69, 0xF8, 0x4F}},
      {"Message(\"a\", n)",
       {0xBA, 0x01, 0x00, 0x61, join[0], join[1], join[2], join[3], join[4], join[5], join[6],  //
        0x9D, 0xAB, 0xFC, 0xA0, 0xA4, 0xFA, 0x14, 0xBE, 0xFF, 0xF8, 0x4F}},
      // ";" puts the string " " between its two items.
      {"Message(\"a\"; \"b\")",
       {0xBA, 0x01, 0x00, 0x61, join[0], join[1], join[2], join[3], join[4], join[5], join[6],  //
        0x9D, 0xBA, 0x01, 0x00, 0x20, 0xBE, 0xFF, 0x9D, 0xBA, 0x01, 0x00, 0x62, 0xBE, 0xFF, 0xF8, 0x4F}},
      // WriteLine writes the joined string with Write first; width 5 is
      // LDLITBYTE 5 in place of LDZERO.
      {"WriteLine(\"x\", n:5)",
       {0xBA, 0x01, 0x00, 0x78, join[0], join[1], join[2], join[3], join[4], join[5], join[6],  //
        0x9D, 0xAB, 0xFC, 0xA0, 0xA6, 0x05, 0xFA, 0x14, 0xBE, 0xFF, 0xF8, 0x12, 0xF8, 0x13}},
      {"WriteLine()", {0xF8, 0x13}},
      // A string with width 10 and fill "*": PUSHSTR, the width, PUSH, the
      // fill character, command 800 (0xFA 0x20) and DROP, then command 787
      // (0xFA 0x13).
      {"Write(s:10:\"*\")",
       {0xAA, 0xAA, 0xFF, 0xA1, 0xA6, 0x0A, 0x9D, 0xA6, 0x2A, 0xFA, 0x20, 0x9C, 0xFA, 0x13, 0xF8, 0x12}},
      // A number with width 8, fill "0" and base 16: the base with command
      // 799 (0xFA 0x1F) and DROP, then the fill with 800 and DROP, then 788.
      {"Write(n:8:\"0\":16)",
       {0xAB, 0xFC, 0xA0, 0xA6, 0x08, 0x9D, 0xA6, 0x30, 0x9D, 0xA6, 0x10, 0xFA, 0x1F, 0x9C, 0xFA, 0x20, 0x9C, 0xFA,
        0x14, 0xF8, 0x12}},
  };
  for (const OutputCase& c : cases) EXPECT_EQ(statements(c.source), c.expected) << c.source;
}

// Format only builds the string: no command follows.
TEST_F(Calls, FormatIsAStringValue) {
  EXPECT_EQ(compile("Format(\"ab\", n)"),
            Bytes({0xBA, 0x02, 0x00, 0x61, 0x62, 0x9D, 0xAA, 0xA9, 0xFE, 0xCD, 0xBC, 0xFF, 0x9D, 0xAB, 0xFC, 0xA0,
                   0xA4, 0xFA, 0x14, 0xBE, 0xFF}));
  EXPECT_EQ(result.type, type::string);
}

// P takes an integer (passing 7) and a string (15); it sits at 0x20.
TEST_F(Calls, ProcedureCallsPassEveryArgument) {
  block({.name = "P", .address = 0x20, .parameters = {{0x12, 7}, {0x428, 15}}});
  EXPECT_EQ(statements("P(n, s)"), Bytes({0xAB, 0xFC, 0x9D, 0xAA, 0xAA, 0xFF, 0x9D, 0x99, 0x20, 0x00}));
  EXPECT_TRUE(omlc_test::fixups().reference.entries.empty());  // the address is known
}

TEST_F(Calls, WrongArgumentsEndTheRun) {
  block({.name = "P", .address = 0x20, .parameters = {{0x12, 7}, {0x428, 15}}});
  const struct {
    std::string source;
    std::string diagnostic;
  } cases[] = {
      {"P(n)", "Error   2336  (1,4)      ',' expected\n"},
      {"P(n, s, n)", "Error   2336  (1,7)      ')' expected\n"},
      {"P(s, s)", "Error   2336  (1,3)      numeric expression expected\n"},
      {"P n", "Error   2336  (1,3)      '(' expected\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(exit_code_of([&] { statements(c.source); }), 2) << c.source;
    EXPECT_EQ(output(), c.diagnostic) << c.source;
  }
}

// F is only declared: each call makes a reference with the reference
// table's first pending label, -4 (0xFFFC), which F then carries; when F
// is defined at 0x40 the end of the compilation writes its address into
// both calls.
TEST_F(Calls, CallsOfAProcedureNotYetDefinedAreResolvedAtTheEnd) {
  block({.name = "F", .type = type::integer, .flags = 0});
  EXPECT_EQ(compile("F() + F()"), Bytes({0x99, 0xFC, 0xFF, 0x9D, 0x99, 0xFC, 0xFF, 0xE0}));
  EXPECT_EQ(symbol("F")->address, -4);
  codegen::define_label(omlc_test::fixups(), omlc_test::fixups().reference, 0x40, -4);
  codegen::resolve_reference_table(omlc_test::fixups(), omlc_test::code_buffer());
  EXPECT_EQ(code(), Bytes({0x99, 0x40, 0x00, 0x9D, 0x99, 0x40, 0x00, 0xE0}));
}

// Name returns a string: a temporary of 255 pushed before the call, the
// result copied into it with STSTR 255 afterwards.
TEST_F(Calls, StringResultsAreCopiedIntoATemporary) {
  block({.name = "Name", .type = type::string, .address = 0x30});
  EXPECT_EQ(compile("Name()"), Bytes({0xAA, 0xA9, 0xFE, 0x9D, 0x99, 0x30, 0x00, 0xBC, 0xFF}));
  EXPECT_EQ(result.type, type::string);
  // VersionStr (0x468, from 1024 up) leaves its result to be copied into
  // its temporary of 23, at -(86 + 25) = -111 (0xFF91).
  EXPECT_EQ(compile("VersionStr()"), Bytes({0xAA, 0x91, 0xFF, 0x9D, 0xFB, 0x68, 0xBC, 0x17}));
}

// A menu runs with MENU, or with its title in the accumulator with MENUT.
TEST_F(Calls, MenusAreRunByName) {
  block({.name = "M", .kind = symbols::Kind::menu, .type = type::integer, .address = 0x50});
  EXPECT_EQ(compile("M()"), Bytes({0xF6, 0x50, 0x00}));
  EXPECT_EQ(result.type, type::integer);
  EXPECT_EQ(compile("M(\"T\")"), Bytes({0xBA, 0x01, 0x00, 0x54, 0xF7, 0x50, 0x00}));
}

// An external procedure: EXTARGS, its arguments, CALLEXT and its address.
TEST_F(Calls, ExternalProceduresAreCalledWithTheirOwnInstructions) {
  block({.name = "X", .address = 0x60, .flags = 0x9A, .parameters = {{0x12, 4}}});
  EXPECT_EQ(statements("X(n)"), Bytes({0x9B, 0xAB, 0xFC, 0xA0, 0x93, 0x60, 0x00}));
}

// SetMenuBar passes a menu as 16 bits until it is once given an integer
// variable; from then on it passes 32 bits (0x37F is 0xFA 0x7F).
TEST_F(Calls, AnIntegerVariableWidensAMenuParameterForGood) {
  block({.name = "M", .kind = symbols::Kind::menu, .type = type::integer, .address = 0x50});
  EXPECT_EQ(statements("SetMenuBar(M) SetMenuBar(n) SetMenuBar(M)"),
            Bytes({0xA7, 0x50, 0x00, 0x9F, 0xFA, 0x7F,     // LDLITINT M, PUSHINT
                   0xAB, 0xFC, 0xA0, 0xFA, 0x7F,           // n's slot, PUSHLONG
                   0xA7, 0x50, 0x00, 0xA0, 0xFA, 0x7F}));  // LDLITINT M, PUSHLONG
}

// A block address that does not fit a signed word is reported; passed as
// 16 bits it is reported again. Only while errors are downgraded does the
// first report not end the run.
TEST_F(Calls, BlockAddressesBeyondASignedWord) {
  block({.name = "P", .address = 40000});
  EXPECT_EQ(exit_code_of([&] { arguments({0x42, 3}, "P"); }), 2);
  // 40000 prints as the signed word -25536.
  EXPECT_EQ(output(), "Error   2347  (1,2)      \n(" + path("main.s") +
                          ":1:2) LDLITINT function may not work with offset: -25536\n\n");

  downgrade_errors = true;
  arguments({0x42, 3}, "P");
  const std::string text = output();
  EXPECT_NE(text.find("LDLITINT function may not work with offset: -25536"), std::string::npos) << text;
  EXPECT_NE(text.find("Warning 1347  (1,2)      Followed by PUSHINT\n"), std::string::npos) << text;
}

TEST_F(Calls, UnsupportedCommandsAreReportedAndCompiled) {
  // FindNext has code 0, so nothing is emitted; the error keeps output
  // from being written.
  EXPECT_EQ(statements("FindNext()"), Bytes{});
  EXPECT_EQ(output(), "Error   2227  (1,1)      'FindNext' not supported in the Win32 version. See FindNextFile() "
                      "command\n");
  EXPECT_EQ(diagnostics::diagnostics_state().error_count, 1);
  statements("outbyte(1, 2)");
  EXPECT_EQ(output(), "Error   2227  (1,1)      'outbyte' not supported in the Win32 version. \n");
}

TEST_F(Calls, CommandOrCallStatements) {
  block({.name = "P", .address = 0x20});
  begin("P() Down() Nope()");
  compiler::compile_command_or_call_statement(cx);
  compiler::compile_command_or_call_statement(cx);
  EXPECT_EQ(code(), Bytes({0x99, 0x20, 0x00, 0x04}));
  EXPECT_EQ(exit_code_of([&] { compiler::compile_command_or_call_statement(cx); }), 2);
  EXPECT_EQ(output(), "Error   2335  (1,12)     Undefined symbol 'Nope' encountered\n");
}

// A local variable named like a global procedure does not hide it here:
// only the global scope is searched.
TEST_F(Calls, CommandOrCallLooksOnlyAtGlobals) {
  declare({.name = "P", .address = -8});
  block({.name = "P", .address = 0x20});
  begin("P()");
  compiler::compile_command_or_call_statement(cx);
  EXPECT_EQ(code(), Bytes({0x99, 0x20, 0x00}));
}

TEST_F(Calls, OnlyProceduresAndMenusAreCalled) {
  begin("n()");
  EXPECT_EQ(exit_code_of([&] { compiler::compile_call_statement(cx, {symbol("n"), nullptr}); }), 2);
  EXPECT_EQ(output(), "Error   2343  (1,1)      Procedure or Menu 'n' not found\n");
}

}  // namespace
