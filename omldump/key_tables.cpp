/*
 * Parses the key-table area into tables of key bindings, reporting each inconsistency to Faults
 * while still returning what could be read. read_key_tables reads a table count and then the
 * tables back to back. read_table checks each table's four-byte head and reads its first-key list.
 * read_sub_lists then walks that list's prefix keys, expecting their second-key lists to follow
 * one another in the same order. read_list is the shared reader for one list, confined to its
 * table's end. bound_code_offsets afterwards collects the code offsets named by the non-prefix
 * bindings.
 */
#include "omldump/key_tables.h"

#include "omldump/byte_view.h"
#include "omldump/commands.h"

namespace omldump {
namespace {

// The top bit of a table's size word marks a key-definition table; the remaining 15 bits are the
// size.
constexpr std::uint16_t key_definition_bit = 0x8000;
constexpr std::size_t table_head_size = 4;

std::string where_in_keys(std::size_t position) { return "key tables " + hex(static_cast<std::uint32_t>(position)); }

// A list from position up to end: name, count, keys, values. Nothing when
// it does not fit; next is where the list ends.
std::optional<KeyList> read_list(ByteView area, std::size_t position, std::size_t end, std::size_t& next,
                                 Faults& faults) {
  const std::string where = where_in_keys(position);
  // Reads are confined to the table, so a list cannot run into the next table. Positions stay
  // relative to the area.
  ByteView table(area.slice(0, end));
  KeyList list;
  list.position = position;
  const std::optional<std::uint8_t> name_length = table.byte(position);
  // The name-length byte counts the terminating zero, and the count word follows the name, so
  // name_length + 2 bytes must follow the length byte.
  if (!name_length || !table.has(position + 1, *name_length + 2u)) {
    faults.add(where, "key list cut short by the end of its table");
    return std::nullopt;
  }
  if (*name_length > 0) {
    // For a length of 4, the name is three characters and the byte at position + 4 must be the
    // zero.
    list.name = std::string(table.text(position + 1, *name_length - 1u));
    if (table.byte(position + *name_length) != 0) faults.add(where, "key list name is not zero-terminated");
  }
  std::size_t at = position + 1 + *name_length;
  // The has check above already covers this word.
  const std::uint16_t count = *table.word(at);
  at += 2;
  if (!table.has(at, count * 6u)) {
    faults.add(where, format("%u keys do not fit into the table", count));
    return std::nullopt;
  }
  // Keys come as an array of count words followed by a parallel array of count long values, and
  // key i pairs with value i. With count 2 after a four-byte name, the keys start at position + 7,
  // the values at position + 11, and next becomes position + 19.
  for (std::size_t i = 0; i < count; ++i)
    list.keys.push_back({*table.word(at + 2 * i), *table.long_word(at + 2u * count + 4 * i), std::nullopt});
  next = at + 6u * count;
  return list;
}

void check_value(std::uint32_t value, std::size_t list_position, Faults& faults) {
  // Values at or above first_code_binding name code and are not checked further. Smaller ones must
  // have a command name.
  if (value >= first_code_binding || command_name(static_cast<int>(value))) return;
  faults.add(where_in_keys(list_position), format("binding value %u is neither a built-in command nor 256 plus a code offset", value));
}

// The sub-lists follow the first keys' arrays in the order of their prefix
// keys, each where its prefix value says.
void read_sub_lists(ByteView area, KeyTable& table, std::size_t list_end, std::size_t table_end, Faults& faults) {
  std::size_t next = list_end;
  for (KeyBinding& binding : table.first_keys.keys) {
    // Non-prefix bindings only get their values checked, since they have no second-key list.
    if (!(binding.value & prefix_binding_flag)) {
      check_value(binding.value, table.first_keys.position, faults);
      continue;
    }
    // A prefix value, without its flag, is the offset of its second-key list measured from the
    // first-key list's position.
    const std::size_t target = table.first_keys.position + (binding.value & ~prefix_binding_flag);
    // Sub-lists must lie back to back in prefix order, so each target has to be exactly where the
    // previous list ended. On a mismatch, reading stops: the remaining prefixes get no sub_list
    // and the closing size check is skipped.
    if (target != next) {
      faults.add(where_in_keys(table.first_keys.position),
                 format("prefix key 0x%04x names its second keys at %s, but they follow at %s", binding.key,
                        hex(static_cast<std::uint32_t>(target)).c_str(), hex(static_cast<std::uint32_t>(next)).c_str()));
      return;
    }
    std::optional<KeyList> sub_list = read_list(area, next, table_end, next, faults);
    if (!sub_list) return;
    for (const KeyBinding& second : sub_list->keys) {
      // Second keys are not followed further. A prefix among them is only reported and gets no
      // sub-list.
      if (second.value & prefix_binding_flag)
        faults.add(where_in_keys(sub_list->position), "a second key is a prefix key again");
      else
        check_value(second.value, sub_list->position, faults);
    }
    // The index is taken before the push, so it names the list being added.
    binding.sub_list = table.sub_lists.size();
    table.sub_lists.push_back(std::move(*sub_list));
  }
  // All lists together must fill the table exactly.
  if (next != table_end)
    faults.add(where_in_keys(table.position), format("the table's lists end at %s, its size says %s",
                                                    hex(static_cast<std::uint32_t>(next)).c_str(),
                                                    hex(static_cast<std::uint32_t>(table_end)).c_str()));
}

std::optional<KeyTable> read_table(ByteView area, std::size_t position, Faults& faults) {
  const std::string where = where_in_keys(position);
  if (!area.has(position, table_head_size)) {
    faults.add(where, "table head cut short by the end of the area");
    return std::nullopt;
  }
  KeyTable table;
  table.position = position;
  const std::uint16_t size_field = *area.word(position);
  table.key_definition = (size_field & key_definition_bit) != 0;
  table.size = size_field & ~key_definition_bit;
  // The head's second word is only checked, not kept.
  if (area.word(position + 2) != 0) faults.add(where, "second word of the table head is not 0");
  // A size below the head's four bytes would make the table end before its first list.
  if (table.size < table_head_size || !area.has(position, table.size)) {
    faults.add(where, format("table size %u does not fit into the area", table.size));
    return std::nullopt;
  }
  const std::size_t table_end = position + table.size;
  std::size_t list_end = 0;
  std::optional<KeyList> first = read_list(area, position + table_head_size, table_end, list_end, faults);
  if (!first) return std::nullopt;
  table.first_keys = std::move(*first);
  // An empty first-key list is written as four zero bytes.
  if (table.first_keys.keys.empty() && table.first_keys.name.empty()) {
    if (area.byte(list_end) != 0) faults.add(where, "empty key list without its fourth zero byte");
    ++list_end;
  }
  read_sub_lists(area, table, list_end, table_end, faults);
  return table;
}

}  // namespace

KeyTableArea read_key_tables(std::span<const std::uint8_t> bytes, Faults& faults) {
  KeyTableArea area;
  ByteView view(bytes);
  // An empty area is not reported; it simply has no tables.
  if (bytes.empty()) return area;
  if (!view.has(0, 2)) {
    faults.add("key tables", "area too short for its table count");
    return area;
  }
  area.count = *view.word(0);
  std::size_t position = 2;
  // Tables follow each other without gaps. Each step moves by a size of at least four, and the
  // first table that cannot be read ends the walk.
  while (position < view.size()) {
    std::optional<KeyTable> table = read_table(view, position, faults);
    if (!table) break;
    position += table->size;
    area.tables.push_back(std::move(*table));
  }
  // Comparing the number of tables read with the stored count catches both tables cut off and
  // surplus bytes read as tables.
  if (area.tables.size() != area.count)
    faults.add("key tables", format("table count %u, but %zu tables were read", area.count, area.tables.size()));
  return area;
}

std::vector<std::uint32_t> bound_code_offsets(const KeyTableArea& area) {
  std::vector<std::uint32_t> offsets;
  // Offsets are collected table by table, first keys before sub-lists, with duplicates kept.
  // Prefix values and command values are skipped.
  auto collect = [&](const KeyList& list) {
    for (const KeyBinding& binding : list.keys)
      if (!(binding.value & prefix_binding_flag) && binding.value >= first_code_binding)
        offsets.push_back(binding.value - first_code_binding);
  };
  for (const KeyTable& table : area.tables) {
    collect(table.first_keys);
    for (const KeyList& list : table.sub_lists) collect(list);
  }
  return offsets;
}

}  // namespace omldump
