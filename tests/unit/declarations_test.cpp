/*
 * Tests the compiler's declaration helpers: reserved names, declaring or completing globals,
 * duplicate definitions, patching earlier calls once a definition appears, register-set members,
 * colour attribute expressions, word lists and type checks. Each test opens a one-line main source
 * with open_main, calls a compiler function on cx at that source's current token, and then checks
 * the symbol it returns, the token left current and the printed diagnostic. A fatal report ends
 * the call, so it is wrapped in exit_code_of, which gives back the exit level 2.
 */
#include "codegen/code_buffer.h"
#include "bound_module_records.h"
#include "codegen/fixups.h"
#include "compiler/context.h"
#include "compiler_records.h"
#include "compiler/compiling_state.h"
#include "compiler/declarations.h"
#include "compiler/operands.h"

using namespace symbols;
using namespace compiler;
using omlc_test::CompilerSourceTest;

namespace {

// Fixture that adds a helper for making register-set globals that tests then fill with members by
// hand.
class Declarations : public CompilerSourceTest {
 protected:
  // A global register-set variable with no members yet.
  static Symbol* declare_register_set(const char* name) {
    Symbol* set = create_in_scope(omlc_test::symbol_table(), name, {0, 1, 1}, true, false).symbol;
    set->kind = Kind::variable;
    set->type = type::register_set;
    // The set starts with an empty member scope, so a test adds each member itself before looking
    // it up.
    set->members = std::make_unique<Scope>();
    return set;
  }
};

}  // namespace

TEST_F(Declarations, KeywordInPlaceOfANameIsReserved) {
  open_main("  if");
  int code = exit_code_of([&] { declare_current_identifier(cx, true); });
  EXPECT_EQ(code, 2);
  EXPECT_EQ(output(), "Error   2342  (1,3)      Reserved keyword 'if'\n");
}

TEST_F(Declarations, NewGlobalDefinitionTakesKindTypeAndPublicMode) {
  open_main("Helper Other");
  // The public mode is turned on before the declaration, so the new symbol's flags come out as
  // exactly flag::public_.
  cx.compiling.block.modes.public_ = true;
  Symbol* helper = declare_or_complete_global(cx, Kind::procedure, type::integer).symbol;
  EXPECT_EQ(helper->kind, Kind::procedure);
  EXPECT_EQ(helper->type, type::integer);
  EXPECT_EQ(helper->flags, flag::public_);
  EXPECT_EQ(source::current_token(omlc_test::tokens()).text, "Other");  // the name was consumed
}

TEST_F(Declarations, MainWithAResultIsARedeclaration) {
  open_main("main");
  // "main" names the table's special main symbol, so declaring it with an integer result reports
  // 2217 and still returns that same symbol. The run is not ended, because the call is not wrapped
  // in exit_code_of.
  Symbol* main = declare_or_complete_global(cx, Kind::procedure, type::integer).symbol;
  EXPECT_EQ(main, special_symbol(omlc_test::symbol_table(), Special::main));
  EXPECT_EQ(output(), "Error   2217  (1,1)      Error in redeclaration of 'main'\n");
}

TEST_F(Declarations, SecondDefinitionIsADuplicate) {
  open_main("Main\nMain");
  Symbol* main = declare_or_complete_global(cx, Kind::procedure, type::none).symbol;
  EXPECT_EQ(output(), "");
  EXPECT_EQ(main->line, 1);
  main->flags |= flag::definition;
  int code = exit_code_of([&] { declare_or_complete_global(cx, Kind::procedure, type::none); });
  EXPECT_EQ(code, 2);
  EXPECT_EQ(output(), "Error   2327  (2,1)      duplicate identifier 'Main'\n");
}

TEST_F(Declarations, DefinitionPlacesTheLabelOfEarlierReferences) {
  codegen::initialise_code_buffer(omlc_test::code_buffer());
  open_main("Later");
  // A call made before the definition: the symbol waits on a pending label
  // and a reference to it is patched when the reference table is resolved.
  Created created = create_in_scope(omlc_test::symbol_table(), "Later", {0, 1, 1}, true, true);
  Symbol* later = created.symbol;
  later->kind = Kind::procedure;
  // The reference word goes at byte 1, after one byte at 0. With another byte at 3, the code ends
  // at 4, where the definition is placed. Resolving writes 4 into the low byte at 1 and 0 into the
  // high byte at 2.
  later->address = codegen::new_pending_label(omlc_test::fixups().reference);
  codegen::emit_byte(omlc_test::code_buffer(), 0);
  codegen::emit_word(omlc_test::code_buffer(), 0);
  codegen::add_reference(omlc_test::fixups(), later->address, 1);
  codegen::emit_byte(omlc_test::code_buffer(), 0);  // the definition begins at position 4
  declare_or_complete_global(cx, Kind::procedure, type::none);
  codegen::resolve_reference_table(omlc_test::fixups(), omlc_test::code_buffer());
  EXPECT_EQ(codegen::code_byte(omlc_test::code_buffer(), 1), 4);
  EXPECT_EQ(codegen::code_byte(omlc_test::code_buffer(), 2), 0);
}

TEST_F(Declarations, RegisterSetMemberAccess) {
  open_main("Regs.ax");
  Symbol* set = declare_register_set("Regs");
  auto member = std::make_unique<Symbol>();
  member->name = "AX";
  member->parent = set;
  Symbol* ax = set->members->add(std::move(member));
  // Lookup of "Regs.ax" finds the member stored as "AX", so member names match in any letter case.
  // Finding a member marks the whole set as used and assigned.
  EXPECT_EQ(find_current_identifier(cx, true), ax);
  EXPECT_TRUE(set->has(flag::used));
  EXPECT_TRUE(set->has(flag::assigned));
  EXPECT_EQ(full_name(*ax), "Regs.AX");
}

// An operand that names a register set and a member it does not have is
// reported by the set's name, as written, at the member's token.
TEST_F(Declarations, UnknownMemberOfARegisterSetInAnOperand) {
  open_main("Regs.bx");
  Symbol* set = declare_register_set("Regs");
  compiler::ExpressionDescriptor operand;
  // Only the message is checked here. The exit level of the fatal report is ignored.
  exit_code_of([&] { compiler::read_operand(cx, operand); });
  // "Regs" at column 1, "." at 5, "bx" at 6.
  EXPECT_EQ(output(), "Error   2335  (1,6)      Undefined symbol 'Regs' encountered\n");
}

// Worked case: "bright white on blue" gives 0x08 + 7 + 1*16 = 0x1F. "Intense Bright Black On Cyan"
// gives 0x80 + 0x08 + 0 + 3*16 = 0xB8, which also shows that the words match in any letter case.
TEST_F(Declarations, ColorExpressions) {
  struct Case {
    const char* text;
    int attribute;
  };
  // blink or intense add 0x80, bright 0x08, the background is times 16.
  const Case cases[] = {{"color(bright white on blue)", 0x1F}, {"color(blink red)", 0x84},
                        {"color(Intense Bright Black On Cyan)", 0xB8}, {"color(blink intense green)", 0x82},
                        {"color(yellow)", 0x06}};
  for (const Case& c : cases) {
    // Each case is opened under a file name built from its attribute, for example "color31.s", so
    // no two cases share a file name.
    open_main(c.text, std::string("color") + std::to_string(c.attribute) + ".s");
    EXPECT_EQ(color_expression(cx), c.attribute) << c.text;
    // The whole expression, including its closing parenthesis, must be consumed.
    EXPECT_EQ(source::current_token(omlc_test::tokens()).code, source::token_code::end_of_input) << c.text;
  }
}

TEST_F(Declarations, ColorWordsInTheWrongOrder) {
  // "blink" is only looked for before "intense": after it, it is taken as a
  // color name, which is unknown.
  open_main("color(intense blink yellow)");
  // "color(intense " is 14 characters, so the misplaced "blink" is reported at column 15.
  int code = exit_code_of([&] { color_expression(cx); });
  EXPECT_EQ(code, 2);
  EXPECT_EQ(output(), "Error   2335  (1,15)     Undefined symbol 'blink' encountered\n");
}

TEST_F(Declarations, WordLists) {
  open_main("Green");
  const std::string_view red_green[] = {"red", "green"};
  const std::string_view red[] = {"red"};
  const std::string_view red_upper_green[] = {"red", "GREEN"};
  // "Green" matches "green" at index 1, and a list without it gives -1. Both calls leave "Green"
  // current, since the third call still finds it; the reporting form then consumes it.
  EXPECT_EQ(find_in_word_list(cx, red_green), 1);
  EXPECT_EQ(find_in_word_list(cx, red), -1);
  EXPECT_EQ(find_in_word_list_or_report(cx, red_upper_green), 1);
  EXPECT_EQ(source::current_token(omlc_test::tokens()).code, source::token_code::end_of_input);
}

TEST_F(Declarations, ExpectType) {
  open_main("Main MainMenu");
  // "Main" resolves to the special main procedure. After next_token, "MainMenu" at column 6 is not
  // a procedure, so the check fails fatally.
  EXPECT_EQ(expect_type(cx, "proc", Kind::procedure), special_symbol(omlc_test::symbol_table(), Special::main));
  source::next_token(omlc_test::tokens());
  int code = exit_code_of([&] { expect_type(cx, "proc", Kind::procedure); });
  EXPECT_EQ(code, 2);
  EXPECT_EQ(output(), "Error   2336  (1,6)      'proc' type expected\n");
}
