#include "driver/compilation_state.h"

#include "compiler/constants.h"
#include "source/positions.h"

namespace driver {

Compilation::Compilation(const files::MemorySources* memory) {
  CompilationScope scope(*this);
  std::get<files::SourceProvider>(records_).memory = memory;
  // The lower folders reach up only through these.
  source::connect_diagnostics();
  compiler::connect_preprocessor();
  symbols::enter_predefined_symbols();
}

template <typename... Records>
ModuleRecords::Bindings CompilationScope::bind(std::tuple<Records...>& records) {
  return ModuleRecords::Bindings(std::get<Records>(records)...);
}

CompilationScope::CompilationScope(Compilation& compilation) : bindings_(bind(compilation.records_)) {}

}  // namespace driver
