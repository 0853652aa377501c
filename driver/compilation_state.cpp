#include "driver/compilation_state.h"

#include "compiler/constants.h"
#include "source/positions.h"

namespace driver {

Compilation::Compilation(const files::Options& options, const files::MemorySources* memory) : options_(options) {
  CompilationScope scope(*this);
  std::get<files::SourceProvider>(records_).memory = memory;
  std::get<files::FileNames>(records_) = files::given_file_names();
  // The lower folders reach up only through these.
  source::connect_diagnostics();
  compiler::connect_preprocessor();
  symbols::enter_predefined_symbols(std::get<symbols::SymbolTableState>(records_));
}

Compilation::Compilation(const files::Options& options, const Compilation& asking) : Compilation(options) {
  std::get<diagnostics::ConsoleState>(records_) = std::get<diagnostics::ConsoleState>(asking.records_);
  std::get<diagnostics::DiagnosticsState>(records_) = std::get<diagnostics::DiagnosticsState>(asking.records_);
  std::get<files::GivenDirectories>(records_) = std::get<files::GivenDirectories>(asking.records_);
}

template <typename... Records>
ModuleRecords::Bindings CompilationScope::bind(std::tuple<Records...>& records) {
  return ModuleRecords::Bindings(std::get<Records>(records)...);
}

CompilationScope::CompilationScope(Compilation& compilation)
    : options_(compilation.options_), bindings_(bind(compilation.records_)) {}

}  // namespace driver
