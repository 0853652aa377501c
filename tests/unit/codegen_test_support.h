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
#include "compiler/calls.h"
#include "compiler/code_body.h"
#include "compiler/compiling_state.h"
#include "compiler/configuration_section.h"
#include "compiler/context.h"
#include "compiler/debug_records.h"
#include "compiler/description_lines.h"
#include "compiler/expressions.h"
#include "compiler/help_definitions.h"
#include "compiler/key_bindings.h"
#include "compiler/map_entries.h"
#include "compiler/menus.h"
#include "compiler/statements.h"
#include "compiler/temporaries.h"

#include <vector>

namespace omlc_test {

using CodeBytes = std::vector<int>;

using CodegenRecords =
    ReportingRecords::With<codegen::CodeBufferState, codegen::FixupState, codegen::LineTableState,
                           symbols::SymbolTableState, symbols::PublicsState, interface::KeyTableAreaState,
                           source::SourceState, compiler::CompilingState, compiler::DescriptionState,
                           compiler::BodyState, compiler::MapEntriesState, compiler::DebugRecordsState,
                           compiler::ExpressionState, compiler::TemporaryState, compiler::CallState,
                           compiler::StatementState, compiler::ConfigurationState, compiler::KeyBindingState,
                           compiler::MenuState, compiler::HelpDefinitionsState>::Bound;

class CodegenTest : public CapturedRunTest<CodegenRecords> {
 protected:
  void SetUp() override {
    CapturedRunTest<CodegenRecords>::SetUp();
    diagnostics::console_state().quiet = true;
    codegen::initialise_code_buffer(buffer);
    codegen::initialise_reference_table(fixups);
    codegen::reset_block_table(fixups, buffer, lines);
    cx.compiling.block.context = compiler::DeclarationContext::procedure;
  }
  CodeBytes code() const {
    CodeBytes bytes;
    for (std::uint8_t b : codegen::code_bytes(buffer)) bytes.push_back(b);
    return bytes;
  }

  codegen::CodeBufferState& buffer = compilation.record<codegen::CodeBufferState>();
  codegen::FixupState& fixups = compilation.record<codegen::FixupState>();
  codegen::LineTableState& lines = compilation.record<codegen::LineTableState>();
  compiler::Context cx{
      compilation.options(),
      compilation.record<codegen::CodeBufferState>(),
      compilation.record<codegen::FixupState>(),
      compilation.record<codegen::LineTableState>(),
      compilation.record<symbols::SymbolTableState>(),
      compilation.record<symbols::PublicsState>(),
      compilation.record<interface::KeyTableAreaState>(),
      compilation.record<files::FileNames>(),
      compilation.record<files::FileTableState>(),
      compilation.record<files::OutputState>(),
      compilation.record<files::GivenDirectories>(),
      compilation.record<files::TerminationState>(),
      compilation.record<files::SourceProvider>(),
      compilation.record<source::SourceState>(),
      compilation.record<compiler::CompilingState>(),
      compilation.record<compiler::DescriptionState>(),
      compilation.record<compiler::BodyState>(),
      compilation.record<compiler::MapEntriesState>(),
      compilation.record<compiler::DebugRecordsState>(),
      compilation.record<compiler::ExpressionState>(),
      compilation.record<compiler::TemporaryState>(),
      compilation.record<compiler::CallState>(),
      compilation.record<compiler::StatementState>(),
      compilation.record<compiler::ConfigurationState>(),
      compilation.record<compiler::KeyBindingState>(),
      compilation.record<compiler::MenuState>(),
      compilation.record<compiler::HelpDefinitionsState>()};
};

}  // namespace omlc_test
