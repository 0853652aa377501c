#pragma once
// The 50-byte header that every file of the compiler begins with: file
// mark, signature, format version, file kind, the four entry points and the
// section table. Its fields lie where the configuration area has them, so
// that the area can take the header's place.
#include "file_format/section_table.h"
#include "vocabulary/settings_layout.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace file_format {

inline constexpr std::size_t file_header_size = 50;
inline constexpr std::uint16_t format_version = vocabulary::configuration_area::format_version_value;
inline constexpr std::string_view signature = vocabulary::configuration_area::signature_text;

// The kinds of file; 1 (with settings) and 5 (an interface block) are the
// configuration area's.
inline constexpr std::uint8_t file_kind_compiled_macro = 0;
inline constexpr std::uint8_t debugger_information_kind = 4;

// Entry points in the order Main, WhenLoaded, WhenPurged, MainMenu: code
// offsets, -1 for those not defined.
inline constexpr std::size_t entry_point_count = 4;
using EntryPoints = std::array<std::int32_t, entry_point_count>;
inline constexpr EntryPoints no_entry_points = {-1, -1, -1, -1};

using FileHeader = std::array<std::uint8_t, file_header_size>;
FileHeader build_file_header(std::uint8_t kind, const EntryPoints& entry_points, const SectionTable& sections);

// The fields of a header as a reader finds them; the mark and signature
// are checked apart.
struct HeaderFields {
  std::uint16_t format_version = 0;
  std::uint8_t kind = 0;
  EntryPoints entry_points{};
  SectionTable sections{};
};

HeaderFields read_file_header(std::span<const std::uint8_t, file_header_size> header);

}  // namespace file_format
