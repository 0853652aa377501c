/*
 * Serializes key trees into the growing key-table area. The area begins with a 16-bit count of
 * tables; each table is a head followed by its first-key list, and each prefix key's second-key
 * list is written right after that list, reached through the prefix key's value. A list holds a
 * length byte and zero-terminated name, a 16-bit count, the 16-bit key codes and then the 32-bit
 * values, all low byte first.
 */
#include "interface/key_tables.h"

#include "diagnostics/diagnostics.h"
#include "file_format/key_table_layout.h"
#include "interface/key_sequences.h"

#include <string>

namespace interface {
namespace {

using file_format::key_definition_table_bit;
using file_format::key_table_area_capacity;
using file_format::prefix_list_flag;
using file_format::prefix_value;

void put_word(KeyTableAreaState& area, std::size_t at, std::uint32_t value) {
  area.bytes[at] = static_cast<std::uint8_t>(value);
  area.bytes[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

// Low word first, so the four bytes are little-endian.
void put_long(KeyTableAreaState& area, std::size_t at, std::uint32_t value) {
  put_word(area, at, value & 0xFFFF);
  put_word(area, at + 2, value >> 16);
}

// Room for count more bytes, zero-filled; the area never grows past its
// capacity.
std::size_t reserve(KeyTableAreaState& area, std::size_t count) {
  // Compared by subtraction against the room left, so the check cannot wrap around.
  if (count > key_table_area_capacity - area.bytes.size()) diagnostics::report_out_of_memory();
  const std::size_t at = area.bytes.size();
  area.bytes.resize(at + count, 0);
  return at;
}

// Name, count and key codes of a list; returns where its values go.
std::size_t write_list_head(KeyTableAreaState& area, const std::vector<KeyNode>& list, const std::string& name) {
  // A non-empty name is stored with its terminating zero, which the length byte counts; a 3-byte
  // name takes 4 bytes plus the length byte, an empty name only the zero length byte.
  const std::size_t name_length = name.empty() ? 0 : name.size() + 1;
  // Six bytes per entry: a 2-byte key code and a 4-byte value, the values filled in by the caller.
  std::size_t at = reserve(area, 1 + name_length + 2 + 6 * list.size());
  area.bytes[at++] = static_cast<std::uint8_t>(name_length);
  for (char c : name) area.bytes[at++] = static_cast<std::uint8_t>(c);
  if (name_length != 0) area.bytes[at++] = 0;
  put_word(area, at, static_cast<std::uint32_t>(list.size()));
  at += 2;
  for (const KeyNode& node : list) {
    put_word(area, at, node.key);
    at += 2;
  }
  return at;
}

// A prefix key's second keys, named with the prefix key's text.
void write_second_keys(KeyTableAreaState& area, const KeyNode& prefix) {
  // values is an offset, not a pointer, so it stays valid as later reserves resize the vector.
  std::size_t values = write_list_head(area, prefix.second_keys, key_sequence_text(prefix.key).text);
  for (const KeyNode& node : prefix.second_keys) {
    put_long(area, values, node.value);
    values += 4;
  }
}

void write_first_keys(KeyTableAreaState& area, const std::vector<KeyNode>& list) {
  const std::size_t list_start = area.bytes.size();
  if (list.empty()) {
    reserve(area, 4);  // a zero name length, a zero count and one more zero byte
    return;
  }
  std::size_t values = write_list_head(area, list, {});
  for (const KeyNode& node : list) {
    std::uint32_t value = node.value;
    if (value == prefix_value) {
      // The offset is taken before the second-key list is written and is relative to this
      // first-key list; a list at 10 whose second list begins at 40 gets prefix_list_flag + 30.
      value = prefix_list_flag + static_cast<std::uint32_t>(area.bytes.size() - list_start);
      write_second_keys(area, node);
    }
    put_long(area, values, value);
    values += 4;
  }
}

}  // namespace

std::int32_t write_key_table(KeyTableAreaState& area, const KeyTree& tree, bool key_definition) {
  // The first table creates the 2-byte count of tables at offset 0.
  if (area.bytes.empty()) reserve(area, 2);
  // Each table raises the count of tables by one.
  put_word(area, 0, area.bytes[0] + 256u * area.bytes[1] + 1);
  const std::size_t head = reserve(area, file_format::key_table_head_size);
  write_first_keys(area, tree.first_keys);
  std::uint32_t size = static_cast<std::uint32_t>(area.bytes.size() - head);
  if (key_definition) size |= key_definition_table_bit;
  // The size covers the head and all lists after it, with key_definition_table_bit marking a
  // key-definition table.
  put_word(area, head, size);
  return static_cast<std::int32_t>(head);
}

}  // namespace interface
