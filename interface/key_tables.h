#pragma once
// The key-table area that the compiled macro file carries as its first
// section: a 16-bit count of key tables, then the tables back to back. A
// table is a 4-byte head (its size, with bit 15 for a key definition's
// table, and 0), the list of first keys, then the lists of second keys of
// its prefix keys. A list is a name (length byte counting the zero, then
// the zero-terminated text; none for the first keys), a 16-bit count, the
// 16-bit key codes and the 32-bit values.
#include "interface/key_trees.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace interface {

inline constexpr std::size_t key_table_area_capacity = 8192;
// The value of a prefix key: this bit plus the distance from the start of
// its list to its second keys.
inline constexpr std::uint32_t prefix_list_flag = 0x80000000;

struct KeyTableAreaState {
  std::vector<std::uint8_t> bytes;  // the bytes in use; empty until the first table
};

KeyTableAreaState& key_table_area_state();
void reset_key_table_area();

// Appends the tree as one table and returns the offset of its head. A list
// that does not fit into the area is fatal 304 "Out of Memory".
std::int32_t write_key_table(const KeyTree& tree, bool key_definition);

const std::vector<std::uint8_t>& key_table_area();

}  // namespace interface
