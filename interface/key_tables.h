#pragma once
// The key-table area of the compilation: the key trees written as tables
// in the layout of the compiled macro file's first section.
#include "interface/key_trees.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace interface {

struct KeyTableAreaState {
  std::vector<std::uint8_t> bytes;  // the bytes in use; empty until the first table
};

// Appends the tree as one table and returns the offset of its head. A list
// that does not fit into the area is fatal 304 "Out of Memory".
std::int32_t write_key_table(KeyTableAreaState& area, const KeyTree& tree, bool key_definition);

}  // namespace interface
