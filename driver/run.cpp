#include "driver/run.h"

#include "codegen/code_buffer.h"
#include "codegen/fixups.h"
#include "codegen/line_table.h"
#include "compiler/calls.h"
#include "compiler/code_body.h"
#include "compiler/compiling_state.h"
#include "compiler/configuration_section.h"
#include "compiler/constants.h"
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
#include "driver/command_line.h"
#include "driver/compilation.h"
#include "driver/compilation_driver.h"
#include "driver/menu.h"
#include "driver/multi_file.h"
#include "files/file_names.h"
#include "files/file_table.h"
#include "files/run_settings.h"
#include "files/termination.h"
#include "interface/key_tables.h"
#include "platform/console.h"
#include "source/debug_file_list.h"
#include "source/file_name_list.h"
#include "source/keyword_table.h"
#include "source/lexer.h"
#include "source/positions.h"
#include "source/preprocessor.h"
#include "source/source_reader.h"
#include "symbols/publics.h"
#include "symbols/symbol_table.h"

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

void end_as_invalid() {
  show_usage();
  diagnostics::raise_exit_level(2);
}

void run_mode(const std::vector<std::string>& arguments) {
  if (!platform::stdout_is_console()) files::run_settings().no_prompting = true;
  switch (read_command_line(arguments)) {
    case RunMode::invalid: end_as_invalid(); break;
    case RunMode::help: show_help(); break;
    case RunMode::version: show_version(); break;
    case RunMode::multi_file: run_multi_file(arguments.empty() ? std::string() : arguments[0]); break;
    case RunMode::menu:
      if (run_menu()) run_compilation();
      break;
    case RunMode::compile: run_compilation(); break;
  }
}

}  // namespace

void reset_all() {
  diagnostics::reset_console();
  diagnostics::reset_diagnostics();
  files::reset_file_table();
  files::reset_output_state();
  files::reset_given_directories();
  files::reset_termination();
  source::reset_file_name_list();
  source::reset_source_reader();
  source::reset_debug_file_list();
  source::reset_lexer();
  source::reset_preprocessor();
  source::reset_keyword_table();
  files::reset_run_settings();
  symbols::reset_symbol_table();
  symbols::reset_publics();
  compiler::reset_compiling_state();
  compiler::reset_descriptions();
  compiler::reset_body_state();
  compiler::reset_map_entries();
  compiler::reset_debug_records();
  codegen::reset_code_buffer();
  codegen::reset_fixups();
  codegen::reset_line_table();
  compiler::reset_expressions();
  compiler::reset_temporaries();
  compiler::reset_calls();
  compiler::reset_statements();
  compiler::reset_configuration();
  compiler::reset_key_bindings();
  interface::reset_key_table_area();
  compiler::reset_menus();
  compiler::reset_help_definitions();
  connect_folders();
}

int run(const std::vector<std::string>& arguments) {
  try {
    run_mode(arguments);
  } catch (const diagnostics::RunStopped&) {
    // A fatal diagnostic ended the run early; termination is the same.
  }
  return files::terminate_run();
}

}  // namespace driver
