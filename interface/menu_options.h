#pragma once
// The header that menus, menu bars and help definitions begin with, and
// the option lines that fill it. Shared with the help definitions: they
// read their options here and write the same 10-byte header.
//   8 bits   0xF7 for a menu or menu bar, 0 for a help definition
//   16 bits  menu flags
//   8 bits   number of items (help: the height)
//   8 bits   width
//   8 bits   history
//   16 bits  x, 0 when not given
//   16 bits  y, 0 when not given
#include "interface/body_bindings.h"
#include "symbols/symbol.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace interface {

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

inline constexpr std::uint8_t menu_mark = 0xF7;
inline constexpr std::size_t menu_header_size = 10;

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

enum class OptionConstruct { menu, menu_bar, help };

struct MenuOptions {
  MenuHeader header;  // the caller sets the initial flags (and a menu bar's history, x and y)
  // The title's text (at most 255 bytes). Its constant string expression
  // leaves its LDSTR in the code; a caller that keeps no code there sets the
  // write position back itself.
  std::string title;
  bool has_command = false;
  BodyBinding command;  // the "command" option's body, for items without one of their own
  const symbols::Symbol* key_definition = nullptr;  // "keydef": item keys are looked up there
  std::int32_t history_body = 0;                    // with menu_flag::history_body
};

// A value known when the source is compiled, or else a body of its own,
// ended by RET, that computes it when the menu is shown.
struct ConstantOrBody {
  bool constant = false;
  std::int32_t value = 0;  // a constant's
  std::int32_t body = 0;   // else where the body begins
};
// An expression (with numeric, a numeric expression); a constant leaves no
// code.
ConstantOrBody constant_or_body(bool numeric);

// Reads option lines up to the first token that is neither an identifier
// nor "keydef" (nor "proc", which is no option); directives between them
// are processed. A word that is no option of the construct is 207
// "Unknown menu option '%s'" and is skipped. Afterwards an x or y of 0
// sets menu_flag::no_x or no_y.
void read_menu_options(OptionConstruct construct, MenuOptions& options);

// The text of a constant string expression, at most 255 bytes, as the
// 8-bit lengths of menu records hold it; nothing after 212 "constant string
// required". Its code stays where it was emitted.
std::optional<std::string> constant_menu_text();

}  // namespace interface
