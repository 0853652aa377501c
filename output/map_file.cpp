#include "output/map_file.h"

#include "driver/run_settings.h"
#include "files/file_names.h"
#include "files/file_table.h"
#include "symbols/symbol_table.h"

#include <string>

namespace output {
namespace {

MapFileState state;

constexpr std::string_view line_end = "\r\n";
constexpr std::size_t name_field = 32;
constexpr std::size_t longest_name = 65;

struct RowDescription {
  std::string_view label;  // 9 characters
  bool in_summary;
};

constexpr std::array<RowDescription, map_row_count> rows = {{
    {"Unknown: ", false},
    {"Label:   ", false},
    {"Proc:    ", true},
    {"Binary:  ", true},
    {"Publics: ", true},
    {"KeyDef:  ", true},
    {"CmdMap:  ", false},  // listed in internal mode only
    {"Menu:    ", true},
    {"Help:    ", true},
    {"Data:    ", true},
    {"Variable:", true},
}};

bool writing() {
  return driver::run_settings().map && files::output_state().map_record != files::no_record;
}

void write_text(std::string_view text) { files::write(files::output_state().map_record, text.data(), text.size()); }

std::string number(std::int32_t value, std::size_t width) {
  std::string text = std::to_string(value);
  if (text.size() < width) text.insert(0, width - text.size(), ' ');
  return text;
}

std::string name_column(std::string_view name) {
  std::string text(name);
  if (text.size() > longest_name) text = "..." + text.substr(text.size() - (longest_name - 3));
  if (text.size() < name_field) text.append(name_field - text.size(), ' ');
  return text;
}

}  // namespace

MapFileState& map_file_state() { return state; }
void reset_map_file() { state = MapFileState{}; }

void write_map_header() {
  if (!writing()) return;
  write_text("Map file of: " + driver::run_settings().source_name);
  write_text("\r\n\r\n");
  write_text(std::string(47, ' ') + "Code   Stack");
  write_text(line_end);
}

void add_map_entry(std::int32_t code_bytes, std::int32_t stack_bytes, std::string_view name, MapRow row) {
  if (!writing()) return;
  std::size_t index = static_cast<std::size_t>(row);
  char marker = symbols::symbol_table_state().public_mode ? '*' : ' ';
  write_text(std::string(rows[index].label) + marker + name_column(name) + number(code_bytes, 8) +
             number(stack_bytes, 8));
  write_text(line_end);
  state.totals[index] += code_bytes;
}

void add_to_map_total(MapRow row, std::int32_t bytes) {
  if (writing()) state.totals[static_cast<std::size_t>(row)] += bytes;
}

void set_map_total(MapRow row, std::int32_t bytes) {
  if (writing()) state.totals[static_cast<std::size_t>(row)] = bytes;
}

void write_map_summary() {
  if (!writing()) return;
  write_text(std::string(line_end) + std::string(25, ' ') + "*** Summary ***" + "\r\n\r\n");
  std::int32_t sum = 0;
  for (std::size_t row = 0; row < map_row_count; ++row) {
    bool listed = row == static_cast<std::size_t>(MapRow::command_map) ? driver::run_settings().internal_mode
                                                                        : rows[row].in_summary;
    if (!listed) continue;
    write_text(std::string(rows[row].label) + std::string(34, ' ') + number(state.totals[row], 8));
    write_text(line_end);
    sum += state.totals[row];
  }
  write_text(std::string(line_end) + "Total" + std::string(38, ' ') + number(sum, 8));
  write_text(line_end);
}

}  // namespace output
