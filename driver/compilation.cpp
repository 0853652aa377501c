#include "driver/compilation.h"

#include "codegen/code_buffer.h"
#include "codegen/fixups.h"
#include "diagnostics/console.h"
#include "diagnostics/diagnostics.h"
#include "driver/compilation_driver.h"
#include "driver/run_settings.h"
#include "files/file_names.h"
#include "files/file_table.h"
#include "files/termination.h"
#include "output/compiled_macro.h"
#include "output/debugger_info.h"
#include "output/map_file.h"
#include "source/source_reader.h"
#include "symbols/publics.h"
#include "symbols/symbol_table.h"

namespace driver {
namespace {

CompilationFacts facts;

void open_main_source() {
  files::complete_source_name();
  source::open_source(run_settings().source_name);
  files::termination_state().main_source_opened = true;
  diagnostics::say("");
  diagnostics::name_file(0);
}

void complete_output_names() {
  files::complete_output_name();
  if (run_settings().builtin_source) files::complete_header_name();
}

void finish_top_level() {
  symbols::collect_publics(facts.body_begun || facts.key_assignment_seen, run_settings().builtin_source);
  symbols::end_global_scope();
  codegen::resolve_reference_table();
}

void keep_map_file() {
  int map = files::output_state().map_record;
  if (map != files::no_record) files::set_delete_mark(map, false);
}

std::int32_t entry_point(symbols::Special which) {
  const symbols::Symbol* symbol = symbols::special_symbol(which);
  return symbol->has(symbols::flag::defined) ? symbol->address : -1;
}

void write_compiled_macro() {
  const DescriptionState& descriptions = description_state();
  output::CompiledMacroInput input;
  input.entry_points = {entry_point(symbols::Special::main), entry_point(symbols::Special::when_loaded),
                        entry_point(symbols::Special::when_purged), entry_point(symbols::Special::main_menu)};
  input.first_description_line = descriptions.first_line;
  input.further_description_records = descriptions.further_lines;
  input.publics_table = symbols::publics_table();
  input.code = codegen::code_bytes();
  std::vector<std::uint8_t> debugger_information = output::debugger_information_bytes();
  input.debugger_information = debugger_information;
  output::write_compiled_macro_file(input);
}

}  // namespace

CompilationFacts& compilation_facts() { return facts; }
void reset_compilation_facts() { facts = CompilationFacts{}; }

void run_compilation() {
  if (run_settings().burn_in) symbols::mark_interface_compilation();
  codegen::initialise_code_buffer();
  output::start_debugger_info();
  open_main_source();
  complete_output_names();
  files::create_map_file();
  compile_whole_source();
  finish_top_level();
  keep_map_file();
  output::write_map_summary();
  if (!run_settings().builtin_source) write_compiled_macro();
  files::terminate_run();
}

}  // namespace driver
