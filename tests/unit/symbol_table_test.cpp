/*
 * Tests the symbol table: the predefined symbols entered at setup, lookup that ignores letter case
 * with locals hiding globals, duplicate and reserved-name errors, end-of-scope reports placed at
 * each declaration, the byte layout of the publics table and its size limit, and the Scope
 * container's lookup and name order. Each fixture test owns a SymbolTableState and a PublicsState
 * that SetUp fills before the test body runs. Fatal errors are run inside exit_code_of, which
 * yields the exit code, and the printed message is read back with output().
 */
#include "bound_records.h"
#include "captured_run.h"
#include "diagnostics/console.h"
#include "symbols/publics.h"
#include "symbols/symbol_table.h"
#include "vocabulary/command_table.h"

using namespace symbols;

namespace {

// The table and the publics are the test's own; only what reports is bound.
class SymbolTable : public omlc_test::CapturedRunTest<omlc_test::ReportingRecords::Bound> {
 protected:
  void SetUp() override {
    CapturedRunTest::SetUp();
    diagnostics::console_state().quiet = true;
    // Entering the predefined symbols here means every fixture test starts with the 18 global
    // symbols counted below, so tests that count or list globals depend on this call.
    enter_predefined_symbols(table);
  }

  // Passing false as the last argument keeps the duplicate check active. The default position
  // (0,1,1) is where any end-of-scope report for this variable would point.
  Symbol* variable(std::string_view name, bool global, diagnostics::SourcePosition at = {0, 1, 1}) {
    Symbol* symbol = create_in_scope(table, name, at, global, false).symbol;
    symbol->kind = Kind::variable;
    symbol->type = type::integer;
    return symbol;
  }

  SymbolTableState table;
  PublicsState publics;
};

}  // namespace

TEST_F(SymbolTable, PredefinedSymbolsExistFromTheStart) {
  struct Case {
    const char* name;
    std::uint32_t type;
    std::int32_t value;
  };
  // MinInt is written as -2147483647 - 1 because the literal 2147483648 does not fit in an int.
  const Case cases[] = {{"false", type::boolean, 0},      {"ON", type::boolean, 1},
                        {"maxint", type::integer, 2147483647}, {"MinInt", type::integer, -2147483647 - 1},
                        {"EDITOR_VERSION", type::integer, 0x4500}, {"_ui_macro_", type::integer, 0}};
  for (const Case& c : cases) {
    Symbol* symbol = find(table, c.name);
    ASSERT_NE(symbol, nullptr) << c.name;
    EXPECT_EQ(symbol->type, c.type) << c.name;
    EXPECT_EQ(symbol->value, c.value) << c.name;
    // Every predefined symbol must have all five low flag bits set.
    EXPECT_EQ(symbol->flags & 0x1F, 0x1Fu) << c.name;
  }
  EXPECT_EQ(special_symbol(table, Special::main)->name, "Main");
  EXPECT_EQ(special_symbol(table, Special::main)->kind, Kind::procedure);
  EXPECT_EQ(special_symbol(table, Special::main_menu)->kind, Kind::menu);
  EXPECT_EQ(special_symbol(table, Special::main_menu)->type, type::integer);
  EXPECT_EQ(special_symbol(table, Special::when_purged)->address, -1);
  mark_interface_compilation(table);
  // Marking an interface compilation turns the value of _ui_macro_ from 0 to 1. Finding it under
  // its upper-case spelling also shows that lookup ignores case.
  EXPECT_EQ(find(table, "_UI_MACRO_")->value, 1);
}

// The predefined symbols are entered without the reserved-word check that
// every declared name goes through, which holds only while none of their
// names is a built-in command, in either mode.
TEST_F(SymbolTable, NoPredefinedNameIsABuiltInCommand) {
  ASSERT_EQ(table.global.in_declaration_order().size(), 18u);
  for (const auto& symbol : table.global.in_declaration_order()) {
    // Each name is checked with both values of find_command's second argument, so no mode may
    // claim a predefined name.
    EXPECT_EQ(vocabulary::find_command(symbol->name, false), nullptr) << symbol->name;
    EXPECT_EQ(vocabulary::find_command(symbol->name, true), nullptr) << symbol->name;
  }
}

TEST_F(SymbolTable, LocalHidesGlobalUntilTheBodyEnds) {
  Symbol* global = variable("Count", true);
  Symbol* local = variable("COUNT", false);
  // "count" finds the local "COUNT" ahead of the global "Count". After end_local_scope only the
  // global is left to match.
  EXPECT_EQ(find(table, "count"), local);
  end_local_scope(table);
  EXPECT_EQ(find(table, "count"), global);
}

TEST_F(SymbolTable, RepeatedNameInOneScopeIsADuplicate) {
  Symbol* first = variable("x", true);
  Created again{};
  // Creating "X" in the same global scope as "x" counts as a duplicate because case is ignored.
  // The report gives the new declaration's position (4,9) and exits with code 2.
  int code = exit_code_of([&] { again = create_in_scope(table, "X", {0, 4, 9}, true, false); });
  EXPECT_EQ(code, 2);  // a duplicate identifier ends the run
  EXPECT_EQ(output(), "Error   2327  (4,9)      duplicate identifier 'X'\n");
  // Quietly, the existing record comes back.
  Created quiet = create_in_scope(table, "x", {0, 5, 1}, true, true);
  EXPECT_TRUE(quiet.existed);
  EXPECT_EQ(quiet.symbol, first);
}

TEST_F(SymbolTable, BuiltInCommandNamesAreReserved) {
  int code = exit_code_of([] { refuse_reserved_name("addline", {0, 2, 7}, false); });
  EXPECT_EQ(code, 2);
  EXPECT_EQ(output(), "Error   2342  (2,7)      Reserved keyword 'addline'\n");
}

TEST_F(SymbolTable, EndOfScopeReportsAtTheDeclaration) {
  Symbol* unused = variable("Unused", false, {0, 3, 5});
  Symbol* written = variable("Written", false, {0, 4, 5});
  written->flags |= flag::definition;
  Symbol* called = create_in_scope(table, "Later", {0, 6, 7}, false, false).symbol;
  called->kind = Kind::procedure;
  called->flags |= flag::used;
  Symbol* fine = variable("Fine", false, {0, 8, 1});
  fine->flags |= flag::used | flag::definition;
  Symbol* constant = variable("Limit", false, {0, 9, 1});
  constant->flags |= flag::constant;
  (void)unused;
  // Unused has no flags, so it gets note 0001. Written has only the definition flag, so it gets
  // note 0002. Later is a used procedure with no definition, so it gets error 2224. Fine is both
  // used and defined and Limit is a constant, so neither is reported, and the local scope is
  // emptied afterwards.
  end_local_scope(table);
  EXPECT_EQ(output(),
            "Note    0001  (3,5)      'Unused' declared but never used\n"
            "Note    0002  (4,5)      'Written' is assigned a value but never used\n"
            "Error   2224  (6,7)      'Later' declared but not defined\n");
  EXPECT_TRUE(table.local.empty());
}

TEST_F(SymbolTable, RegisterSetMembersAreCheckedWithTheirFullName) {
  Symbol* set = variable("Regs", true, {0, 2, 9});
  set->type = type::register_set;
  set->flags |= flag::used | flag::definition;
  set->members = std::make_unique<Scope>();
  auto member = std::make_unique<Symbol>();
  member->kind = Kind::variable;
  member->name = "ax";
  member->parent = set;
  member->file = 0;
  member->line = 2;
  member->column = 15;
  // The set itself is used and defined, so only its member is reported. The message names it as
  // "Regs.ax" and uses the member's own position (2,15).
  set->members->add(std::move(member));
  end_global_scope(table);
  EXPECT_EQ(output(), "Note    0001  (2,15)     'Regs.ax' declared but never used\n");
}

TEST_F(SymbolTable, ForwardModeSilencesTheChecks) {
  variable("Param", false);
  // Passing false as the second argument suppresses every end-of-scope report.
  end_local_scope(table, false);  // as for the parameters of a forward declaration
  EXPECT_EQ(output(), "");
}

TEST_F(SymbolTable, PublicsTableInNameOrder) {
  special_symbol(table, Special::main)->address = 0x10;
  special_symbol(table, Special::main)->flags |= flag::public_;  // Main is never listed by its name
  Symbol* beta = create_in_scope(table, "Beta", {}, true, false).symbol;
  beta->flags |= flag::public_;
  beta->address = 0x20;
  Symbol* alpha = create_in_scope(table, "alpha", {}, true, false).symbol;
  alpha->flags |= flag::public_ | flag::protected_;
  alpha->address = 0x30;
  create_in_scope(table, "Hidden", {}, true, false).symbol->address = 0x40;
  // Hidden lacks the public flag and is left out. Records are ordered by name ignoring case, which
  // puts alpha before Beta. Main is written as "++main++", and '+' (0x2B) sorts before any letter,
  // so it comes first.
  collect_publics(publics, table, true, false);
  // Each record: 16-bit (name length + 12), 16-bit address, kind byte,
  // 8 zero bytes, name length byte, name. Total 4 + (14+8) + (14+5) + (14+4) = 63.
  const std::vector<std::uint8_t> expected = {
      0x3F, 0x00, 0x03, 0x00,                                   // 63 bytes, 3 records
      0x14, 0x00, 0x10, 0x00, 0x01, 0, 0, 0, 0, 0, 0, 0, 0, 8,  // ++main++: 8+12=20, 0x10, kind 1
      '+', '+', 'm', 'a', 'i', 'n', '+', '+',
      0x11, 0x00, 0x30, 0x00, 0x02, 0, 0, 0, 0, 0, 0, 0, 0, 5,  // alpha: 5+12=17, 0x30, protected
      'a', 'l', 'p', 'h', 'a',
      0x10, 0x00, 0x20, 0x00, 0x00, 0, 0, 0, 0, 0, 0, 0, 0, 4,  // Beta: 4+12=16, 0x20, public
      'B', 'e', 't', 'a'};
  EXPECT_EQ(publics.table, expected);
  // When the fourth argument is true, only the 4-byte header is written: size 4 and zero records.
  collect_publics(publics, table, true, true);  // built-in macro source mode writes no records
  EXPECT_EQ(publics.table, (std::vector<std::uint8_t>{4, 0, 0, 0}));
}

TEST_F(SymbolTable, TooManyPublicsIsFatal) {
  // Each 64-character name adds 78 bytes; 102 of them reach 4 + 102 * 78 = 7960,
  // and the 103rd would reach 8038, past the 8000-byte area.
  for (int i = 0; i < 103; ++i) {
    // Because 100 + i stays between 100 and 202, every name is 61 + 3 = 64 characters long and all
    // names are distinct.
    std::string name = std::string(61, 'p') + std::to_string(100 + i);
    create_in_scope(table, name, {}, true, false).symbol->flags |= flag::public_;
  }
  int code = exit_code_of([&] { collect_publics(publics, table, false, false); });
  EXPECT_EQ(code, 2);
  EXPECT_EQ(output(), "Error   2315  (0,0)      Too many publics\n");
}

TEST_F(SymbolTable, CommandLineSymbolsAreIntegerConstants) {
  define_command_line_symbol(table, "DEBUG", 1, false);
  Symbol* symbol = find(table, "debug");
  ASSERT_NE(symbol, nullptr);
  EXPECT_EQ(symbol->type, type::integer);
  EXPECT_EQ(symbol->flags, flag::predefined);
  EXPECT_EQ(symbol->line, -1);
}

TEST_F(SymbolTable, ManyNamesInSortedOrderStayFast) {
  // Declaring names in sorted order must not degrade into a list.
  for (int i = 0; i < 50000; ++i) create_in_scope(table, "n" + std::to_string(100000 + i), {}, true, false);
  // "N149999" is the last name inserted (100000 + 49999). It is looked up in upper case.
  EXPECT_NE(find(table, "N149999"), nullptr);
}

TEST(Scope, FindsEveryNameInAnyLetterCaseAfterGrowing) {
  Scope scope;
  for (int i = 0; i < 1000; ++i) {
    auto symbol = std::make_unique<Symbol>();
    symbol->name = "Name_" + std::to_string(i);
    scope.add(std::move(symbol));
  }
  for (int i = 0; i < 1000; ++i) {
    std::string number = std::to_string(i);
    // The names are stored as "Name_" followed by a number, and both the all-upper and all-lower
    // spellings must find the stored record.
    for (const std::string& spelling : {"NAME_" + number, "name_" + number}) {
      Symbol* found = scope.find(spelling);
      ASSERT_NE(found, nullptr) << spelling;
      EXPECT_EQ(found->name, "Name_" + number);
    }
  }
  // Only whole names match. "Name_1000" was never added, and the prefix "Name_" alone is not a
  // name.
  EXPECT_EQ(scope.find("Name_1000"), nullptr);
  EXPECT_EQ(scope.find("Name_"), nullptr);
  scope.clear();
  EXPECT_EQ(scope.find("Name_1"), nullptr);
  EXPECT_TRUE(scope.empty());
}

TEST(Scope, NameOrderFoldsToUpperCaseBeforeComparingBytes) {
  // Folded: B, A_, A1, AB, A. Digits (0x31) sort before letters (0x41..),
  // "_" (0x5F) after them, and a name that ends first comes first.
  Scope scope;
  for (const char* name : {"b", "A_", "a1", "AB", "a"}) {
    auto symbol = std::make_unique<Symbol>();
    symbol->name = name;
    scope.add(std::move(symbol));
  }
  std::vector<std::string> order;
  scope.for_each_in_name_order([&](Symbol& symbol) { order.push_back(symbol.name); });
  // Compared after folding: "A" is a prefix of the rest, so it comes first. Then A1 (0x31) sorts
  // before AB (0x42), which sorts before A_ (0x5F). "B" comes last, and each name keeps its stored
  // spelling.
  EXPECT_EQ(order, (std::vector<std::string>{"a", "a1", "AB", "A_", "b"}));
}
