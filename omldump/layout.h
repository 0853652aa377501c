#pragma once
// The layout of a compiled macro file: the 50-byte header with its entry
// points and section table, and where the description area, the key-table
// area, the publics table, the code and the debugger information lie.
#include "file_format/file_header.h"
#include "omldump/byte_view.h"
#include "omldump/faults.h"
#include "vocabulary/settings_layout.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace omldump {

// The numbers of the format are those the compiler writes with.
inline constexpr std::size_t header_size = file_format::file_header_size;
inline constexpr std::uint16_t expected_format_version = file_format::format_version;
inline constexpr std::string_view signature = file_format::signature;
inline constexpr std::size_t format_version_position = vocabulary::configuration_area::format_version;
inline constexpr std::size_t kind_position = vocabulary::configuration_area::kind;

namespace file_kind {
inline constexpr std::uint8_t compiled_macro = file_format::file_kind_compiled_macro;
inline constexpr std::uint8_t with_configuration = vocabulary::configuration_area::kind_settings;
inline constexpr std::uint8_t debugger_information = file_format::debugger_information_kind;
inline constexpr std::uint8_t interface_block = vocabulary::configuration_area::kind_image;
}  // namespace file_kind

// A file with settings begins with the whole configuration area in place of
// the header; an interface block with the area's first 329 bytes.
inline constexpr std::size_t configuration_area_size = vocabulary::configuration_area::size;
inline constexpr std::size_t interface_head_size = vocabulary::configuration_area::settings;

// Entry 3's offset: the first description line's length.
using SectionEntry = file_format::SectionEntry;

inline constexpr std::array<std::string_view, 4> entry_point_names = {"Main", "WhenLoaded", "WhenPurged", "MainMenu"};
inline constexpr std::array<std::string_view, 4> section_names = {"key tables", "publics", "code", "description"};

using Header = file_format::HeaderFields;

struct Layout {
  Header header;
  std::size_t areas_start = 0;  // file position of section offset 0
  // The parts of the file; empty when absent.
  std::span<const std::uint8_t> first_description_line;
  std::span<const std::uint8_t> compressed_descriptions;
  std::span<const std::uint8_t> key_table_area;
  std::span<const std::uint8_t> publics;
  std::span<const std::uint8_t> code;
  std::size_t code_file_position = 0;
  std::span<const std::uint8_t> debugger_information;  // from its own 50-byte header on
  std::size_t debugger_file_position = 0;
  // Kinds 1 and 5: the configuration area, or the head of it.
  std::span<const std::uint8_t> configuration_area;
  // Kind 1 of the area's size alone: a settings file, without the parts
  // that its section table describes.
  bool settings_only = false;
  // Kind 1: the description area, whose first line's length this form does
  // not record.
  std::span<const std::uint8_t> undivided_description;
};

// True when the file starts with the mark and signature every file of the
// compiler has.
bool has_signature(ByteView file);

// The layout of a file of kind 0, of kind 1 (with a configuration area:
// the description area, the key tables and the code follow it, without the
// publics table; or nothing, in a settings file), of kind 4 (debugger
// information alone) or of kind 5 (an interface block: the area's head, the
// key tables, the publics table and the code). Nothing when the parts cannot be located; the faults then say
// why. Inconsistencies that leave the parts where the editor would look
// for them are faults too, but the layout is still given.
std::optional<Layout> read_layout(ByteView file, Faults& faults);

}  // namespace omldump
