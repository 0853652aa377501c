#pragma once
// A fresh code buffer and fixup tables inside a procedure body, and the
// code read back as numbers for comparison with hand-made byte lists. Only
// the records of the code generator and of what it reports through are
// bound, with the compiler's block state: jumps and string literals are
// emitted through the compiler, which reads it.
#include "bound_records.h"
#include "captured_run.h"
#include "codegen/code_buffer.h"
#include "codegen/fixups.h"
#include "codegen/line_table.h"
#include "diagnostics/console.h"
#include "compiler/compiling_state.h"

#include <vector>

namespace omlc_test {

using CodeBytes = std::vector<int>;

using CodegenRecords = ReportingRecords::With<codegen::CodeBufferState, codegen::FixupState,
                                              codegen::LineTableState, compiler::CompilingState>::Bound;

class CodegenTest : public CapturedRunTest<CodegenRecords> {
 protected:
  void SetUp() override {
    CapturedRunTest<CodegenRecords>::SetUp();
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
