#include "output/compiled_macro.h"

#include "diagnostics/diagnostics.h"
#include "files/file_names.h"
#include "files/file_table.h"
#include "interface/text_compression.h"
#include "output/debugger_info.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace output {
namespace {

constexpr std::size_t largest_section = 0xFFFF;  // sizes are 16-bit
constexpr std::size_t kind_offset = 9;
constexpr std::size_t entry_points_offset = 10;
constexpr std::size_t section_table_offset = 26;
constexpr std::size_t section_entry_size = 6;

void put(FileHeader& header, std::size_t at, std::uint32_t value, int byte_count) {
  for (int i = 0; i < byte_count; ++i) header[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
}

// Sources are closed when the compilation ends; one still open means the
// include stack was left in disorder.
bool source_file_open() {
  const files::FileTableState& table = files::file_table_state();
  for (int record = 1; record < files::record_count; ++record)
    if (table.records[static_cast<std::size_t>(record)].open) return true;
  return false;
}

void write_bytes(int record, std::span<const std::uint8_t> bytes) { files::write(record, bytes.data(), bytes.size()); }

void put_area(vocabulary::ConfigurationArea& area, std::size_t at, std::int32_t value) {
  for (int i = 0; i < 4; ++i) area[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
}

}  // namespace

SectionTable compute_section_table(std::size_t key_table_area_used, std::size_t publics_size, std::size_t code_size) {
  SectionTable table;
  std::uint16_t key_tables =
      key_table_area_used == empty_key_table_area_size ? 0 : static_cast<std::uint16_t>(key_table_area_used);
  table[key_table_section] = {key_tables, 0};
  table[publics_section] = {static_cast<std::uint16_t>(publics_size), key_tables};
  // The offsets are 16-bit sums, widened without sign.
  std::uint16_t code_offset = static_cast<std::uint16_t>(table[publics_section].offset + table[publics_section].size);
  table[code_section] = {static_cast<std::uint16_t>(code_size), code_offset};
  return table;
}

FileHeader build_file_header(std::uint8_t kind, const EntryPoints& entry_points, const SectionTable& sections) {
  FileHeader header{};
  header[0] = 0xFF;
  header[1] = 0xFF;
  for (std::size_t i = 0; i < signature.size(); ++i) header[2 + i] = static_cast<std::uint8_t>(signature[i]);
  put(header, 7, format_version, 2);
  header[kind_offset] = kind;
  for (std::size_t slot = 0; slot < entry_point_count; ++slot)
    put(header, entry_points_offset + 4 * slot, static_cast<std::uint32_t>(entry_points[slot]), 4);
  for (std::size_t entry = 0; entry < sections.size(); ++entry) {
    std::size_t at = section_table_offset + section_entry_size * entry;
    put(header, at, sections[entry].size, 2);
    put(header, at + 2, sections[entry].offset, 4);
  }
  return header;
}

SectionTable section_table_of(const CompiledImage& image) {
  return compute_section_table(image.key_table_area.size(), image.publics_table.size(), image.code.size());
}

vocabulary::ConfigurationArea filled_configuration_area(const CompiledImage& image) {
  namespace area = vocabulary::configuration_area;
  vocabulary::ConfigurationArea filled = image.configuration_area;
  FileHeader header = build_file_header(filled[area::kind], image.entry_points, section_table_of(image));
  std::copy(header.begin(), header.end(), filled.begin());
  put_area(filled, area::key_assignments, image.key_assignments_offset);
  put_area(filled, area::prompt_keys, image.prompt_keys_offset);
  return filled;
}

void write_compiled_macro_file(const CompiledImage& input) {
  if (diagnostics::diagnostics_state().error_count != 0) return;
  if (source_file_open()) {
    diagnostics::internal_error("Too many files");
    return;
  }
  int record = files::open_output();
  if (record == files::no_record) return;

  interface::CompressedText further = interface::compress_text_records(input.further_description_records);
  std::string_view first = input.first_description_line;
  std::size_t description_size = first.size() + further.block.size();
  // Sizes in the section table are 16-bit; a part that does not fit would
  // make the editor read the file wrong.
  if (description_size > largest_section || input.key_table_area.size() > largest_section ||
      input.publics_table.size() > largest_section || input.code.size() > largest_section) {
    diagnostics::report_macro_too_long();
    return;
  }
  SectionTable sections = section_table_of(input);
  if (input.configuration_present) {
    vocabulary::ConfigurationArea area = filled_configuration_area(input);
    area[vocabulary::configuration_area::kind] = vocabulary::configuration_area::kind_settings;
    write_bytes(record, area);
  } else {
    sections[description_section] = {static_cast<std::uint16_t>(description_size),
                                     static_cast<std::uint32_t>(first.size())};
    write_bytes(record, build_file_header(file_kind_compiled_macro, input.entry_points, sections));
  }
  write_bytes(record, {reinterpret_cast<const std::uint8_t*>(first.data()), first.size()});
  write_bytes(record, further.block);
  write_bytes(record, std::span<const std::uint8_t>(input.key_table_area).first(sections[key_table_section].size));
  if (!input.configuration_present) write_bytes(record, input.publics_table);
  write_bytes(record, input.code);
  write_bytes(record, debugger_information_bytes(input.debugger));
  files::set_delete_mark(record, false);
}

}  // namespace output
