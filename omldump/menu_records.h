#pragma once
// Menu and menu-bar records in the code: a 10-byte header, the name, the
// title, the hot keys, and the items with their optional parts, which the
// item and menu flags announce.
#include "omldump/byte_view.h"
#include "omldump/faults.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace omldump {

inline constexpr std::uint8_t menu_record_mark = 247;

namespace menu_flag {
inline constexpr std::uint16_t history_body = 0x0002;
inline constexpr std::uint16_t menu_bar = 0x0020;
inline constexpr std::uint16_t shows_keys = 0x0100;
}  // namespace menu_flag

namespace item_flag {
inline constexpr std::uint32_t has_help = 0x01000000;
inline constexpr std::uint32_t has_binding = 0x02000000;
inline constexpr std::uint32_t has_value_field = 0x04000000;
inline constexpr std::uint32_t flags_body = 0x10000000;
}  // namespace item_flag

inline constexpr std::uint16_t key_label_not_placed = 0xFFFF;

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
