// dll and binary blocks compiled from the top level: the bytes they place
// in the code and what their procedures become.
#include "codegen/code_buffer.h"
#include "bound_module_records.h"
#include "codegen/fixups.h"
#include "codegen_test_support.h"
#include "compiler/context.h"
#include "compiler/whole_source.h"
#include "files/file_names.h"
#include "compiler_records.h"
#include "symbols/symbol_table.h"

#include <string>

using omlc_test::CodeBytes;
namespace flag = symbols::flag;

namespace {

// Used, defined, assigned, external, and not declared with "pascal".
constexpr std::uint32_t external_flags = 0x9A | flag::not_pascal;

class ExternalBlocks : public omlc_test::CompilerSourceTest {
 protected:
  // Compiles the whole text; the code it left.
  CodeBytes compile(const std::string& text) {
    codegen::initialise_code_buffer(omlc_test::code_buffer());
    codegen::initialise_reference_table(omlc_test::fixups());
    source::open_source(omlc_test::sources(), omlc_test::run_files(), write("main.s", text));
    compiler::compile_whole_source(cx);
    output();
    CodeBytes bytes;
    for (std::uint8_t b : codegen::code_bytes(omlc_test::code_buffer())) bytes.push_back(b);
    return bytes;
  }
  static const symbols::Symbol& procedure(const std::string& name) {
    const symbols::Symbol* found = omlc_test::symbol_table().global.find(name);
    static const symbols::Symbol none;
    EXPECT_NE(found, nullptr) << name;
    return found ? *found : none;
  }
};

}  // namespace

// s takes 3 bytes, so the block is padded with 13 NOPs to start at 16.
// First has no offset: it names the bytes after it, 85 and 195; data is a
// global placed in the block; Second lies 2 bytes into the block.
TEST_F(ExternalBlocks, BinaryBlockFromValues) {
  CodeBytes code = compile(
      "string s[1]\n"
      "binary\n"
      "  proc First()\n"
      "  85 195\n"
      "  integer data = 7\n"
      "  proc Second(integer x) : 2\n"
      "end\n");
  CodeBytes expected = {0, 0, 0};                       // s: length 0, capacity 1
  expected.insert(expected.end(), 13, 0x90);            // padding up to 16
  expected.insert(expected.end(), {85, 195, 7, 0, 0, 0});  // the bytes, then data
  EXPECT_EQ(code, expected);
  EXPECT_EQ(procedure("First").address, 16);
  EXPECT_EQ(procedure("Second").address, 18);
  for (const char* name : {"First", "Second"}) {
    EXPECT_EQ(procedure(name).external_start, 16) << name;
    EXPECT_EQ(procedure(name).flags, external_flags) << name;
  }
  EXPECT_TRUE(procedure("data").has(flag::used));  // declared in an external block
}

// The file's bytes make the block; the heads' offsets count from its start
// and their code is removed again. A block at a multiple of 16 has no
// padding.
TEST_F(ExternalBlocks, BinaryBlockFromAFile) {
  write("code.bin", std::string("\x55\xC3\x90\xC3", 4));
  omlc_test::file_names().source = path("main.s");
  CodeBytes code = compile("binary [\"code.bin\"]\n  proc pascal A() : 0\n  integer proc B(string s) : 3\nend\n");
  EXPECT_EQ(code, (CodeBytes{0x55, 0xC3, 0x90, 0xC3}));
  EXPECT_EQ(procedure("A").address, 0);
  EXPECT_EQ(procedure("A").flags, 0x9Au);  // pascal
  EXPECT_EQ(procedure("B").address, 3);
  EXPECT_EQ(procedure("B").type, symbols::type::integer);
  ASSERT_TRUE(procedure("B").parameters);
  EXPECT_EQ(procedure("B").parameters->front().passing, 4u);  // a string passed as 32 bits
}

// Two procedures, one of them pascal and one entered under another name:
// the header, the two entries, the library name and the entry names.
TEST_F(ExternalBlocks, DllBlockLayout) {
  CodeBytes code = compile("dll 'k.dll'\n  proc pascal P() : 'Q'\n  proc R(var string s : strval)\nend\n");
  EXPECT_EQ(code, (CodeBytes{0x80, 15, 0, 0, 0,           // 0: header, name at 15
                             0x00, 21, 0, 0, 0,           // 5: P, pascal, name at 21
                             0x20, 23, 0, 0, 0,           // 10: R, name at 23
                             'k', '.', 'd', 'l', 'l', 0,  // 15
                             'Q', 0,                      // 21
                             'R', 0}));                   // 23
  EXPECT_EQ(procedure("P").address, 5);
  EXPECT_EQ(procedure("R").address, 10);
  EXPECT_EQ(procedure("R").parameters->front().passing, 5u);  // strval
}
