#pragma once
// Menu and menu-bar records in the code: a 10-byte header, the name, the
// title, the hot keys, and the items with their optional parts, which the
// item and menu flags announce.
#include "file_format/menu_records.h"
#include "omldump/byte_view.h"
#include "omldump/faults.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace omldump {

// The record's marks and flags are those the menu compiler writes.
inline constexpr std::uint8_t menu_record_mark = file_format::menu_mark;
namespace menu_flag = file_format::menu_flag;
namespace item_flag = file_format::item_flag;
inline constexpr std::uint16_t key_label_not_placed = file_format::key_label_not_placed;

struct MenuItem {
  std::uint32_t position = 0;
  std::uint32_t flags = 0;
  std::optional<std::uint16_t> flags_body;
  std::uint8_t hot_key_column = 0;
  std::string text;
  std::optional<std::string> help;
  std::optional<std::uint16_t> value_body;
  std::int8_t value_width = 0;
  std::optional<std::uint16_t> binding;
  std::optional<std::uint16_t> key_label;
};

struct MenuRecord {
  std::uint32_t start = 0;
  std::uint32_t end = 0;  // one past the record's last byte
  std::uint16_t flags = 0;
  std::uint8_t count = 0, width = 0, history = 0;
  std::uint16_t x = 0, y = 0;
  std::string name, title, hot_keys, upper_hot_keys;
  std::optional<std::uint16_t> history_body;
  std::vector<MenuItem> items;
};

// The record at the offset; nothing (and a fault) when it is none or does
// not fit into the code.
std::optional<MenuRecord> read_menu_record(ByteView code, std::uint32_t offset, Faults& faults);

// The code offsets of the bodies that the record names: history, item flags
// and value fields, and bindings from 256 up.
std::vector<std::uint32_t> menu_body_offsets(const MenuRecord& menu);

}  // namespace omldump
