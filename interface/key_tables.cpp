#include "interface/key_tables.h"

#include "diagnostics/diagnostics.h"
#include "file_format/key_table_layout.h"
#include "interface/key_sequences.h"
#include "platform/thread_binding.h"

#include <string>

namespace interface {
namespace {

using file_format::key_definition_table_bit;
using file_format::key_table_area_capacity;
using file_format::prefix_list_flag;
using file_format::prefix_value;

KeyTableAreaState& state() { return platform::bound<KeyTableAreaState>(); }

void put_word(std::size_t at, std::uint32_t value) {
  state().bytes[at] = static_cast<std::uint8_t>(value);
  state().bytes[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

void put_long(std::size_t at, std::uint32_t value) {
  put_word(at, value & 0xFFFF);
  put_word(at + 2, value >> 16);
}

// Room for count more bytes, zero-filled; the area never grows past its
// capacity.
std::size_t reserve(std::size_t count) {
  if (count > key_table_area_capacity - state().bytes.size()) diagnostics::report_out_of_memory();
  const std::size_t at = state().bytes.size();
  state().bytes.resize(at + count, 0);
  return at;
}

// Name, count and key codes of a list; returns where its values go.
std::size_t write_list_head(const std::vector<KeyNode>& list, const std::string& name) {
  const std::size_t name_length = name.empty() ? 0 : name.size() + 1;
  std::size_t at = reserve(1 + name_length + 2 + 6 * list.size());
  state().bytes[at++] = static_cast<std::uint8_t>(name_length);
  for (char c : name) state().bytes[at++] = static_cast<std::uint8_t>(c);
  if (name_length != 0) state().bytes[at++] = 0;
  put_word(at, static_cast<std::uint32_t>(list.size()));
  at += 2;
  for (const KeyNode& node : list) {
    put_word(at, node.key);
    at += 2;
  }
  return at;
}

// A prefix key's second keys, named with the prefix key's text.
void write_second_keys(const KeyNode& prefix) {
  std::size_t values = write_list_head(prefix.second_keys, key_sequence_text(prefix.key).text);
  for (const KeyNode& node : prefix.second_keys) {
    put_long(values, node.value);
    values += 4;
  }
}

void write_first_keys(const std::vector<KeyNode>& list) {
  const std::size_t list_start = state().bytes.size();
  if (list.empty()) {
    reserve(4);  // a zero name length, a zero count and one more zero byte
    return;
  }
  std::size_t values = write_list_head(list, {});
  for (const KeyNode& node : list) {
    std::uint32_t value = node.value;
    if (value == prefix_value) {
      value = prefix_list_flag + static_cast<std::uint32_t>(state().bytes.size() - list_start);
      write_second_keys(node);
    }
    put_long(values, value);
    values += 4;
  }
}

}  // namespace

KeyTableAreaState& key_table_area_state() { return state(); }

std::int32_t write_key_table(const KeyTree& tree, bool key_definition) {
  if (state().bytes.empty()) reserve(2);
  put_word(0, state().bytes[0] + 256u * state().bytes[1] + 1);
  const std::size_t head = reserve(file_format::key_table_head_size);
  write_first_keys(tree.first_keys);
  std::uint32_t size = static_cast<std::uint32_t>(state().bytes.size() - head);
  if (key_definition) size |= key_definition_table_bit;
  put_word(head, size);
  return static_cast<std::int32_t>(head);
}

const std::vector<std::uint8_t>& key_table_area() { return state().bytes; }

}  // namespace interface
