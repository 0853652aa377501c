#include "driver/check.h"

#include "codegen/code_buffer.h"
#include "compiler/context.h"
#include "compiler/debug_records.h"
#include "compiler/whole_source.h"
#include "diagnostics/console.h"
#include "diagnostics/diagnostics.h"
#include "driver/command_line.h"
#include "driver/compilation.h"
#include "driver/compilation_state.h"
#include "files/file_names.h"
#include "files/file_table.h"
#include "files/options.h"
#include "source/source_files.h"
#include "symbols/symbol_table.h"
#include "vocabulary/name_order.h"

namespace driver {
namespace {

// Nothing goes to the console and nobody is asked anything: the caller
// owns standard input and output.
void start_silent_run() {
  diagnostics::console_state().silent = true;
  diagnostics::diagnostics_state().rendering = diagnostics::Rendering::none;
}

// Nobody is asked anything and only ordinary files are read; an interface
// (".ui") is compiled as for burning in, without the editor.
files::Options check_options(files::Options options, const std::string& source_name) {
  options.no_prompting = true;
  options.ordinary_inputs_only = true;
  if (vocabulary::same_name(files::extension_of(source_name), ".ui")) options.burn_in = true;
  return options;
}

void compile_without_output(compiler::Context& cx) {
  if (cx.options.burn_in) symbols::mark_interface_compilation(cx.symbols);
  codegen::initialise_code_buffer(cx.code_buffer);
  compiler::start_debug_records(cx, false);
  open_main_source(cx);
  compiler::compile_whole_source(cx);
  finish_top_level(cx);
}

void add_declared_names(const symbols::Scope& scope, std::vector<DeclaredName>& names) {
  for (const auto& symbol : scope.in_declaration_order())
    names.push_back({symbol->name, symbol->kind, symbol->type, symbol->flags, symbol->value, symbol->parameters,
                     {symbol->file, symbol->line, symbol->column}});
}

std::vector<DeclaredName> declared_globals(const compiler::Context& cx) {
  std::vector<DeclaredName> names;
  add_declared_names(cx.symbols.global, names);
  return names;
}

CheckResult collect_result(const compiler::Context& cx, CheckResult result) {
  result.records = diagnostics::diagnostics_state().records;
  const source::SourceFilesState& opened = cx.sources.files;
  for (int number = 0; number < source::source_file_count(opened); ++number)
    result.source_files.push_back(source::source_file_name(opened, number));
  result.globals = declared_globals(cx);
  result.exit_level = diagnostics::diagnostics_state().exit_level;
  return result;
}

}  // namespace

CheckResult check_source(const std::string& source_name, const std::vector<std::string>& options,
                         const files::MemorySources* memory) {
  std::vector<std::string> arguments = {"omlc"};
  arguments.insert(arguments.end(), options.begin(), options.end());
  arguments.push_back(source_name);
  const CommandLine line = read_command_line(arguments);
  Compilation compilation(check_options(line.options, source_name), memory);
  CompilationScope scope(compilation);
  compiler::Context& cx = compilation.context();
  start_silent_run();
  CheckResult locals_only;
  cx.symbols.local_scope_ending = [&locals_only](const symbols::Scope& local) {
    add_declared_names(local, locals_only.locals);
  };
  try {
    report_command_line(cx, line);
    if (line.mode == RunMode::compile) compile_without_output(cx);
  } catch (const diagnostics::RunStopped&) {
    // A fatal diagnostic ends the check as it ends a compilation.
  }
  cx.symbols.local_scope_ending = nullptr;
  // The compilation closes its sources as it ends; nothing was written, so
  // there is nothing for termination to remove.
  return collect_result(cx, std::move(locals_only));
}

}  // namespace driver
