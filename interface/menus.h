#pragma once
// Menus and menu bars: records in the code that the editor shows, called
// like procedures. A menu record is its header, its name and title, the
// items' hot keys (a menu bar's in lower and in upper case), the place of
// a history body, and the items:
//   32 bits  item flags
//   16 bits  the place of the body that computes the flags (flag 0x10000000)
//   8 bits   hot-key column, from 1; 0 without a hot key
//   8 bits   text length, then the text
//   8 bits   help length, then the help text (flag 0x01000000)
//   16 bits  the value field's body, 8 bits its width (flag 0x04000000)
//   16 bits  what the item runs (flag 0x02000000), then, when the menu shows
//            keys, 16 bits: the place of the key label, 0xFFFF until the
//            labels are placed after the compilation
#include "symbols/symbol.h"

#include <cstdint>
#include <vector>

namespace interface {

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

// An item's key-label slot until the labels are placed after the
// compilation.
inline constexpr std::uint16_t key_label_not_placed = 0xFFFF;

// One row per menu that shows keys, followed by one per item of it that
// runs code: what the key labels are looked up with once every key is
// known.
struct MenuKeyEntry {
  bool menu = false;
  std::int32_t position = 0;  // the menu's record, or the item's key-label slot
  const symbols::Symbol* key_definition = nullptr;  // menus: where the keys are looked up
  std::int32_t width = 0;                           // items: display width
  std::uint32_t value = 0;                          // items: binding value
  std::int32_t body_size = 0;                       // items: bytes of the body that stayed
};

struct MenuState {
  std::vector<MenuKeyEntry> key_list;
};

MenuState& menu_state();
void reset_menus();

// Registers "menu" and "menubar" as declaration heads.
void register_menu_heads();

// The current token is "menu" or "menubar"; after "forward" only the head
// is read.
void compile_menu();

// After the key tables: each item that runs the same code as a key gets
// that key's text appended to the code as its label, and its menu's width
// grows to show it.
void place_key_labels();

}  // namespace interface
