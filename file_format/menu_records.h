#pragma once
// The records of menus, menu bars and help definitions in the code. They
// begin with a 10-byte header:
//   8 bits   0xF7 for a menu or menu bar, 0 for a help definition
//   16 bits  menu flags
//   8 bits   number of items (help: the height)
//   8 bits   width
//   8 bits   history
//   16 bits  x, 0 when not given
//   16 bits  y, 0 when not given
// A menu record goes on with its name and title, the items' hot keys (a
// menu bar's in lower and in upper case), the place of a history body, and
// the items:
//   32 bits  item flags
//   16 bits  the place of the body that computes the flags (flag 0x10000000)
//   8 bits   hot-key column, from 1; 0 without a hot key
//   8 bits   text length, then the text
//   8 bits   help length, then the help text (flag 0x01000000)
//   16 bits  the value field's body, 8 bits its width (flag 0x04000000)
//   16 bits  what the item runs (flag 0x02000000), then, when the menu shows
//            keys, 16 bits: the place of the key label, 0xFFFF until the
//            labels are placed after the compilation
#include <array>
#include <cstddef>
#include <cstdint>

namespace file_format {

namespace menu_flag {
inline constexpr std::uint16_t history = 0x0001;
inline constexpr std::uint16_t history_body = 0x0002;  // a body's offset follows the hot keys
inline constexpr std::uint16_t item_help = 0x0008;
inline constexpr std::uint16_t escape_closes = 0x0010;
inline constexpr std::uint16_t menu_bar = 0x0020;
inline constexpr std::uint16_t no_x = 0x0040;
inline constexpr std::uint16_t no_y = 0x0080;
inline constexpr std::uint16_t shows_keys = 0x0100;
inline constexpr std::uint16_t checkboxes = 0x0200;
}  // namespace menu_flag

namespace item_flag {
inline constexpr std::uint32_t default_close = 0x00050000;  // close all before
inline constexpr std::uint32_t divide = 0x00080000;
inline constexpr std::uint32_t skip = 0x00100000;
inline constexpr std::uint32_t help = 0x01000000;
inline constexpr std::uint32_t binding = 0x02000000;
inline constexpr std::uint32_t value_field = 0x04000000;
inline constexpr std::uint32_t integer_value_field = 0x0C000000;
inline constexpr std::uint32_t flags_body = 0x10000000;
}  // namespace item_flag

inline constexpr std::uint8_t menu_mark = 0xF7;
inline constexpr std::size_t menu_header_size = 10;

// An item's key-label slot until the labels are placed after the
// compilation.
inline constexpr std::uint16_t key_label_not_placed = 0xFFFF;

struct MenuHeader {
  std::uint8_t mark = 0;
  std::uint16_t flags = 0;
  std::uint8_t count = 0;  // help definitions: the height
  std::uint8_t width = 0;
  std::uint8_t history = 0;
  std::uint16_t x = 0;
  std::uint16_t y = 0;
};

std::array<std::uint8_t, menu_header_size> header_bytes(const MenuHeader& header);

}  // namespace file_format
