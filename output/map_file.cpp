/*
 * Writes the human-readable map file: a header naming the source, then one line per map entry.
 * Each line holds the row label, a star for public entries, a fixed-width name, and right-aligned
 * code and stack sizes. A summary follows with the totals of the rows chosen for it and their sum.
 * Nothing is written unless the map option is set and a map record exists. The publics total is
 * taken from the publics table's size at write time.
 */
#include "output/map_file.h"

#include "compiler/context.h"
#include "files/file_names.h"
#include "files/file_table.h"
#include "files/options.h"
#include "source/source_reader.h"

#include <string>

namespace output {
namespace {

constexpr std::string_view line_end = "\r\n";
constexpr std::size_t name_field = 32;
// A longer name keeps its last 62 characters after "...": a 70-character name loses its first 8
// characters and comes out 65 wide.
constexpr std::size_t longest_name = 65;

struct RowDescription {
  std::string_view label;  // 9 characters
  bool in_summary;
};

// Indexed by a MapRow value, both through an entry's row and through the summary's loop, so the
// order must follow MapRow's numbering.
constexpr std::array<RowDescription, compiler::map_row_count> rows = {{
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

bool writing(compiler::Context& cx) {
  return cx.options.map && cx.output_files.map_record != files::no_record;
}

void write_text(compiler::Context& cx, std::string_view text) {
  files::write(cx.file_table, cx.output_files.map_record, text.data(), text.size());
}

std::string number(std::int32_t value, std::size_t width) {
  std::string text = std::to_string(value);
  // Pads on the left to the width without cutting longer numbers: number(42, 8) gives six blanks
  // and then "42".
  if (text.size() < width) text.insert(0, width - text.size(), ' ');
  return text;
}

std::string name_column(std::string_view name) {
  std::string text(name);
  if (text.size() > longest_name) text = "..." + text.substr(text.size() - (longest_name - 3));
  if (text.size() < name_field) text.append(name_field - text.size(), ' ');
  return text;
}

void write_header(compiler::Context& cx) {
  write_text(cx, "Map file of: " + cx.file_names.source);
  write_text(cx, "\r\n\r\n");
  write_text(cx, std::string(47, ' ') + "Code   Stack");
  write_text(cx, line_end);
}

void write_entry(compiler::Context& cx, const compiler::MapEntry& entry) {
  // Label (9 characters), marker, name (at least 32 characters), then the code and stack sizes, 8
  // wide each.
  write_text(cx, std::string(rows[static_cast<std::size_t>(entry.row)].label) + (entry.public_ ? '*' : ' ') +
             name_column(entry.name) + number(entry.code_bytes, 8) + number(entry.stack_bytes, 8));
  write_text(cx, line_end);
}

void write_summary(compiler::Context& cx, const std::array<std::int32_t, compiler::map_row_count>& totals) {
  write_text(cx, std::string(line_end) + std::string(25, ' ') + "*** Summary ***" + "\r\n\r\n");
  std::int32_t sum = 0;
  const bool internal = source::internal_mode(cx.sources);
  for (std::size_t row = 0; row < compiler::map_row_count; ++row) {
    // The command-map row is listed in internal mode only, whatever its in_summary says.
    bool listed = row == static_cast<std::size_t>(compiler::MapRow::command_map) ? internal : rows[row].in_summary;
    if (!listed) continue;
    write_text(cx, std::string(rows[row].label) + std::string(34, ' ') + number(totals[row], 8));
    write_text(cx, line_end);
    // The total sums only the rows listed.
    sum += totals[row];
  }
  write_text(cx, std::string(line_end) + "Total" + std::string(38, ' ') + number(sum, 8));
  write_text(cx, line_end);
}

}  // namespace

void write_map_file(compiler::Context& cx, const CompiledImage& image) {
  if (!writing(cx)) return;
  write_header(cx);
  for (const compiler::MapEntry& entry : image.map_entries) write_entry(cx, entry);
  std::array<std::int32_t, compiler::map_row_count> totals = image.map_totals;
  // The publics row is replaced by the publics table's size, its 4-byte head included.
  totals[static_cast<std::size_t>(compiler::MapRow::publics)] = static_cast<std::int32_t>(image.publics_table.size());
  write_summary(cx, totals);
}

}  // namespace output
