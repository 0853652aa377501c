#pragma once
// The key-table area (section 0): a count of key tables and the tables,
// each a list of first keys with their binding values, followed by the
// lists of second keys of its prefix keys.
#include "file_format/key_table_layout.h"
#include "omldump/faults.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace omldump {

// A binding value's meaning: a built-in command (below 144), or the code at
// value - 256.
inline constexpr std::uint32_t first_code_binding = file_format::first_code_value;
inline constexpr std::uint32_t prefix_binding_flag = file_format::prefix_list_flag;

struct KeyBinding {
  std::uint16_t key = 0;
  std::uint32_t value = 0;
  std::optional<std::size_t> sub_list;  // a prefix key: index into the table's sub-lists
};

struct KeyList {
  std::size_t position = 0;  // in the area
  std::string name;          // without its terminating zero
  std::vector<KeyBinding> keys;
};

struct KeyTable {
  std::size_t position = 0;  // of the table head, in the area
  std::uint16_t size = 0;    // without the key-definition bit
  bool key_definition = false;
  KeyList first_keys;
  std::vector<KeyList> sub_lists;
};

struct KeyTableArea {
  std::uint16_t count = 0;
  std::vector<KeyTable> tables;
};

KeyTableArea read_key_tables(std::span<const std::uint8_t> area, Faults& faults);

// Every code offset that a binding value of the area names.
std::vector<std::uint32_t> bound_code_offsets(const KeyTableArea& area);

}  // namespace omldump
