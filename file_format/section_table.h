#pragma once
// The section table of a compiled file's header: where the key-table area,
// the publics table, the code and the description area lie.
#include <array>
#include <cstddef>
#include <cstdint>

namespace file_format {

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

}  // namespace file_format
