#pragma once
// Menus and menu bars: records in the code that the editor shows, called
// like procedures; file_format/menu_records.h gives their layout.
#include "compiler/context.h"
#include "symbols/symbol.h"

#include <cstdint>
#include <vector>

namespace compiler {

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

// The current token is "menu" or "menubar"; after "forward" only the head
// is read.
void compile_menu(Context& cx);

// After the key tables: each item that runs the same code as a key gets
// that key's text appended to the code as its label, and its menu's width
// grows to show it.
void place_key_labels(Context& cx);

}  // namespace compiler
