/*
 * Writes and reads the 50-byte header field by field at the configuration area's offsets, storing
 * every multi-byte value low byte first. Building fills the mark, signature, version, kind, entry
 * points and section table into a zeroed array. Reading returns the version, kind, entry points
 * and sections, and does not look at the mark or signature.
 */
#include "file_format/file_header.h"

namespace file_format {
namespace {

namespace area = vocabulary::configuration_area;

// Each section entry is a 2-byte size followed by a 4-byte offset.
constexpr std::size_t section_entry_size = 6;

void put(FileHeader& header, std::size_t at, std::uint32_t value, int byte_count) {
  // Low byte first: 0x1234 over two bytes puts 0x34 at `at` and 0x12 at at+1.
  for (int i = 0; i < byte_count; ++i) header[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::uint32_t get(std::span<const std::uint8_t, file_header_size> header, std::size_t at, int byte_count) {
  std::uint32_t value = 0;
  // Starts at the highest byte and shifts left, so bytes 34 12 read back as 0x1234.
  for (int i = byte_count - 1; i >= 0; --i) value = value << 8 | header[at + static_cast<std::size_t>(i)];
  return value;
}

}  // namespace

FileHeader build_file_header(std::uint8_t kind, const EntryPoints& entry_points, const SectionTable& sections) {
  FileHeader header{};
  header[0] = 0xFF;
  header[1] = 0xFF;
  for (std::size_t i = 0; i < signature.size(); ++i)
    header[area::signature + i] = static_cast<std::uint8_t>(signature[i]);
  put(header, area::format_version, format_version, 2);
  header[area::kind] = kind;
  for (std::size_t slot = 0; slot < entry_point_count; ++slot)
    put(header, area::entry_points + 4 * slot, static_cast<std::uint32_t>(entry_points[slot]), 4);
  for (std::size_t entry = 0; entry < sections.size(); ++entry) {
    std::size_t at = area::section_table + section_entry_size * entry;
    put(header, at, sections[entry].size, 2);
    put(header, at + 2, sections[entry].offset, 4);
  }
  return header;
}

HeaderFields read_file_header(std::span<const std::uint8_t, file_header_size> header) {
  HeaderFields fields;
  fields.format_version = static_cast<std::uint16_t>(get(header, area::format_version, 2));
  fields.kind = header[area::kind];
  for (std::size_t slot = 0; slot < entry_point_count; ++slot)
    fields.entry_points[slot] = static_cast<std::int32_t>(get(header, area::entry_points + 4 * slot, 4));
  for (std::size_t entry = 0; entry < fields.sections.size(); ++entry) {
    std::size_t at = area::section_table + section_entry_size * entry;
    fields.sections[entry].size = static_cast<std::uint16_t>(get(header, at, 2));
    fields.sections[entry].offset = get(header, at + 2, 4);
  }
  return fields;
}

}  // namespace file_format
