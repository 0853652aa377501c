#pragma once
// One compilation as a value: the options it was given and the state of
// every module that takes part in a run, in one object that its caller owns.
// Constructing it is the start of a run (every record in its initial state,
// the predefined symbols entered);
// while a CompilationScope holds it, the modules on this thread work on its
// records, so two compilations on two threads share nothing.
#include "codegen/code_buffer.h"
#include "codegen/fixups.h"
#include "codegen/line_table.h"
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
#include "diagnostics/console.h"
#include "diagnostics/diagnostics.h"
#include "files/file_names.h"
#include "files/file_table.h"
#include "files/options.h"
#include "files/source_provider.h"
#include "files/termination.h"
#include "interface/key_tables.h"
#include "platform/thread_binding.h"
#include "source/source_state.h"
#include "symbols/publics.h"
#include "symbols/symbol_table.h"

#include <tuple>

namespace driver {

template <typename... Records>
struct RecordList {
  using Values = std::tuple<Records...>;
  using Bindings = std::tuple<platform::ThreadBinding<Records>...>;
};

// Every module's record, from the bottom of the module order up.
using ModuleRecords = RecordList<
    diagnostics::ConsoleState, diagnostics::DiagnosticsState, diagnostics::DiagnosticsHooks,
    files::FileNames, files::FileTableState, files::OutputState, files::GivenDirectories,
    files::TerminationState, files::SourceProvider,
    source::SourceState,
    symbols::SymbolTableState, symbols::PublicsState,
    codegen::CodeBufferState, codegen::FixupState, codegen::LineTableState,
    interface::KeyTableAreaState,
    compiler::CompilingState, compiler::DescriptionState, compiler::BodyState, compiler::MapEntriesState,
    compiler::DebugRecordsState, compiler::ExpressionState, compiler::TemporaryState, compiler::CallState,
    compiler::StatementState, compiler::ConfigurationState, compiler::KeyBindingState, compiler::MenuState,
    compiler::HelpDefinitionsState>;

class Compilation {
 public:
  // Sources are read from disk, or from the caller's buffers where it gives
  // them (they must outlive the compilation).
  explicit Compilation(const files::Options& options, const files::MemorySources* memory = nullptr);
  // The compilation that the menu's answers lead to goes on with the
  // console of the one that asked them: what it showed, what it reported
  // and the folders of the names the user typed.
  Compilation(const files::Options& options, const Compilation& asking);
  Compilation(const Compilation&) = delete;
  Compilation& operator=(const Compilation&) = delete;

  const files::Options& options() const { return options_; }
  // What the compiler's functions work on: this compilation's records.
  compiler::Context& context() { return context_; }

 private:
  friend class CompilationScope;
  const files::Options options_;
  ModuleRecords::Values records_;
  compiler::Context context_;
};

// While it lives, the modules on this thread work on the compilation's
// records; at its end the thread goes back to what it worked on before.
class CompilationScope {
 public:
  explicit CompilationScope(Compilation& compilation);

 private:
  template <typename... Records>
  static ModuleRecords::Bindings bind(std::tuple<Records...>& records);
  ModuleRecords::Bindings bindings_;
};

}  // namespace driver
