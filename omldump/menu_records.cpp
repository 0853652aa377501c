/*
 * Reads a menu or menu-bar record out of the code bytes, checks its items, and lists the code
 * bodies the record points to. read_menu_record checks the mark byte, then lets one FieldReader
 * walk the header, the name, title and hot-key texts, and each item in turn. Once any field falls
 * outside the code, the reader stops advancing, and a single check after the last item turns that
 * into a fault. Only a record that was read whole reaches check_items, whose faults are reported
 * while the record is still returned. menu_body_offsets works on that finished record.
 */
#include "omldump/menu_records.h"

#include "omldump/commands.h"
#include "omldump/key_tables.h"

namespace omldump {
namespace {

// Reads fields one after another and remembers whether all of them were
// inside the code.
class FieldReader {
 public:
  FieldReader(ByteView code, std::uint32_t position) : code_(code), position_(position) {}
  bool ok() const { return ok_; }
  std::uint32_t position() const { return position_; }
  std::uint8_t byte() { return take<std::uint8_t>(code_.byte(position_), 1); }
  std::uint16_t word() { return take<std::uint16_t>(code_.word(position_), 2); }
  std::uint32_t long_word() { return take<std::uint32_t>(code_.long_word(position_), 4); }
  // A length byte and that many characters.
  std::string counted_text() { return characters(byte()); }
  std::string characters(std::size_t count) {
    if (!ok_ || !code_.has(position_, count)) {
      ok_ = false;
      return {};
    }
    std::string text(code_.text(position_, count));
    position_ += static_cast<std::uint32_t>(count);
    return text;
  }

 private:
  // Once any field has fallen outside the code, ok_ stays false and every later field yields 0 or
  // an empty text without moving the position, so callers need only check ok() once, after the
  // last field.
  template <typename T>
  T take(std::optional<T> value, std::uint32_t width) {
    if (!ok_ || !value) {
      ok_ = false;
      return 0;
    }
    position_ += width;
    return *value;
  }

  ByteView code_;
  std::uint32_t position_;
  bool ok_ = true;
};

// The optional parts follow in a fixed order, each present only when its flag bit is set, so a
// wrong bit misaligns every later field and item.
MenuItem read_item(FieldReader& fields, std::uint16_t menu_flags) {
  MenuItem item;
  item.position = fields.position();
  item.flags = fields.long_word();
  if (item.flags & item_flag::flags_body) item.flags_body = fields.word();
  item.hot_key_column = fields.byte();
  item.text = fields.counted_text();
  if (item.flags & item_flag::help) item.help = fields.counted_text();
  if (item.flags & item_flag::value_field) {
    item.value_body = fields.word();
    item.value_width = static_cast<std::int8_t>(fields.byte());
  }
  if (item.flags & item_flag::binding) {
    item.binding = fields.word();
    // A key label is read only when the item has a binding and the menu also has shows_keys set.
    if (menu_flags & menu_flag::shows_keys) item.key_label = fields.word();
  }
  return item;
}

// Key labels are key-sequence texts, far shorter than this.
constexpr std::uint32_t longest_key_label = 256;

// True only when a zero byte appears within 256 bytes of start, all of them inside the code;
// running off the code's end or finding no zero in time gives false.
bool is_short_text(ByteView code, std::uint32_t start) {
  for (std::uint32_t at = start; at - start < longest_key_label; ++at) {
    const std::optional<std::uint8_t> byte = code.byte(at);
    if (!byte) return false;
    if (*byte == 0) return true;
  }
  return false;
}

void check_items(ByteView code, const MenuRecord& menu, Faults& faults) {
  for (const MenuItem& item : menu.items) {
    const std::string where = in_code(item.position);
    // A column equal to the text's length passes; only a larger one is a fault.
    if (item.hot_key_column > item.text.size())
      faults.add(where, format("hot-key column %u lies beyond the item text of %zu characters", item.hot_key_column,
                               item.text.size()));
    // Values from first_code_binding up are code offsets and are checked by menu_body_offsets'
    // users, not here.
    if (item.binding && *item.binding < first_code_binding && !command_name(*item.binding))
      faults.add(where, format("binding value %u is neither a built-in command nor 256 plus a code offset", *item.binding));
    if (item.key_label && *item.key_label != key_label_not_placed && !is_short_text(code, *item.key_label))
      faults.add(where, format("key label at %s is no zero-terminated text inside the code", hex(*item.key_label).c_str()));
  }
}

}  // namespace

std::optional<MenuRecord> read_menu_record(ByteView code, std::uint32_t offset, Faults& faults) {
  const std::string where = in_code(offset);
  // code.byte gives nothing for an offset past the code, and that also compares unequal, so such
  // an offset is reported here too.
  if (code.byte(offset) != menu_record_mark) {
    faults.add(where, format("no menu record here (byte 0 is not %u)", menu_record_mark));
    return std::nullopt;
  }
  FieldReader fields(code, offset + 1);
  MenuRecord menu;
  menu.start = offset;
  menu.flags = fields.word();
  menu.count = fields.byte();
  menu.width = fields.byte();
  menu.history = fields.byte();
  menu.x = fields.word();
  menu.y = fields.word();
  menu.name = fields.counted_text();
  menu.title = fields.counted_text();
  // One hot-key character per item, count characters in all; menu bars carry a second string of
  // the same length.
  menu.hot_keys = fields.characters(menu.count);
  if (menu.flags & menu_flag::menu_bar) menu.upper_hot_keys = fields.characters(menu.count);
  if (menu.flags & menu_flag::history_body) menu.history_body = fields.word();
  // The loop stops at the first failed field, so a cut-short record does not fill items with
  // zeroed entries.
  for (std::size_t i = 0; i < menu.count && fields.ok(); ++i) menu.items.push_back(read_item(fields, menu.flags));
  if (!fields.ok()) {
    faults.add(where, "menu record cut short by the end of the code");
    return std::nullopt;
  }
  // end is one past the last byte consumed, the mark byte at start included.
  menu.end = fields.position();
  check_items(code, menu, faults);
  return menu;
}

// Offsets come history body first, then per item its flags body, value body and code binding, with
// the base subtracted; duplicates are kept.
std::vector<std::uint32_t> menu_body_offsets(const MenuRecord& menu) {
  std::vector<std::uint32_t> offsets;
  if (menu.history_body) offsets.push_back(*menu.history_body);
  for (const MenuItem& item : menu.items) {
    if (item.flags_body) offsets.push_back(*item.flags_body);
    if (item.value_body) offsets.push_back(*item.value_body);
    if (item.binding && *item.binding >= first_code_binding) offsets.push_back(*item.binding - first_code_binding);
  }
  return offsets;
}

}  // namespace omldump
