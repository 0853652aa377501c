#pragma once
// The compiled macro file: a 50-byte header (file mark, signature, format
// version, file kind, the four entry points, the section table), the
// description area, the key-table area, the publics table and the code.
// The writer takes everything it writes from its input, so it can run
// once the compilation has produced those parts.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace output {

inline constexpr std::size_t file_header_size = 50;
inline constexpr std::uint8_t file_kind_compiled_macro = 0;
inline constexpr std::uint16_t format_version = 12384;
inline constexpr std::string_view signature = "Tavix";
// The key-table area of a source without key tables: a count of 1 and one
// empty table. It is not written.
inline constexpr std::size_t empty_key_table_area_size = 10;

inline constexpr std::size_t key_table_section = 0;
inline constexpr std::size_t publics_section = 1;
inline constexpr std::size_t code_section = 2;
inline constexpr std::size_t description_section = 3;

// Entries 0 to 2 give size and offset counted from the first byte after the
// description area; entry 3 gives the description area's size and the
// length of its first line.
struct SectionEntry {
  std::uint16_t size = 0;
  std::uint32_t offset = 0;
};
using SectionTable = std::array<SectionEntry, 4>;

// Entries 0 to 2 from the sizes in use; entry 3 stays 0.
SectionTable compute_section_table(std::size_t key_table_area_used, std::size_t publics_size, std::size_t code_size);

// Entry points in the order Main, WhenLoaded, WhenPurged, MainMenu.
inline constexpr std::size_t entry_point_count = 4;
using EntryPoints = std::array<std::int32_t, entry_point_count>;
inline constexpr EntryPoints no_entry_points = {-1, -1, -1, -1};

using FileHeader = std::array<std::uint8_t, file_header_size>;
FileHeader build_file_header(std::uint8_t kind, const EntryPoints& entry_points, const SectionTable& sections);

struct CompiledMacroInput {
  EntryPoints entry_points = no_entry_points;  // code offsets; -1 for those not defined
  std::string_view first_description_line;     // stored as it is
  // The further description lines: records of a 16-bit length and the text.
  std::span<const std::uint8_t> further_description_records;
  std::span<const std::uint8_t> publics_table;   // with its 4-byte head
  std::span<const std::uint8_t> key_table_area;  // the bytes in use; empty without key tables
  std::span<const std::uint8_t> code;
  std::span<const std::uint8_t> debugger_information;  // follows the code; empty without -v
};

// Writes the file under the output name, unless an error has been counted.
// The file keeps its delete mark until its last byte is written, so a run
// that ends on the way leaves no file behind.
void write_compiled_macro_file(const CompiledMacroInput& input);

}  // namespace output
