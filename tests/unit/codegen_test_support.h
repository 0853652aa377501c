#pragma once
// A fresh code buffer and fixup tables inside a procedure body, and the
// code read back as numbers for comparison with hand-made byte lists. Only
// the records of the code generator and of what it reports through are
// bound, with the compiler's block state: jumps and string literals are
// emitted through the compiler, which reads it and reaches the code
// generator's records through the binding. The tests hand the same records
// to the code generator's functions.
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
    codegen::initialise_code_buffer(buffer);
    codegen::initialise_reference_table(fixups);
    codegen::reset_block_table(fixups, buffer, lines);
    compiler::block_state().context = compiler::DeclarationContext::procedure;
  }
  CodeBytes code() const {
    CodeBytes bytes;
    for (std::uint8_t b : codegen::code_bytes(buffer)) bytes.push_back(b);
    return bytes;
  }

  codegen::CodeBufferState& buffer = compilation.record<codegen::CodeBufferState>();
  codegen::FixupState& fixups = compilation.record<codegen::FixupState>();
  codegen::LineTableState& lines = compilation.record<codegen::LineTableState>();
};

}  // namespace omlc_test
