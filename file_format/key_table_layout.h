#pragma once
// The key-table area that the compiled macro file carries as its first
// section: a 16-bit count of key tables, then the tables back to back. A
// table is a 4-byte head (its size, with bit 15 for a key definition's
// table, and 0), the list of first keys, then the lists of second keys of
// its prefix keys. A list is a name (length byte counting the zero, then
// the zero-terminated text; none for the first keys), a 16-bit count, the
// 16-bit key codes and the 32-bit values.
#include <cstddef>
#include <cstdint>

namespace file_format {

inline constexpr std::size_t key_table_area_capacity = 8192;
inline constexpr std::size_t key_table_head_size = 4;
inline constexpr std::uint16_t key_definition_table_bit = 0x8000;
// The key-table area of a source without key tables: a count of 1 and one
// empty table. It is not written.
inline constexpr std::size_t empty_key_table_area_size = 10;

// What a key runs: a built-in command number below 144, 256 plus a code
// offset, or (in trees and tables only) prefix_value.
inline constexpr std::uint32_t prefix_value = 254;
inline constexpr std::uint32_t first_code_value = 256;
// The value of a prefix key: this bit plus the distance from the start of
// its list to its second keys.
inline constexpr std::uint32_t prefix_list_flag = 0x80000000;

}  // namespace file_format
