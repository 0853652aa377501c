#pragma once
// The records of every module up to compiler/, started as a compilation
// starts them, for tests of the compiler, of what the preprocessor hands to
// it (#if, #define), and of the modules that need a whole run's records;
// without the driver.
#include "codegen/code_buffer.h"
#include "codegen/fixups.h"
#include "codegen/line_table.h"
#include "compiler/calls.h"
#include "compiler/code_body.h"
#include "compiler/compiling_state.h"
#include "compiler/configuration_section.h"
#include "compiler/constants.h"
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
#include "interface/key_tables.h"
#include "source_test_support.h"

namespace omlc_test {

using CompilerRecordList = SourceRecordList::With<
    codegen::CodeBufferState, codegen::FixupState, codegen::LineTableState, interface::KeyTableAreaState,
    compiler::CompilingState, compiler::DescriptionState, compiler::BodyState, compiler::MapEntriesState,
    compiler::DebugRecordsState, compiler::ExpressionState, compiler::TemporaryState, compiler::CallState,
    compiler::StatementState, compiler::ConfigurationState, compiler::KeyBindingState, compiler::MenuState,
    compiler::HelpDefinitionsState>;

class CompilerRecords : public SourceRecordsOf<CompilerRecordList> {
 public:
  CompilerRecords() { compiler::connect_preprocessor(cx); }
  void restart(const files::Options& options = {}) {
    SourceRecordsOf<CompilerRecordList>::restart(options);
    compiler::connect_preprocessor(cx);
  }

  // Over the records, which a restart makes again in the same places.
  compiler::Context cx{
      options(),
      record<codegen::CodeBufferState>(),
      record<codegen::FixupState>(),
      record<codegen::LineTableState>(),
      record<symbols::SymbolTableState>(),
      record<symbols::PublicsState>(),
      record<interface::KeyTableAreaState>(),
      record<files::FileNames>(),
      record<files::FileTableState>(),
      record<files::OutputState>(),
      record<files::GivenDirectories>(),
      record<files::TerminationState>(),
      record<files::SourceProvider>(),
      record<source::SourceState>(),
      record<compiler::CompilingState>(),
      record<compiler::DescriptionState>(),
      record<compiler::BodyState>(),
      record<compiler::MapEntriesState>(),
      record<compiler::DebugRecordsState>(),
      record<compiler::ExpressionState>(),
      record<compiler::TemporaryState>(),
      record<compiler::CallState>(),
      record<compiler::StatementState>(),
      record<compiler::ConfigurationState>(),
      record<compiler::KeyBindingState>(),
      record<compiler::MenuState>(),
      record<compiler::HelpDefinitionsState>()};
};

// A test's compiler functions work on the records of its compilation.
class CompilerTest : public CapturedRunTest<CompilerRecords> {
 protected:
  compiler::Context& cx = compilation.cx;
};
class CompilerSourceTest : public SourceTestOn<CompilerRecords> {
 protected:
  compiler::Context& cx = compilation.cx;
};

}  // namespace omlc_test
