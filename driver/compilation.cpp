#include "driver/compilation.h"

#include "codegen/code_buffer.h"
#include "codegen/fixups.h"
#include "codegen/line_table.h"
#include "compiler/compiling_state.h"
#include "compiler/configuration_section.h"
#include "compiler/context.h"
#include "compiler/debug_records.h"
#include "compiler/description_lines.h"
#include "compiler/help_definitions.h"
#include "compiler/key_bindings.h"
#include "compiler/map_entries.h"
#include "compiler/menus.h"
#include "compiler/whole_source.h"
#include "diagnostics/console.h"
#include "diagnostics/diagnostics.h"
#include "driver/compilation_state.h"
#include "files/dependency_file.h"
#include "files/file_names.h"
#include "files/file_table.h"
#include "files/options.h"
#include "files/termination.h"
#include "install/installation.h"
#include "output/compiled_image.h"
#include "output/builtin_source.h"
#include "output/compiled_macro.h"
#include "output/debugger_info.h"
#include "output/map_file.h"
#include "source/source_files.h"
#include "source/source_reader.h"
#include "symbols/publics.h"
#include "symbols/symbol_table.h"

namespace driver {
namespace {

// Every file the run may write, the map first, as it is created first.
std::vector<std::string> planned_outputs(compiler::Context& cx) {
  const files::Options& options = cx.options;
  const files::FileNames& completed = cx.file_names;
  std::vector<std::string> names;
  if (options.map) names.push_back(completed.map);
  if (options.burn_in) {
    const std::vector<std::string> installed = install::installation_outputs(cx);
    names.insert(names.end(), installed.begin(), installed.end());
    return names;
  }
  names.push_back(completed.output);
  if (!options.builtin_source) return names;
  names.push_back(completed.header);
  if (source::internal_mode(cx.sources) && options.debug_info)
    names.push_back(files::complete_output_file_name(cx.given_directories, true, ".mac", completed.source,
                                                     completed.output));
  return names;
}

// Checked before the source is compiled, so that an output name that is
// the source itself, an include read later or another output of the run is
// refused before anything is written or removed.
void complete_output_names(compiler::Context& cx) {
  const files::Options& options = cx.options;
  const files::RunFiles run = cx.run_files();
  files::complete_output_name(run);
  if (options.builtin_source) files::complete_header_name(run);
  files::complete_map_name(run);
  files::refuse_outputs_in_one_file(run.output, planned_outputs(cx));
  if (!options.burn_in) files::declare_output_name(run.table, run.names.output);
  if (options.builtin_source) files::declare_output_name(run.table, run.names.header);
  files::declare_dependency_file(run);
}

// Kept only once written whole: a map that fails on the way (a full disk,
// a file-size limit) leaves the old one as it was.
void write_and_keep_map_file(compiler::Context& cx, const output::CompiledImage& image) {
  output::write_map_file(cx, image);
  int map = cx.output_files.map_record;
  if (map != files::no_record) files::set_delete_mark(cx.file_table, map, false);
}

// After a compilation without errors the old outputs are no stale files:
// should writing the new ones fail, every old one stays as it was.
void begin_outputs(compiler::Context& cx) {
  if (diagnostics::diagnostics_state().error_count == 0) cx.output_files.outputs_begun = true;
}

std::int32_t entry_point(const compiler::Context& cx, symbols::Special which) {
  const symbols::Symbol* symbol = symbols::special_symbol(cx.symbols, which);
  return symbol->has(symbols::flag::defined) ? symbol->address : -1;
}

// Public symbols and key definitions with a table, in declaration order.
void collect_members(const compiler::Context& cx, output::CompiledImage& image) {
  for (const auto& symbol : cx.symbols.global.in_declaration_order()) {
    if (symbol->has(symbols::flag::public_)) image.code_members.push_back({symbol->name, symbol->address});
    if (symbol->kind == symbols::Kind::key_definition && symbol->address >= 0)
      image.key_table_members.push_back({symbol->name, symbol->address});
  }
}

output::DebuggerRecords debugger_records(compiler::Context& cx) {
  const compiler::DebugRecordsState& collected = cx.debug_records;
  output::DebuggerRecords records;
  records.present = collected.collecting;
  if (!records.present) return records;
  records.procedures = collected.procedures;
  records.local_declarations = collected.local_declarations;
  records.global_declarations = collected.global_declarations;
  records.procedure_records = compiler::procedure_records(cx);
  records.variables = collected.variables;
  records.lines = codegen::line_items(cx.lines);
  records.files = source::debug_file_records(cx.sources.files);
  return records;
}

output::CompiledImage assemble_compiled_image(compiler::Context& cx) {
  const compiler::DescriptionState& descriptions = cx.descriptions;
  output::CompiledImage image;
  image.entry_points = {entry_point(cx, symbols::Special::main), entry_point(cx, symbols::Special::when_loaded),
                        entry_point(cx, symbols::Special::when_purged), entry_point(cx, symbols::Special::main_menu)};
  image.first_description_line = descriptions.first_line;
  image.further_description_records = descriptions.further_lines;
  image.publics_table = cx.publics.table;
  image.key_table_area = cx.key_area.bytes;
  image.prompt_keys_offset = cx.key_bindings.prompt_keys_offset;
  std::span<const std::uint8_t> code = codegen::code_bytes(cx.code_buffer);
  image.code.assign(code.begin(), code.end());
  collect_members(cx, image);
  image.debugger = debugger_records(cx);
  image.map_entries = cx.map_entries.entries;
  image.map_totals = cx.map_entries.totals;
  image.configuration_area = cx.configuration.image;
  image.configuration_present = cx.configuration.present;
  image.key_assignments_offset = cx.help_definitions.key_assignments_offset;
  return image;
}

// In internal mode the debugger information of the built-in macros goes
// into a compiled macro file of its own, named as without -a.
void write_builtin_outputs(compiler::Context& cx, const output::CompiledImage& image) {
  output::write_builtin_macro_source(cx, image);
  if (!source::internal_mode(cx.sources) || !cx.options.debug_info) return;
  output::write_debugger_information_file(cx, image.debugger);
}

// The compiled macro file, or with burn-in the interface installed into the
// editor.
void finish_output(compiler::Context& cx, const output::CompiledImage& image) {
  if (cx.options.burn_in)
    install::install_interface(cx, image);
  else
    output::write_compiled_macro_file(cx, image);
}

}  // namespace

void open_main_source(compiler::Context& cx) {
  files::complete_source_name(cx.run_files());
  source::open_source(cx.sources, cx.run_files(), cx.file_names.source);
  cx.termination.main_source_opened = true;
  diagnostics::say("");
  diagnostics::name_file(0);
}

// The steps after the last token, in their order.
void finish_top_level(compiler::Context& cx) {
  const compiler::CompilingState& compiled = cx.compiling;
  symbols::collect_publics(cx.publics, cx.symbols,
                           compiled.body_begun || compiled.key_assignment_seen, cx.options.builtin_source);
  compiler::write_key_tables(cx);
  symbols::end_global_scope(cx.symbols,
                            [&cx](const symbols::Symbol& variable) { compiler::add_variable_record(cx, variable, 0); });
  compiler::close_variable_records(cx);
  codegen::resolve_reference_table(cx.fixups, cx.code_buffer);
  compiler::place_key_labels(cx);
}

void run_compilation(compiler::Context& cx) {
  if (cx.options.burn_in) symbols::mark_interface_compilation(cx.symbols);
  codegen::initialise_code_buffer(cx.code_buffer);
  compiler::start_debug_records(cx, cx.options.debug_info);
  open_main_source(cx);
  complete_output_names(cx);
  files::create_map_file(cx.run_files());
  compiler::compile_whole_source(cx);
  finish_top_level(cx);
  const output::CompiledImage image = assemble_compiled_image(cx);
  begin_outputs(cx);
  write_and_keep_map_file(cx, image);
  if (cx.options.builtin_source)
    write_builtin_outputs(cx, image);
  else
    finish_output(cx, image);
}

}  // namespace driver
