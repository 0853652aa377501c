// Reading and changing the editor's settings at run time: Query, Set and
// Toggle, the internal forms and cfgint/cfgstr, compiled inside a procedure
// body. Byte values used below:
//   0x9D PUSH     0x9F PUSHINT  0xA4 LDZERO   0xA5 LDONE    0xA6 LDLITBYTE
//   0xA7 LDLITINT 0xAA LDLOCADDR 0xAB LDLOCB  0xBA LDSTR    0xBC STSTR
//   0xC6 QRYINT   0xC7 QRYSTR   0xC8 SETINT   0xC9 SETSTR   0xCA TOGGLE
// A command code c from 256 up is the prefix 247 + (c >> 8) and the low byte
// (0x20D: 0xF9 0x0D; 768: 0xFA 0x00).
// Setting numbers: word n lies at 3611 + 2n, so TabWidth (3923) is word 156
// (0x9C) and Insert (3911) word 150 (0x96); HelpFile is string 0, FontName
// string 23 (0x17).
#include "compiler/argument_list.h"
#include "bound_module_records.h"
#include "compiler/calls.h"
#include "compiler/context.h"
#include "compiler/setting_calls.h"
#include "expression_test_support.h"
#include "source/token.h"
#include "symbols/symbol_table.h"
#include "vocabulary/command_table.h"

#include <string>

namespace {

using Bytes = omlc_test::CodeBytes;
namespace type = symbols::type;

// n is a local integer at -4, the only local, so the first temporary of
// capacity 255 lies at -(4 + 255 + 2) = -261 (0xFEFB).
class SettingCalls : public omlc_test::ExpressionTest {
 protected:
  void SetUp() override {
    ExpressionTest::SetUp();
    declared_locals = 4;
    local_integer("n", -4);
  }

  // The source is one call of a built-in command, compiled as a statement.
  Bytes statement(const std::string& source_text) {
    begin(source_text);
    const std::string name = source::current_token(omlc_test::tokens()).text;
    compiler::compile_call_statement(cx, {nullptr, vocabulary::find_command(name, internal_mode)});
    EXPECT_EQ(current_code(), source::token_code::end_of_input) << source_text;
    return code();
  }
};

TEST_F(SettingCalls, QuerySetAndToggleAddressSettingsByTheirNumbers) {
  const omlc_test::CodeCase cases[] = {
      {"Toggle(Insert)", {0xCA, 0x96}},       // TOGGLE word 150
      {"Query(TabWidth)", {0xC6, 0x9C}},      // QRYINT word 156
      {"Query(HelpFile)", {0xC7, 0x00}},      // QRYSTR string 0
      {"Query(Break)", {0xC6, 0xB1}},         // the keyword names the variable too: word 177 (3965)
      {"Set(TabWidth, 3)", {0xA6, 0x03, 0xC8, 0x9C}},  // LDLITBYTE 3, SETINT 156
      {"Set(FontName, \"ab\")",
       {0xBA, 0x02, 0x00, 0x61, 0x62, 0xC9, 0x17}},  // LDSTR "ab", SETSTR 23
      // Variables reached through commands: BlockBegCol (0x20D) is read by
      // its command; Attr (0x202) is changed by its command with the value
      // pushed and read by the command after it (0x203).
      {"Query(BlockBegCol)", {0xF9, 0x0D}},
      {"Query(Attr)", {0xF9, 0x03}},
      {"Set(Attr, n)", {0xAB, 0xFC, 0x9F, 0xF9, 0x02}},  // LDLOCB -4, PUSHINT, command 0x202
  };
  for (const omlc_test::CodeCase& c : cases) EXPECT_EQ(statement(c.source), c.code) << c.source;
  EXPECT_EQ(output(), "");
}

TEST_F(SettingCalls, QueryResultsHaveTheVariablesTypes) {
  compile("Query(Insert)");
  EXPECT_EQ(result.type, type::boolean);
  compile("Query(FontName)");
  EXPECT_EQ(result.type, type::string);
}

// Inside an argument list the string is copied into a temporary, so the
// callee gets a value of its own: LDLOCADDR -261, PUSH, QRYSTR 23, STSTR 255.
TEST_F(SettingCalls, QueriedStringInAnArgumentListIsCopied) {
  begin("Query(FontName)");
  const symbols::Parameter list[] = {{type::string, 1}};
  compiler::compile_argument_list(cx, {"Test", 0, list});
  EXPECT_EQ(code(), Bytes({0xAA, 0xFB, 0xFE, 0x9D, 0xC7, 0x17, 0xBC, 0xFF}));
}

// The internal forms push the setting number as an integer and call
// commands 768 to 772.
TEST_F(SettingCalls, InternalFormsCallTheEditorWithTheNumber) {
  internal_mode = true;
  const omlc_test::CodeCase cases[] = {
      {"QueryInt(5)", {0xA6, 0x05, 0x9F, 0xFA, 0x00}},
      {"QueryStr(1)", {0xA5, 0x9F, 0xFA, 0x01}},
      {"SetInt(n, 1)", {0xAB, 0xFC, 0x9F, 0xA5, 0xFA, 0x02}},
      {"SetStr(0, \"ab\")", {0xA4, 0x9F, 0xBA, 0x02, 0x00, 0x61, 0x62, 0xFA, 0x03}},
      {"ToggleInt(0)", {0xA4, 0x9F, 0xFA, 0x04}},
  };
  for (const omlc_test::CodeCase& c : cases) EXPECT_EQ(statement(c.source), c.code) << c.source;
}

TEST_F(SettingCalls, ConfigurationNumbersAreConstantsInInternalMode) {
  internal_mode = true;
  EXPECT_EQ(compile("cfgint(TabWidth)"), Bytes({0xA7, 0x9C, 0x00}));  // LDLITINT 156
  EXPECT_TRUE(result.constant);
  EXPECT_EQ(result.value, 156);
  EXPECT_EQ(constant("cfgstr(FontName) + 1"), 24);
  EXPECT_EQ(output(), "");
}

TEST_F(SettingCalls, ConfigurationNumbersAreUnknownOutsideInternalMode) {
  compile("cfgint(TabWidth)");
  EXPECT_EQ(output(), "Error   2204  (1,1)      Unknown operand 'cfgint'\n");
}

TEST_F(SettingCalls, RefusedAccessesEndTheRun) {
  const struct {
    std::string source;
    std::string diagnostic;
  } cases[] = {
      {"Set(BlockBegCol, 1)", "Error   2301  (1,5)      Cannot Set 'BlockBegCol'\n"},  // read through its command only
      {"Set(MouseEnabled, 1)", "Error   2301  (1,5)      Cannot Set 'MouseEnabled'\n"},  // access flag 0x01
      {"Toggle(TabWidth)", "Error   2301  (1,8)      Cannot Toggle 'TabWidth'\n"},      // not a boolean
      // Internal only, and this is no internal source.
      {"Query(BorderFlags)", "Error   2336  (1,7)      configuration variable expected\n"},
      {"Query(Nothing)", "Error   2336  (1,7)      configuration variable expected\n"},
      // No place at all: the editor no longer has it.
      {"Query(LeftHandedMouse)",
       "Warning 1108  (1,7)      'LeftHandedMouse' not used in the Win32 version. Instead, use the Windows Control "
       "Panel to set this option\n"
       "Error   2301  (1,7)      Cannot Query 'LeftHandedMouse'\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(exit_code_of([&] { statement(c.source); }), 2) << c.source;
    EXPECT_EQ(output(), c.diagnostic) << c.source;
  }
}

TEST_F(SettingCalls, ConfigurationStringNumberOfANonString) {
  internal_mode = true;
  EXPECT_EQ(exit_code_of([&] { compile("cfgstr(TabWidth)"); }), 2);
  EXPECT_EQ(output(), "Error   2347  (1,8)      Invalid config string\n");
}

}  // namespace
