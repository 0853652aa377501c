#include "compiler/code_body.h"
#include "compiler/global_declarations.h"
#include "compiler/temporaries.h"
#include "compiler/variables.h"
#include "expression_test_support.h"
#include "compiler/debug_records.h"
#include "symbols/symbol_table.h"

#include <string>

using omlc_test::CodeBytes;
using omlc_test::ExpressionTest;
namespace op = codegen::op;
namespace type = symbols::type;
namespace flag = symbols::flag;

namespace {

// Declarations read from the start of a fresh source: at top level through
// the driver's entry for their keyword, in a procedure body as its local
// declarations.
class Variables : public ExpressionTest {
 protected:
  CodeBytes global(const std::string& text) {
    context = compiler::DeclarationContext::top_level;
    begin(text);
    switch (current_code()) {
      case source::token_code::keyword_constant: compiler::compile_global_constant_declaration(cx); break;
      case source::token_code::keyword_register: compiler::compile_global_register_declaration(cx); break;
      default: compiler::compile_typed_global_declaration(cx); break;
    }
    return code();
  }
  CodeBytes local(const std::string& text) {
    context = compiler::DeclarationContext::procedure;
    begin(text);
    compiler::compile_local_declarations(cx);
    return code();
  }
  std::string fatal_local(const std::string& text) {
    EXPECT_EQ(exit_code_of([&] { local(text); }), 2) << text;
    return output();
  }

  // Found without counting as a use.
  static const symbols::Symbol& symbol(const std::string& name) {
    symbols::SymbolTableState& table = omlc_test::symbol_table();
    const symbols::Symbol* found = table.local.find(name);
    if (!found) found = table.global.find(name);
    EXPECT_NE(found, nullptr) << name;
    static const symbols::Symbol none;
    return found ? *found : none;
  }
  std::int32_t declared_locals() { return cx.body.local_data_size; }
};

}  // namespace

// Global integers take 4 bytes each at the write position, holding their
// initial value.
TEST_F(Variables, GlobalIntegers) {
  // a = 0, b = 5, c = -2 (0xFFFFFFFE), little-endian.
  EXPECT_EQ(global("integer a, b = 5, c = -2"), (CodeBytes{0, 0, 0, 0, 5, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(symbol("a").address, 0);
  EXPECT_EQ(symbol("b").address, 4);
  EXPECT_EQ(symbol("c").address, 8);
  for (const char* name : {"a", "b", "c"}) {
    EXPECT_TRUE(symbol(name).global) << name;
    EXPECT_EQ(symbol(name).type, type::integer) << name;
    // A global holds a defined value from the start.
    EXPECT_EQ(symbol(name).flags, flag::definition) << name;
  }
  EXPECT_EQ(current_code(), source::token_code::end_of_input);
  EXPECT_EQ(global("integer x = 2 * 300"), (CodeBytes{0x58, 0x02, 0, 0}));  // 600 = 0x258
}

// A global string: its length word, its text and zeros up to its capacity.
TEST_F(Variables, GlobalStrings) {
  struct Case {
    std::string source;
    CodeBytes data;
    std::int32_t capacity;
    std::string diagnostics;
  };
  for (const Case& c : {
           Case{"string s[10] = \"abc\"", {3, 0, 'a', 'b', 'c', 0, 0, 0, 0, 0, 0, 0}, 10, ""},
           // Without a capacity the text gives it.
           Case{"string s[] = \"abc\"", {3, 0, 'a', 'b', 'c'}, 3, ""},
           Case{"string s[2] = \"abc\"", {2, 0, 'a', 'b'}, 2, "Warning 1105  (1,15)     String truncated\n"},
           Case{"string s[4]", {0, 0, 0, 0, 0, 0}, 4, ""},
           Case{"string s[0] = \"\"", {0, 0}, 0, ""},
           // Neither a capacity nor a text: the token after "]" is where the
           // constant was expected.
           Case{"string s[]\ninteger", {0, 0}, 0, "Error   2211  (2,1)      constant expression expected\n"},
           // A character is a one-character string.
           Case{"string s[3] = chr(65)", {1, 0, 'A', 0, 0}, 3, ""},
       }) {
    EXPECT_EQ(global(c.source), c.data) << c.source;
    EXPECT_EQ(symbol("s").size, c.capacity) << c.source;
    EXPECT_EQ(symbol("s").type, type::string) << c.source;
    EXPECT_EQ(symbol("s").flags, flag::definition) << c.source;
    EXPECT_EQ(output(), c.diagnostics) << c.source;
  }
  // Two strings one after the other: t starts where s's capacity ends.
  EXPECT_EQ(global("string s[1] = \"x\", t[2]"), (CodeBytes{1, 0, 'x', 0, 0, 0, 0}));
  EXPECT_EQ(symbol("t").address, 3);
  EXPECT_EQ(exit_code_of([&] { global("string s[256]"); }), 2);
  EXPECT_EQ(output(), "Error   2329  (1,10)     invalid string length\n");
}

TEST_F(Variables, Constants) {
  // Without a value a constant continues from the one before it.
  global("constant a, b = 10, c");
  EXPECT_EQ(symbol("a").value, 1);
  EXPECT_EQ(symbol("b").value, 10);
  EXPECT_EQ(symbol("c").value, 11);
  EXPECT_EQ(symbol("c").kind, symbols::Kind::variable);
  EXPECT_EQ(symbol("c").type, type::integer);
  EXPECT_EQ(symbol("c").flags, flag::predefined);
  EXPECT_TRUE(symbol("c").global);
  EXPECT_EQ(code(), CodeBytes{});
  // One character gives its code: "A" is 65.
  global("constant Letter = \"A\", Next");
  EXPECT_EQ(symbol("Letter").value, 65);
  EXPECT_EQ(symbol("Next").value, 66);
  global("constant Big = MaxInt, After");
  EXPECT_EQ(symbol("After").value, -2147483647 - 1);  // wraps like any sum
  // In a procedure body the constant is the body's own.
  local("constant K = 2 integer x = K");
  EXPECT_FALSE(symbol("K").global);
  // K folds to LDLITBYTE 2, stored into x at -4.
  EXPECT_EQ(code(), (CodeBytes{op::LDLITBYTE, 2, op::STLOCB, 0xFC}));
}

TEST_F(Variables, GlobalRegisterSet) {
  // Ten members of four zero bytes.
  EXPECT_EQ(global("register r"), CodeBytes(40, 0));
  const symbols::Symbol& set = symbol("r");
  EXPECT_EQ(set.type, type::register_set);
  EXPECT_EQ(set.size, 40);
  EXPECT_EQ(set.address, 0);
  ASSERT_NE(set.members, nullptr);
  const auto& members = set.members->in_declaration_order();
  ASSERT_EQ(members.size(), 10u);
  const char* names[] = {"flags", "ax", "bx", "cx", "dx", "si", "di", "bp", "es", "ds"};
  for (std::size_t k = 0; k < members.size(); ++k) {
    EXPECT_EQ(members[k]->name, names[k]);
    EXPECT_EQ(members[k]->address, static_cast<std::int32_t>(4 * k));
    EXPECT_EQ(members[k]->type, type::integer);
    EXPECT_EQ(members[k]->flags, 0x1Eu);
    EXPECT_TRUE(members[k]->global);
    EXPECT_EQ(members[k]->parent, &set);
  }
  EXPECT_EQ(symbols::full_name(*members[1]), "r.ax");
}

// Internal mode's integer arrays: 4 bytes per element, zero unless given.
TEST_F(Variables, GlobalArrays) {
  internal_mode = true;
  EXPECT_EQ(global("integer a[3]"), CodeBytes(12, 0));
  EXPECT_EQ(symbol("a").type, type::integer_array);
  EXPECT_EQ(symbol("a").element_count, 3);
  EXPECT_EQ(symbol("a").size, 4);
  // An open array takes its count from the values.
  EXPECT_EQ(global("integer a[] = [1, 2, 3]"), (CodeBytes{1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0}));
  EXPECT_EQ(symbol("a").element_count, 3);
  // An element left out between two commas is 0.
  EXPECT_EQ(global("integer a[] = [1,,3]"), (CodeBytes{1, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0}));
  EXPECT_EQ(symbol("a").element_count, 3);
  // Two elements: the comma before 3 and the 3 itself fall on index 2.
  EXPECT_EQ(global("integer a[2] = [1, 2, 3, 4]"), (CodeBytes{1, 0, 0, 0, 2, 0, 0, 0}));
  EXPECT_EQ(output(),
            "Warning 1107  (1,21)     Too many elements in array.... additional elements ignored\n"
            "Warning 1107  (1,23)     Too many elements in array.... additional elements ignored\n");
  EXPECT_EQ(symbol("a").element_count, 2);
  EXPECT_EQ(exit_code_of([&] { global("integer a[]"); }), 2);
  EXPECT_EQ(output(), "Error   2336  (1,12)     '=' expected\n");
  EXPECT_EQ(exit_code_of([&] { global("integer a[0]"); }), 2);
  EXPECT_EQ(output(), "Error   2333  (1,12)     syntax error\n");
  // A list must end with "]" after a value.
  EXPECT_EQ(exit_code_of([&] { global("integer a[] = [1 2]"); }), 2);
  EXPECT_EQ(output(), "Error   2336  (1,18)     ']' expected\n");
}

// Locals lie below each other in the frame: the address is minus the
// local data size after the local's own bytes.
TEST_F(Variables, LocalPlacement) {
  // a at -4, b at -8, s (80 + 2 bytes) at -90, emptied with CLRSTR -90
  // (0xFFA6).
  EXPECT_EQ(local("integer a, b string s[80]"), (CodeBytes{op::CLRSTR, 0xA6, 0xFF}));
  EXPECT_EQ(symbol("a").address, -4);
  EXPECT_EQ(symbol("b").address, -8);
  EXPECT_EQ(symbol("s").address, -90);
  EXPECT_EQ(symbol("s").size, 80);
  EXPECT_FALSE(symbol("s").global);
  EXPECT_EQ(declared_locals(), 90);
  // Locals have no value until one is given.
  EXPECT_EQ(symbol("a").flags, 0u);
  // The set takes the 40 bytes below a: -44, its ax member -40.
  local("integer a register r");
  EXPECT_EQ(symbol("r").address, -44);
  EXPECT_EQ(symbol("r").members->find("ax")->address, -40);
  EXPECT_FALSE(symbol("r").members->find("ax")->global);
  EXPECT_EQ(declared_locals(), 44);
  // The section ends at the first statement.
  local("integer a\n#define D 4\nstring t[1] a = D");
  EXPECT_EQ(current_code(), source::token_code::identifier);
  EXPECT_EQ(declared_locals(), 7);
}

// Initial values of locals are assignments made where they are declared;
// they give a value without counting as a use.
TEST_F(Variables, LocalInitialValues) {
  EXPECT_EQ(local("integer a = 5"), (CodeBytes{op::LDLITBYTE, 5, op::STLOCB, 0xFC}));
  EXPECT_EQ(symbol("a").flags, flag::definition);
  // t at -7 (5 + 2 bytes): LDLOCADDR 0xFFF9, PUSH, the literal, STSTR 5.
  EXPECT_EQ(local("string t[5] = \"xy\""),
            (CodeBytes{op::LDLOCADDR, 0xF9, 0xFF, op::PUSH, op::LDSTR, 2, 0, 'x', 'y', op::STSTR, 5}));
  EXPECT_EQ(symbol("t").flags, flag::definition);
  EXPECT_EQ(fatal_local("string t[]"), "Error   2336  (1,10)     length required for local strings\n");
}

TEST_F(Variables, LocalDataLimit) {
  internal_mode = true;
  // 32764 + 3 bytes: exactly the limit.
  local("integer a[8191] string s[1]");
  EXPECT_EQ(declared_locals(), 32767);
  EXPECT_EQ(output(), "");
  // Reported at the local that does not fit.
  EXPECT_EQ(fatal_local("integer a[8191], b"), "Error   2347  (1,18)     Local data exceeds 32767 bytes\n");
  EXPECT_EQ(fatal_local("integer a[8182] register r"), "Error   2347  (1,26)     Local data exceeds 32767 bytes\n");
  // Outside internal mode strings reach it: 128 strings of 257 bytes.
  internal_mode = false;
  std::string many = "string s0[255]";
  for (int k = 1; k < 128; ++k) many += ", s" + std::to_string(k) + "[255]";
  EXPECT_NE(fatal_local(many).find("Local data exceeds 32767 bytes"), std::string::npos);
}

// With debugger information each variable counts as a declaration (a
// register set as its ten members), local ones under their procedure.
TEST_F(Variables, DeclarationsAreCountedForTheDebugger) {
  before_each([&] { compiler::start_debug_records(cx, true); });
  global("integer a, b");
  EXPECT_EQ(cx.debug_records.global_declarations, 2);
  EXPECT_EQ(symbol("a").debug_index, 0);
  global("register r");
  EXPECT_EQ(cx.debug_records.global_declarations, 10);
  before_each([&] {
    compiler::start_debug_records(cx, true);
    symbols::Symbol* procedure =
        symbols::create_in_scope(omlc_test::symbol_table(), "P", {0, 1, 1}, true, true).symbol;
    procedure->kind = symbols::Kind::procedure;
    procedure->debug_index = 3;
    cx.body.procedure = procedure;
  });
  local("integer a string s[2] constant K register r");
  EXPECT_EQ(cx.debug_records.local_declarations, 12);
  EXPECT_EQ(cx.debug_records.global_declarations, 0);
  EXPECT_EQ(symbol("a").debug_index, 3);
  EXPECT_EQ(symbol("s").debug_index, 3);
}
