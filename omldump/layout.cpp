/*
 * Locates the parts of a compiled file and checks the header against them, recording each
 * inconsistency in Faults. read_layout checks the mark, the signature and the header, then
 * dispatches on the header's file kind. A debugger-information file is taken whole, files with a
 * configuration area and interface blocks have their own readers, and a plain compiled macro file
 * is laid out from its section table after the description area. The helpers share the Layout
 * being filled. areas_start must be set before sections are located, because section offsets count
 * from it; locate_sections then sets the code's file position and checks the entry points against
 * the code's size.
 */
#include "omldump/layout.h"

#include <algorithm>
#include <string>

namespace omldump {
namespace {

std::string section_where(std::size_t index) { return format("section %zu (%s)", index, section_names[index].data()); }

// Sections 0 to 2 follow each other from offset 0, each offset the sum of
// the sizes before it taken in 16 bits, as the compiler writes them.
void check_section_chain(const Header& header, Faults& faults) {
  std::uint32_t expected = 0;
  for (std::size_t i = 0; i < 3; ++i) {
    if (header.sections[i].offset != expected)
      faults.add(section_where(i), format("offset %u, expected %u after the sections before it",
                                          header.sections[i].offset, expected));
    // The sum is truncated to 16 bits. For example, with section 1 at 0xFFF0 and of size 0x20,
    // section 2 is expected at 0x10.
    expected = static_cast<std::uint16_t>(header.sections[i].offset + header.sections[i].size);
  }
  // The size must at least cover the publics section's own 4-byte head.
  if (header.sections[1].size < 4) faults.add(section_where(1), "smaller than its own 4-byte head");
}

bool locate_section(ByteView file, const Layout& layout, std::size_t index, std::span<const std::uint8_t>& part,
                    Faults& faults) {
  const SectionEntry& entry = layout.header.sections[index];
  // Section offsets count from areas_start, which the caller sets before this.
  const std::size_t position = layout.areas_start + entry.offset;
  if (!file.has(position, entry.size)) {
    faults.add(section_where(index), format("%u bytes at file position %zu lie beyond the end of the file (%zu bytes)",
                                            entry.size, position, file.size()));
    return false;
  }
  part = file.slice(position, entry.size);
  return true;
}

bool locate_description(ByteView file, Layout& layout, Faults& faults) {
  const SectionEntry& entry = layout.header.sections[3];
  // The description area sits right after the header, and its size is section 3's size.
  if (!file.has(header_size, entry.size)) {
    faults.add(section_where(3), format("%u bytes run past the end of the file (%zu bytes)", entry.size, file.size()));
    return false;
  }
  // Section 3's offset field holds the first description line's length. A length beyond the area
  // is clamped so both slices stay inside it.
  std::size_t first_length = entry.offset;
  if (first_length > entry.size) {
    faults.add(section_where(3), format("first line of %u bytes is longer than the area of %u bytes", entry.offset,
                                        entry.size));
    first_length = entry.size;
  }
  // With an area of 100 bytes and a first line of 30, the first slice is 30 bytes and the
  // compressed descriptions are the following 70.
  layout.first_description_line = file.slice(header_size, first_length);
  layout.compressed_descriptions = file.slice(header_size + first_length, entry.size - first_length);
  return true;
}

void check_entry_points(const Header& header, std::size_t code_size, Faults& faults) {
  for (std::size_t i = 0; i < 4; ++i) {
    const std::int32_t point = header.entry_points[i];
    // -1 marks an unused entry point; any other value must be an offset inside the code.
    if (point == -1) continue;
    if (point < 0 || static_cast<std::size_t>(point) >= code_size)
      faults.add("header", format("entry point %s at %d lies outside the code (%zu bytes)", entry_point_names[i].data(),
                                  point, code_size));
  }
}

bool locate_sections(ByteView file, Layout& layout, Faults& faults) {
  // The sections are located in order, and the first one that does not fit stops the rest.
  // code_file_position and the entry-point check both need the code located.
  const bool located = locate_section(file, layout, 0, layout.key_table_area, faults) &&
                       locate_section(file, layout, 1, layout.publics, faults) &&
                       locate_section(file, layout, 2, layout.code, faults);
  if (!located) return false;
  layout.code_file_position = layout.areas_start + layout.header.sections[2].offset;
  check_entry_points(layout.header, layout.code.size(), faults);
  return true;
}

std::size_t end_of_sections(const Layout& layout) {
  // The furthest end of sections 0 to 2, or areas_start when all are empty. Bytes after it are
  // trailing data.
  std::size_t end = layout.areas_start;
  for (std::size_t i = 0; i < 3; ++i)
    end = std::max(end, layout.areas_start + layout.header.sections[i].offset + layout.header.sections[i].size);
  return end;
}

// The compiler leaves section 3 at 0 where the configuration area heads the
// file: the description area is not counted there.
void check_no_description_entry(const Header& header, Faults& faults) {
  if (header.sections[3].size != 0 || header.sections[3].offset != 0)
    faults.add(section_where(3), format("size %u and first line %u, expected 0 after a configuration area",
                                        header.sections[3].size, header.sections[3].offset));
}

bool has_head(ByteView file, std::size_t size, Faults& faults) {
  if (file.has(0, size)) return true;
  faults.add("configuration area", format("cut short: %zu of %zu bytes", file.size(), size));
  return false;
}

// The debugger information begins with a header of kind 4 after the code;
// the code ends there or at the end of the file.
std::size_t end_of_parts(ByteView file, std::size_t earliest) {
  // Scans byte by byte, from the earliest place the code can end, for a 0xFF that starts a
  // signature whose kind byte is debugger information. When no header fits from earliest on, the
  // file's size is returned; that is below earliest if the file is too short for the key tables
  // and code, which the caller reports.
  for (std::size_t at = earliest; file.has(at, header_size); ++at)
    if (*file.byte(at) == 0xFF && has_signature(ByteView(file.slice(at, header_size))) &&
        file.byte(at + kind_position) == file_kind::debugger_information)
      return at;
  return file.size();
}

// The area, then the description area (its size is what is left when the
// key tables and the code are counted back from the end), the key tables
// and the code; the publics table is not written in this form, though the
// code's offset counts it.
std::optional<Layout> read_configuration_layout(ByteView file, Layout& layout, Faults& faults) {
  if (!has_head(file, configuration_area_size, faults)) return std::nullopt;
  layout.configuration_area = file.slice(0, configuration_area_size);
  check_section_chain(layout.header, faults);
  check_no_description_entry(layout.header, faults);
  // A file of exactly the area's size holds settings alone, and its section table describes
  // nothing present.
  if (file.size() == configuration_area_size) {
    layout.settings_only = true;
    return layout;
  }
  const std::size_t key_tables = layout.header.sections[0].size;
  const std::size_t code = layout.header.sections[2].size;
  // Only the key tables and the code are placed by size after the area. The description's size is
  // not recorded, so it is whatever lies between them.
  const std::size_t earliest_end = configuration_area_size + key_tables + code;
  const std::size_t end = end_of_parts(file, earliest_end);
  if (end < earliest_end) {
    faults.add("file", format("cut short: the key tables and the code need %zu bytes after the configuration area, "
                              "%zu are there", key_tables + code, file.size() - configuration_area_size));
    return std::nullopt;
  }
  layout.undivided_description = file.slice(configuration_area_size, end - earliest_end);
  // Counted back from end: with key tables of 0x40 bytes, code of 0x200 bytes and debugger
  // information found at 0x1000, the key tables start at 0xDC0 and the code at 0xE00. The
  // description then fills the space from the area's end up to 0xDC0.
  layout.areas_start = end - code - key_tables;
  layout.key_table_area = file.slice(layout.areas_start, key_tables);
  layout.code_file_position = layout.areas_start + key_tables;
  layout.code = file.slice(layout.code_file_position, code);
  check_entry_points(layout.header, layout.code.size(), faults);
  // Everything from end on is the debugger information that end_of_parts found, its own header
  // included.
  if (end < file.size()) {
    layout.debugger_file_position = end;
    layout.debugger_information = file.slice(end, file.size() - end);
  }
  return layout;
}

// The area's head, then the sections as in a compiled macro file; nothing
// follows them.
std::optional<Layout> read_interface_layout(ByteView file, Layout& layout, Faults& faults) {
  if (!has_head(file, interface_head_size, faults)) return std::nullopt;
  layout.configuration_area = file.slice(0, interface_head_size);
  check_section_chain(layout.header, faults);
  check_no_description_entry(layout.header, faults);
  // Here the sections count from the end of the head, not from a full header plus a description
  // area.
  layout.areas_start = interface_head_size;
  if (!locate_sections(file, layout, faults)) return std::nullopt;
  const std::size_t end = end_of_sections(layout);
  // Trailing bytes are reported but the layout is kept. This form is given no debugger
  // information.
  if (end < file.size()) faults.add("file", format("%zu bytes follow the code of the interface block", file.size() - end));
  return layout;
}

}  // namespace

bool has_signature(ByteView file) {
  // Checks the two 0xFF bytes and the signature text right after them. Header fields are read only
  // later.
  return file.byte(0) == 0xFF && file.byte(1) == 0xFF && file.text(2, signature.size()) == signature;
}

std::optional<Layout> read_layout(ByteView file, Faults& faults) {
  if (file.size() == 0) {
    faults.add("file", "empty");
    return std::nullopt;
  }
  if (!has_signature(file)) {
    faults.add("file", "not a compiled macro file: it does not begin with the mark 0xff 0xff and \"Tavix\"");
    return std::nullopt;
  }
  if (!file.has(0, header_size)) {
    faults.add("header", format("cut short: %zu of %zu bytes", file.size(), header_size));
    return std::nullopt;
  }
  Layout layout;
  layout.header = file_format::read_file_header(file.slice(0, header_size).first<header_size>());
  // A different version is only reported; reading carries on with the same layout.
  if (layout.header.format_version != expected_format_version)
    faults.add("header", format("format version %u, expected %u", layout.header.format_version,
                                expected_format_version));
  // A debugger file has no sections: its whole content, header included, is the debugger
  // information.
  if (layout.header.kind == file_kind::debugger_information) {
    layout.debugger_information = file.bytes();
    return layout;
  }
  if (layout.header.kind == file_kind::with_configuration) return read_configuration_layout(file, layout, faults);
  if (layout.header.kind == file_kind::interface_block) return read_interface_layout(file, layout, faults);
  if (layout.header.kind != file_kind::compiled_macro) {
    faults.add("header", format("file kind %u is not a compiled macro file", layout.header.kind));
    return std::nullopt;
  }
  check_section_chain(layout.header, faults);
  if (!locate_description(file, layout, faults)) return std::nullopt;
  // Sections start after the header and the whole description area, so section offset 0 lies at
  // header_size plus section 3's size.
  layout.areas_start = header_size + layout.header.sections[3].size;
  if (!locate_sections(file, layout, faults)) return std::nullopt;
  const std::size_t end = end_of_sections(layout);
  // Unlike the configuration form, bytes past the sections are taken here as debugger information
  // without looking for its header.
  if (end < file.size()) {
    layout.debugger_file_position = end;
    layout.debugger_information = file.slice(end, file.size() - end);
  }
  return layout;
}

}  // namespace omldump
