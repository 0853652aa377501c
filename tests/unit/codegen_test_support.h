#pragma once
// A fresh code buffer and fixup tables inside a procedure body, and the
// code read back as numbers for comparison with hand-made byte lists.
#include "codegen/code_buffer.h"
#include "codegen/fixups.h"
#include "diagnostics/console.h"
#include "compiler/compiling_state.h"
#include "test_support.h"

#include <vector>

namespace omlc_test {

using CodeBytes = std::vector<int>;

class CodegenTest : public CompilerTest {
 protected:
  void SetUp() override {
    CompilerTest::SetUp();
    diagnostics::console_state().quiet = true;
    codegen::initialise_code_buffer();
    codegen::initialise_reference_table();
    codegen::reset_block_table();
    compiler::block_state().context = compiler::DeclarationContext::procedure;
  }
  static CodeBytes code() {
    CodeBytes bytes;
    for (std::uint8_t b : codegen::code_bytes()) bytes.push_back(b);
    return bytes;
  }
};

}  // namespace omlc_test
