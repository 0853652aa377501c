#include "driver/compilation_state.h"

#include "compiler/constants.h"
#include "source/positions.h"

namespace driver {
namespace {

// The lower folders reach up only through these.
void connect_folders() {
  diagnostics::set_diagnostics_hooks({source::current_token_position, source::reader_position,
                                      [](int file_number) { return source::source_file_name(file_number); },
                                      [](int file_number) { return source::include_chain(file_number); },
                                      [](int file_number) {
                                        return files::given_form(source::source_file_name(file_number));
                                      }});
  source::set_preprocessor_hooks({compiler::constant_expression, compiler::compile_define_directive});
}

}  // namespace

Compilation::Compilation(const files::Options& options, const files::MemorySources* memory) : options_(options) {
  CompilationScope scope(*this);
  std::get<files::SourceProvider>(records_).memory = memory;
  files::file_names() = files::given_file_names();
  connect_folders();
  symbols::enter_predefined_symbols();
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
