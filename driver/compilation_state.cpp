/*
 * Builds a compilation as one value: a tuple holding one record of each module type, and a
 * compiler::Context made from those records. The constructor binds the records to the current
 * thread through a CompilationScope while it sets up the source provider, the reader, the file
 * names and the predefined symbols, and connects diagnostics and the preprocessor.
 * CompilationScope does this binding by holding one ThreadBinding per record type for as long as
 * it lives.
 */
#include "driver/compilation_state.h"

#include "compiler/constants.h"
#include "compiler/context.h"
#include "source/positions.h"

namespace driver {

namespace {

// Each record is found by type with std::get, which compiles only because every type appears once
// in ModuleRecords. The order here follows the Context's members, not the tuple's.
compiler::Context context_of(const files::Options& options, ModuleRecords::Values& records) {
  return {
      options,
      std::get<codegen::CodeBufferState>(records),
      std::get<codegen::FixupState>(records),
      std::get<codegen::LineTableState>(records),
      std::get<symbols::SymbolTableState>(records),
      std::get<symbols::PublicsState>(records),
      std::get<interface::KeyTableAreaState>(records),
      std::get<files::FileNames>(records),
      std::get<files::FileTableState>(records),
      std::get<files::OutputState>(records),
      std::get<files::GivenDirectories>(records),
      std::get<files::TerminationState>(records),
      std::get<files::SourceProvider>(records),
      std::get<source::SourceState>(records),
      std::get<compiler::CompilingState>(records),
      std::get<compiler::DescriptionState>(records),
      std::get<compiler::BodyState>(records),
      std::get<compiler::MapEntriesState>(records),
      std::get<compiler::DebugRecordsState>(records),
      std::get<compiler::ExpressionState>(records),
      std::get<compiler::TemporaryState>(records),
      std::get<compiler::CallState>(records),
      std::get<compiler::StatementState>(records),
      std::get<compiler::ConfigurationState>(records),
      std::get<compiler::KeyBindingState>(records),
      std::get<compiler::MenuState>(records),
      std::get<compiler::HelpDefinitionsState>(records)};
}

}  // namespace

// Members are initialised in declaration order (options_, records_, then context_), so context_of
// sees default-constructed records and the compilation's own copy of the options, not the
// caller's.
Compilation::Compilation(const files::Options& options, const files::MemorySources* memory)
    : options_(options), context_(context_of(options_, records_)) {
  // The scope is held for the rest of the constructor, so the connect and enter calls below act on
  // this compilation's records rather than on whatever the thread had bound.
  CompilationScope scope(*this);
  files::SourceProvider& provider = std::get<files::SourceProvider>(records_);
  provider.memory = memory;
  provider.ordinary_files_only = options_.ordinary_inputs_only;
  std::get<source::SourceState>(records_).reader.internal_forced = options_.internal_forced;
  std::get<files::FileNames>(records_) = files::given_file_names(options_);
  // The lower folders reach up only through these.
  source::connect_diagnostics();
  compiler::connect_preprocessor(context_);
  symbols::enter_predefined_symbols(std::get<symbols::SymbolTableState>(records_));
}

// Delegating first gives a fully set-up compilation. Then the console, diagnostics and given
// directories are overwritten by copy assignment from the asking one.
Compilation::Compilation(const files::Options& options, const Compilation& asking) : Compilation(options) {
  std::get<diagnostics::ConsoleState>(records_) = std::get<diagnostics::ConsoleState>(asking.records_);
  std::get<diagnostics::DiagnosticsState>(records_) = std::get<diagnostics::DiagnosticsState>(asking.records_);
  std::get<files::GivenDirectories>(records_) = std::get<files::GivenDirectories>(asking.records_);
}

// The pack of record types is expanded to build one ThreadBinding for each record, in tuple order.
template <typename... Records>
ModuleRecords::Bindings CompilationScope::bind(std::tuple<Records...>& records) {
  return ModuleRecords::Bindings(std::get<Records>(records)...);
}

CompilationScope::CompilationScope(Compilation& compilation)
    : bindings_(bind(compilation.records_)) {}

}  // namespace driver
