/*
 * Writes the compiled macro file from a compiled image. It refuses to write when an error was
 * counted or a source file is still open, compresses the further description records, and rejects
 * any part whose size exceeds the 16-bit section limit. It then writes, in this order: the header
 * (or the filled configuration area), the description, the key tables, the publics table (only
 * without a configuration section), the code and the debugger bytes. The file's delete mark is
 * cleared only after the last write.
 */
#include "output/compiled_macro.h"

#include "compiler/context.h"
#include "diagnostics/diagnostics.h"
#include "file_format/text_compression.h"
#include "files/file_names.h"
#include "files/file_table.h"
#include "output/debugger_info.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace output {
namespace {

using file_format::build_file_header;
using file_format::code_section;
using file_format::description_section;
using file_format::FileHeader;
using file_format::key_table_section;
using file_format::publics_section;
using file_format::SectionTable;

// The largest value a 16-bit section size can hold; a larger part is reported as too long rather
// than written with a truncated size.
constexpr std::size_t largest_section = 0xFFFF;  // sizes are 16-bit

// Sources are closed when the compilation ends; one still open means the
// include stack was left in disorder.
bool source_file_open(compiler::Context& cx) {
  const files::FileTableState& table = cx.file_table;
  // The scan starts at record 1, so record 0 is never counted as an open source.
  for (int record = 1; record < files::record_count; ++record)
    if (table.records[static_cast<std::size_t>(record)].open) return true;
  return false;
}

void write_bytes(compiler::Context& cx, int record, std::span<const std::uint8_t> bytes) {
  files::write(cx.file_table, record, bytes.data(), bytes.size());
}

void put_area(vocabulary::ConfigurationArea& area, std::size_t at, std::int32_t value) {
  // Stores the value little-endian, byte i taking bits 8i to 8i+7: 0x00001234 becomes 34 12 00 00,
  // and -1 becomes FF FF FF FF.
  for (int i = 0; i < 4; ++i) area[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
}

}  // namespace

SectionTable section_table_of(const CompiledImage& image) {
  // The description entry is left unset here; write_compiled_macro_file sets it when no
  // configuration section was compiled.
  return file_format::compute_section_table(image.key_table_area.size(), image.publics_table.size(), image.code.size());
}

vocabulary::ConfigurationArea filled_configuration_area(const CompiledImage& image) {
  namespace area = vocabulary::configuration_area;
  vocabulary::ConfigurationArea filled = image.configuration_area;
  // The header takes its kind from the area's own kind byte and is copied over the area's first
  // bytes, before the two offsets are stored.
  FileHeader header = build_file_header(filled[area::kind], image.entry_points, section_table_of(image));
  std::copy(header.begin(), header.end(), filled.begin());
  put_area(filled, area::key_assignments, image.key_assignments_offset);
  put_area(filled, area::prompt_keys, image.prompt_keys_offset);
  return filled;
}

void write_compiled_macro_file(compiler::Context& cx, const CompiledImage& input) {
  if (diagnostics::diagnostics_state().error_count != 0) return;
  if (source_file_open(cx)) {
    diagnostics::internal_error("Too many files");
    return;
  }
  int record = files::open_output(cx.run_files());
  // Without an output record nothing is written.
  if (record == files::no_record) return;

  file_format::CompressedText further = file_format::compress_text_records(input.further_description_records);
  std::string_view first = input.first_description_line;
  // The description's size counts the first line and the compressed block, not the uncompressed
  // records.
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
    // The kind byte is set to kind_settings after filling, whatever kind the image's area held.
    area[vocabulary::configuration_area::kind] = vocabulary::configuration_area::kind_settings;
    write_bytes(cx, record, area);
  } else {
    // The entry holds the whole description's size and the first line's length: a 20-byte line and
    // a 30-byte block give {50, 20}.
    sections[description_section] = {static_cast<std::uint16_t>(description_size),
                                     static_cast<std::uint32_t>(first.size())};
    write_bytes(cx, record, build_file_header(file_format::file_kind_compiled_macro, input.entry_points, sections));
  }
  write_bytes(cx, record, {reinterpret_cast<const std::uint8_t*>(first.data()), first.size()});
  write_bytes(cx, record, further.block);
  // Only the section table's size for the key-table area is written, which can be less than the
  // bytes the image holds.
  write_bytes(cx, record, std::span<const std::uint8_t>(input.key_table_area).first(sections[key_table_section].size));
  if (!input.configuration_present) write_bytes(cx, record, input.publics_table);
  write_bytes(cx, record, input.code);
  // Empty without -v.
  write_bytes(cx, record, debugger_information_bytes(input.debugger));
  files::set_delete_mark(cx.file_table, record, false);
}

}  // namespace output
