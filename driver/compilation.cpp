#include "driver/compilation.h"

#include "diagnostics/console.h"
#include "diagnostics/diagnostics.h"
#include "driver/run_settings.h"
#include "files/file_names.h"
#include "files/file_table.h"
#include "files/termination.h"
#include "source/source_reader.h"
#include "symbols/symbol_table.h"

namespace driver {
namespace {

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

void keep_map_file() {
  int map = files::output_state().map_record;
  if (map != files::no_record) files::set_delete_mark(map, false);
}

}  // namespace

void run_compilation() {
  if (run_settings().burn_in) symbols::mark_interface_compilation();
  open_main_source();
  complete_output_names();
  files::create_map_file();
  keep_map_file();
  files::terminate_run();
}

}  // namespace driver
