#pragma once
// The compiled macro file: a 50-byte header (file mark, signature, format
// version, file kind, the four entry points, the section table), the
// description area, the key-table area, the publics table and the code.
// The writer takes everything it writes from the compiled image.
#include "output/compiled_image.h"
#include "vocabulary/settings_layout.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace output {

inline constexpr std::size_t file_header_size = 50;
inline constexpr std::uint8_t file_kind_compiled_macro = 0;
inline constexpr std::uint16_t format_version = vocabulary::configuration_area::format_version_value;
inline constexpr std::string_view signature = vocabulary::configuration_area::signature_text;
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

using FileHeader = std::array<std::uint8_t, file_header_size>;
FileHeader build_file_header(std::uint8_t kind, const EntryPoints& entry_points, const SectionTable& sections);

// The section table of the image's key tables, publics and code.
SectionTable section_table_of(const CompiledImage& image);

// The compiler's configuration-area image as the outputs carry it: the
// first 50 bytes as a file header of the image's kind with the entry points
// and section-table entries 0 to 2 (entry 3 stays 0), and the offsets of the
// KeyAssignments help text and the PromptKeys key table.
vocabulary::ConfigurationArea filled_configuration_area(const CompiledImage& image);

// Writes the file under the output name, unless an error has been counted;
// the debugger information follows the code with -v. With a configuration
// section the whole configuration area (kind 1) takes the header's place
// and the publics table is left out. The file keeps its delete mark until
// its last byte is written, so a run that ends on the way leaves no file
// behind.
void write_compiled_macro_file(const CompiledImage& image);

}  // namespace output
