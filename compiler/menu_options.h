#pragma once
// The option lines that fill the header that menus, menu bars and help
// definitions begin with. Shared with the help definitions: they read their
// options here and write the same 10-byte header.
#include "compiler/context.h"
#include "file_format/menu_records.h"
#include "interface/body_bindings.h"
#include "symbols/symbol.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace compiler {

enum class OptionConstruct { menu, menu_bar, help };

struct MenuOptions {
  file_format::MenuHeader header;  // the caller sets the initial flags (and a menu bar's history, x and y)
  // The title's text (at most 255 bytes). Its constant string expression
  // leaves its LDSTR in the code; a caller that keeps no code there sets the
  // write position back itself.
  std::string title;
  bool has_command = false;
  interface::BodyBinding command;  // the "command" option's body, for items without one of their own
  const symbols::Symbol* key_definition = nullptr;  // "keydef": item keys are looked up there
  std::int32_t history_body = 0;                    // with file_format::menu_flag::history_body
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
ConstantOrBody constant_or_body(Context& cx, bool numeric);

// Reads option lines up to the first token that is neither an identifier
// nor "keydef" (nor "proc", which is no option); directives between them
// are processed. A word that is no option of the construct is 207
// "Unknown menu option '%s'" and is skipped. Afterwards an x or y of 0
// sets file_format::menu_flag::no_x or no_y.
void read_menu_options(Context& cx, OptionConstruct construct, MenuOptions& options);

// The text of a constant string expression, at most 255 bytes, as the
// 8-bit lengths of menu records hold it; nothing after 212 "constant string
// required". Its code stays where it was emitted.
std::optional<std::string> constant_menu_text(Context& cx);

}  // namespace compiler
