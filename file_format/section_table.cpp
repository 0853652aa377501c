/*
 * Lays the key-table area, the publics table and the code back to back, each offset being the end
 * of the section before it.
 */
#include "file_format/section_table.h"

#include "file_format/key_table_layout.h"

namespace file_format {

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

}  // namespace file_format
