/*
 * Compiles a menu or menu bar declaration into a record placed in the code, and later fills in the
 * key labels of its items. compile_menu reads the head, then the options through
 * read_menu_options, then items until "end". Each item's text is split into display text and hot
 * key, and its expressions are compiled into bodies of their own whose positions the item keeps.
 * The menu's address is then fixed at the current write position, its width computed, and the
 * record built in a RecordWriter and emitted in one piece. A menu that shows keys leaves one row
 * in cx.menus.key_list, then one per item with a binding; place_key_labels walks those rows after
 * the menus are compiled and patches the record bytes at the positions they hold.
 */
#include "compiler/menus.h"

#include "codegen/code_buffer.h"
#include "codegen/fixups.h"
#include "compiler/calls.h"
#include "compiler/code_body.h"
#include "compiler/compiling_state.h"
#include "compiler/context.h"
#include "compiler/declarations.h"
#include "compiler/expressions.h"
#include "compiler/key_bindings.h"
#include "compiler/map_entries.h"
#include "compiler/menu_options.h"
#include "diagnostics/console.h"
#include "file_format/menu_records.h"
#include "files/options.h"
#include "interface/body_bindings.h"
#include "interface/key_sequences.h"
#include "source/expect.h"
#include "source/lexer.h"
#include "source/positions.h"
#include "source/preprocessor.h"
#include "source/token.h"
#include "vocabulary/letter_case.h"
#include "vocabulary/name_order.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace compiler {
namespace {

namespace code = source::token_code;
namespace item_flag = file_format::item_flag;
namespace menu_flag = file_format::menu_flag;
using file_format::header_bytes;
using file_format::key_label_not_placed;
using file_format::menu_mark;
using file_format::MenuHeader;

// The header's item count is one byte; 316 is reported when this many items have been read and the
// source has not yet reached "end".
constexpr std::size_t most_items = 255;
// A wider menu is still written; it only draws warning 4.
constexpr std::int32_t widest_on_screen = 200;
// place_labels_of_menu reads this byte back and patches it, counting from the position in the
// menu's key_list row, which is where the record starts.
constexpr std::int32_t width_offset = 4;  // of the width byte in the header

struct FlagWord {
  std::string_view word;
  std::uint32_t flags;
};

// Constant flag values for item flag words, matched with vocabulary::same_name. "dontclose" gives
// 0, which drops item_flag::default_close, and "skip" and "divide" make the item unselectable
// through set_constant_flags.
constexpr FlagWord flag_words[] = {
    {"closebefore", 0x00010000},   {"closeallbefore", 0x00050000}, {"closeafter", 0x00020000},
    {"closeallafter", 0x00060000}, {"dontclose", 0},               {"skip", item_flag::skip},
    {"divide", item_flag::divide},
};

// One item as read. write_item ORs flags and parts into the item's first 32-bit word, and the
// parts bits decide which optional fields follow in the record.
struct MenuItem {
  std::string text;  // without its hot-key marks
  // One-based column of the hot key in text, 0 for none: "Sa&ve" gives text "Save" and column 3.
  std::uint8_t hot_key_column = 0;
  char hot_key = 0;
  std::uint32_t flags = item_flag::default_close;  // from the flags field, or flags_body
  std::uint32_t parts = 0;                         // help, binding, value field
  // Cleared only by the skip and divide flags; compile_menu reports 220 when no item stays
  // selectable.
  bool selectable = true;
  std::int32_t flags_body = 0;
  std::int32_t value_body = 0;
  // Cast from the constant width expression; a negative width still counts its absolute value in
  // item_width.
  std::int8_t value_width = 0;
  interface::BodyBinding binding;
  std::string help;
};

// "&x" makes x the hot key, "\&" makes "&" the hot key, "&&" is a plain
// "&"; the latest hot key counts.
void take_hot_key(MenuItem& item, std::string_view text) {
  // Example: "a\&b" gives text "a&b" with hot key "&" at column 2, while "a&&b" gives "a&b" with
  // no hot key.
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // A mark that is the last character has nothing to mark, so a trailing "&" or "\" stays in the
    // text.
    const bool marks_next = (c == '&' || c == '\\') && i + 1 < text.size();
    if (c == '&' && marks_next && text[i + 1] == '&') {
      item.text += '&';
      ++i;
    } else if (marks_next && (c == '&' || text[i + 1] == '&')) {
      ++i;
      item.text += text[i];
      item.hot_key_column = static_cast<std::uint8_t>(item.text.size());
      // Stored in lower case; write_record writes it as is and, for a menu bar, once more in upper
      // case.
      item.hot_key = vocabulary::to_lower(text[i]);
    } else {
      item.text += c;
    }
  }
}

// The item text; false when it is not constant (212), which ends the items.
bool read_item_text(Context& cx, MenuItem& item) {
  // After 212 the item is not read, so read_items stops taking items there.
  const std::optional<std::string> text = constant_menu_text(cx);
  if (!text) return false;
  take_hot_key(item, *text);
  return true;
}

// A body of its own for an expression that runs when the menu is shown.
template <typename Compile>
std::int32_t compile_item_body(Context& cx, Compile compile) {
  // The expression's code goes between start_body and end_body. The body's start position is what
  // the item stores and what write_item puts into the record.
  compiler::start_body(cx, 0);
  compile();
  compiler::end_body(cx, 0, {});
  return cx.body.start;
}

// "[" value ":" width "]": the value shown beside the text.
void read_value_field(Context& cx, MenuItem& item) {
  // Skips the "[" that read_menu_item_fields saw.
  source::next_token(cx.tokens());
  bool numeric = false;
  item.value_body = compile_item_body(cx, [&cx, &numeric] {
    compiler::ExpressionDescriptor value;
    compiler::string_or_numeric_expression(cx, value);
    // Decides between item_flag::integer_value_field and item_flag::value_field for the record.
    numeric = compiler::is_numeric(value);
  });
  item.parts |= numeric ? item_flag::integer_value_field : item_flag::value_field;
  source::expect_punctuation(cx.tokens(), code::colon);
  // The width must be a constant expression; its value is truncated to a signed byte.
  item.value_width = static_cast<std::int8_t>(compiler::constant_expression(cx));
  source::expect_right_bracket(cx.tokens());
}

void read_item_command(Context& cx, MenuItem& item) {
  // The command is compiled into a body. interface::reduce_body then gives the binding: write_item
  // stores its value, and key lookup uses its body_size.
  const std::int32_t start = compile_item_body(cx, [&cx] { compiler::expression_for_menu_item(cx); });
  item.binding = interface::reduce_body(cx.code_buffer, cx.fixups, cx.lines, start);
  item.parts |= item_flag::binding;
}

void set_constant_flags(MenuItem& item, std::uint32_t flags) {
  item.flags = flags;
  // Constant flags without skip or divide leave the item selectable with its hot key.
  if (!(flags & (item_flag::skip | item_flag::divide))) return;
  item.selectable = false;
  // A separator or skipped item keeps its text but gets a hot-key byte and column of 0.
  item.hot_key = 0;
  item.hot_key_column = 0;
}

// A flag word, a constant, or a body that computes the flags when the menu
// is shown.
void read_item_flags(Context& cx, MenuItem& item) {
  const source::Token& token = source::current_token(cx.tokens());
  // Only a listed flag word is taken as one; any other identifier is read below as part of a
  // numeric expression.
  if (token.code == code::identifier) {
    for (const FlagWord& word : flag_words) {
      if (!vocabulary::same_name(word.word, token.text)) continue;
      set_constant_flags(item, word.flags);
      source::next_token(cx.tokens());
      return;
    }
  }
  // A constant expression is stored as the flags directly. Otherwise item_flag::flags_body tells
  // write_item to put the body's position after the flags word.
  const ConstantOrBody flags = constant_or_body(cx, true);
  if (flags.constant) {
    set_constant_flags(item, static_cast<std::uint32_t>(flags.value));
    return;
  }
  item.flags_body = flags.body;
  item.flags = item_flag::flags_body;
}

void read_item_help(Context& cx, MenuItem& item, MenuHeader& header) {
  // A help text that is not constant leaves an empty text, yet the item still gets a help part and
  // the menu still gets item_help.
  item.help = constant_menu_text(cx).value_or("");
  item.parts |= item_flag::help;
  header.flags |= menu_flag::item_help;
}

bool accept_comma(Context& cx) {
  if (source::current_token(cx.tokens()).code != code::comma) return false;
  source::next_token(cx.tokens());
  return true;
}

// Text, value field, then command, flags and help, separated by commas;
// an empty field keeps its default.
void read_menu_item_fields(Context& cx, MenuItem& item, MenuOptions& options) {
  // A value field is recognised only right after the text, before the first comma.
  if (source::current_token(cx.tokens()).code == code::left_bracket) read_value_field(cx, item);
  if (accept_comma(cx)) {
    // Fields are positional: two adjacent commas skip the field between them. "Text, , skip" sets
    // the flags and compiles no command of the item's own.
    if (source::current_token(cx.tokens()).code != code::comma) read_item_command(cx, item);
    if (accept_comma(cx)) {
      if (source::current_token(cx.tokens()).code != code::comma) read_item_flags(cx, item);
      if (accept_comma(cx)) read_item_help(cx, item, options.header);
    }
  }
  // The options' "command" body applies only to items that did not compile a command themselves.
  if (!(item.parts & item_flag::binding) && options.has_command) {
    item.binding = options.command;
    item.parts |= item_flag::binding;
  }
}

// "," and a menu that the item opens, by name or as a call, then
// optionally ", ," and a help text.
void read_bar_item_fields(Context& cx, MenuItem& item, MenuOptions& options) {
  // Bar items start without item_flag::default_close, unlike menu items.
  item.flags = 0;
  source::expect_comma(cx.tokens());
  symbols::Symbol* menu = compiler::expect_type(cx, "Menu", symbols::Kind::menu);
  const std::int32_t start = compile_item_body(cx, [&cx, menu] {
    // When expect_type finds no menu, an empty body is still begun and ended, so the item still
    // gets a binding.
    if (menu) compiler::compile_menu_opening(cx, *menu);
  });
  item.binding = interface::reduce_body(cx.code_buffer, cx.fixups, cx.lines, start);
  item.parts |= item_flag::binding;
  // The help text needs two commas, ", ,", after the menu.
  if (accept_comma(cx)) {
    source::expect_comma(cx.tokens());
    read_item_help(cx, item, options.header);
  }
}

std::vector<MenuItem> read_items(Context& cx, bool menu_bar, MenuOptions& options) {
  std::vector<MenuItem> items;
  for (;;) {
    // Directives between items are processed before the test for "end", so one may come right
    // before it.
    source::compile_directives_between_items(cx.sources, cx.run_files(), cx.symbols);
    if (source::current_token(cx.tokens()).code == code::keyword_end) break;
    if (items.size() == most_items) diagnostics::report(316, "Too many menu options");
    MenuItem item;
    // A text that is not constant ends the item list at once; read_end_and_name then meets
    // whatever token is current.
    if (!read_item_text(cx, item)) break;
    if (menu_bar)
      read_bar_item_fields(cx, item, options);
    else
      read_menu_item_fields(cx, item, options);
    items.push_back(std::move(item));
  }
  return items;
}

// Text, marks and the value field: what an item takes of the menu's width.
// A negative field width only aligns the value; it takes as much room.
std::int32_t item_width(const MenuItem& item, const MenuHeader& header) {
  // Example: "Open" takes 4 + 2 = 6, or 8 with checkboxes. A value field of width -5 adds 5 + 3,
  // giving 16.
  std::int32_t width = static_cast<std::int32_t>(item.text.size()) + 2;
  if (header.flags & menu_flag::checkboxes) width += 2;
  if (item.parts & item_flag::value_field) width += std::abs(item.value_width) + 3;
  return width;
}

std::int32_t menu_width(const std::vector<MenuItem>& items, const MenuHeader& header) {
  // The width set by the options is the starting point. A bar adds every item's width to it; a
  // menu takes the largest of it and the items' widths. A bar with items of widths 6 and 8 and a
  // starting width of 0 is 14 wide.
  std::int32_t width = header.width;
  for (const MenuItem& item : items) {
    if (header.flags & menu_flag::menu_bar)
      width += item_width(item, header);
    else
      width = std::max(width, item_width(item, header));
  }
  return width;
}

// Builds a record in memory. position() gives the code address its next byte will have once the
// bytes are emitted at start_, so positions can be recorded before anything is emitted.
class RecordWriter {
 public:
  explicit RecordWriter(std::int32_t start) : start_(start) {}
  void byte(std::uint32_t value) { bytes_.push_back(static_cast<std::uint8_t>(value)); }
  // Little-endian: 0x1234 is written as 0x34, then 0x12; bits above 16 are dropped.
  void word(std::uint32_t value) {
    byte(value);
    byte(value >> 8);
  }
  void long_word(std::uint32_t value) {
    // Low 16 bits first, then the high 16 bits.
    word(value & 0xFFFF);
    word(value >> 16);
  }
  void counted_text(const std::string& text) {
    // A length byte of text.size() cut to 8 bits, then the bytes with no terminator.
    byte(static_cast<std::uint32_t>(text.size()));
    bytes_.insert(bytes_.end(), text.begin(), text.end());
  }
  std::int32_t position() const { return start_ + static_cast<std::int32_t>(bytes_.size()); }
  const std::vector<std::uint8_t>& bytes() const { return bytes_; }

 private:
  std::int32_t start_;
  std::vector<std::uint8_t> bytes_;
};

void write_item(Context& cx, RecordWriter& record, const MenuItem& item, const MenuOptions& options) {
  const MenuHeader& header = options.header;
  // The fields after this word come in this order: flags body, hot-key column, text, help, value
  // body and width, binding value, and key-label slot. Each appears only where its flag or part
  // bit says so.
  record.long_word(item.flags | item.parts);
  if (item.flags & item_flag::flags_body) record.word(static_cast<std::uint32_t>(item.flags_body));
  record.byte(item.hot_key_column);
  record.counted_text(item.text);
  if (item.parts & item_flag::help) record.counted_text(item.help);
  if (item.parts & item_flag::value_field) {
    record.word(static_cast<std::uint32_t>(item.value_body));
    record.byte(static_cast<std::uint8_t>(item.value_width));
  }
  if (!(item.parts & item_flag::binding)) return;
  record.word(item.binding.value);
  if (!(header.flags & menu_flag::shows_keys)) return;
  // The slot's position is taken before the placeholder is written, so the row points at the slot
  // that place_key_labels later patches with the label's address.
  cx.menus.key_list.push_back(
      {false, record.position(), nullptr, item_width(item, header), item.binding.value, item.binding.body_size});
  // Stays key_label_not_placed when no key runs the item's code.
  record.word(key_label_not_placed);
}

void write_record(Context& cx, const std::string& name, const std::vector<MenuItem>& items,
                  const MenuOptions& options) {
  const MenuHeader& header = options.header;
  // Starts at the current write position, which place_menu has just made the menu's address.
  RecordWriter record(codegen::write_position(cx.code_buffer));
  if (header.flags & menu_flag::shows_keys)
    cx.menus.key_list.push_back({true, record.position(), options.key_definition, 0, 0, 0});
  for (std::uint8_t byte : header_bytes(header)) record.byte(byte);
  record.counted_text(name);
  record.counted_text(options.title);
  // One hot-key byte per item, 0 where an item has none.
  for (const MenuItem& item : items) record.byte(static_cast<std::uint8_t>(item.hot_key));
  if (header.flags & menu_flag::menu_bar)
    for (const MenuItem& item : items) record.byte(static_cast<std::uint8_t>(vocabulary::to_upper(item.hot_key)));
  if (header.flags & menu_flag::history_body) record.word(static_cast<std::uint32_t>(options.history_body));
  for (const MenuItem& item : items) write_item(cx, record, item, options);
  codegen::emit_raw(cx.code_buffer, record.bytes());
}

// The menu's address is its record's place; calls made before it wait for
// that place.
void place_menu(Context& cx, symbols::Symbol& menu) {
  const std::int32_t address = codegen::write_position(cx.code_buffer);
  // A value below codegen::new_label is a label that earlier calls refer to; define_label points
  // them at the record.
  if (menu.address < codegen::new_label) codegen::define_label(cx.fixups, cx.fixups.reference, address, menu.address);
  menu.address = address;
  menu.flags |= symbols::flag::defined | symbols::flag::assigned;
}

MenuOptions initial_options(bool menu_bar) {
  MenuOptions options;
  options.header.mark = menu_mark;
  if (menu_bar) {
    // Before any options, a bar has no shows_keys, so its items get no key-label slots unless an
    // option sets it.
    options.header.flags = menu_flag::escape_closes | menu_flag::menu_bar;
    options.header.history = 1;
    options.header.x = 1;
    options.header.y = 1;
  } else {
    options.header.flags = menu_flag::escape_closes | menu_flag::shows_keys;
  }
  return options;
}

// One menu's item labels; returns the menu's width with them.
std::int32_t place_labels_of_menu(Context& cx, std::size_t& next,
                                  std::map<const symbols::Symbol*, interface::KeyFinder>& finders) {
  // next enters at the menu's row and leaves at the next menu row or at the end of the list, so
  // each call consumes one menu with its items.
  const MenuKeyEntry& menu = cx.menus.key_list[next++];
  // The width byte already written into the record is the minimum.
  std::int32_t width = codegen::code_byte(cx.code_buffer, menu.position + width_offset);
  // One KeyFinder per key definition, built on first use from its key tree and the code bytes, and
  // reused for later menus with the same definition.
  auto finder = finders.find(menu.key_definition);
  if (finder == finders.end())
    finder = finders
                 .emplace(menu.key_definition, interface::KeyFinder(key_tree_of(cx, menu.key_definition),
                                                                    codegen::code_bytes(cx.code_buffer)))
                 .first;
  for (; next < cx.menus.key_list.size() && !cx.menus.key_list[next].menu; ++next) {
    const MenuKeyEntry& item = cx.menus.key_list[next];
    const interface::KeySequence keys = finder->second.find(item.body_size, item.value);
    // An item whose code no key runs, or whose key has no text, keeps the placeholder in its slot.
    if (keys.first == vocabulary::no_key) continue;
    const interface::KeySequenceText label = interface::key_sequence_text(keys.first, keys.second);
    if (label.text.empty()) continue;
    // The slot gets the address where the label is about to be appended; the label is stored
    // zero-terminated.
    codegen::patch_word(cx.code_buffer, item.position, codegen::write_position(cx.code_buffer));
    std::vector<std::uint8_t> bytes(label.text.begin(), label.text.end());
    bytes.push_back(0);
    codegen::emit_raw(cx.code_buffer, bytes);
    // Room for the item, the label and 3 more: an item width of 8 and a label width of 6 give 17.
    width = std::max(width, item.width + static_cast<std::int32_t>(label.width) + 3);
  }
  return width;
}

}  // namespace


void compile_menu(Context& cx) {
  // The keyword's position, used for 220 and for the width warning.
  const diagnostics::SourcePosition at = source::current_token_position(cx.tokens());
  // The write position before anything of the menu, so the map entry covers the record.
  const std::int32_t start = codegen::write_position(cx.code_buffer);
  const bool menu_bar = source::current_token(cx.tokens()).code == code::keyword_menubar;
  const bool forward = cx.compiling.block.modes.forward;
  compiler::Block block(cx.compiling.block);
  cx.compiling.block.context = compiler::DeclarationContext::menu;
  source::next_token(cx.tokens());
  // The name is read before the declaration consumes it, for read_end_and_name, the record and the
  // map.
  const std::string name = source::current_token(cx.tokens()).text;
  if (!forward) diagnostics::progress_dot();
  symbols::Symbol* menu = compiler::declare_or_complete_global(cx, symbols::Kind::menu, symbols::type::integer).symbol;
  source::expect_left_parenthesis(cx.tokens());
  source::expect_right_parenthesis(cx.tokens());
  // A forward declaration stops after "()", leaving the record to the full declaration.
  if (forward) return;
  // The built-in macro source gives every menu a member of its own.
  if (cx.options.builtin_source) menu->flags |= symbols::flag::public_;
  cx.compiling.body_begun = true;

  MenuOptions options = initial_options(menu_bar);
  read_menu_options(cx, menu_bar ? OptionConstruct::menu_bar : OptionConstruct::menu, options);
  std::vector<MenuItem> items = read_items(cx, menu_bar, options);
  compiler::read_end_and_name(cx, name);
  // Reported at the keyword's position, after the end line has been read.
  if (std::none_of(items.begin(), items.end(), [](const MenuItem& item) { return item.selectable; }))
    diagnostics::report_at(220, "No selectable menu options defined", at);
  // Placed before write_record, so the record begins at the menu's address.
  place_menu(cx, *menu);
  const std::int32_t width = menu_width(items, options.header);
  // Count and width enter the header before write_record turns it into bytes; the width byte keeps
  // only the low 8 bits.
  options.header.count = static_cast<std::uint8_t>(items.size());
  options.header.width = static_cast<std::uint8_t>(width);
  write_record(cx, name, items, options);
  if (width > widest_on_screen) diagnostics::report_at(4, "Menu width may exceed screen width", at);
  compiler::add_map_entry(cx, codegen::write_position(cx.code_buffer) - start, cx.body.frame_size, name,
                          compiler::MapRow::menu);
}

void place_key_labels(Context& cx) {
  const std::int32_t before = codegen::write_position(cx.code_buffer);
  std::map<const symbols::Symbol*, interface::KeyFinder> finders;
  // The list starts with a menu row, since write_record pushes it before write_item adds item
  // rows; place_labels_of_menu advances next.
  for (std::size_t next = 0; next < cx.menus.key_list.size();) {
    const std::int32_t menu = cx.menus.key_list[next].position;
    const std::int32_t width = place_labels_of_menu(cx, next, finders);
    // The widened width replaces the byte in the menu's record, keeping its low 8 bits.
    codegen::patch_byte(cx.code_buffer, menu + width_offset, width & 0xFF);
  }
  // The appended label bytes are counted into the menus' map total.
  compiler::add_to_map_total(cx, compiler::MapRow::menu, codegen::write_position(cx.code_buffer) - before);
}

}  // namespace compiler
