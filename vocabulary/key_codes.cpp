/*
 * Converts between the language's key syntax and 16-bit key codes. The named keys sit in one table
 * in key-number order. row_by_number reaches a row by its number and rows_by_name reaches one by
 * name in any case, and a static_assert checks both against the table at compile time.
 * parse_key_text reads an optional shift word and passes the key word to parse_key_word.
 * key_code_to_text turns a code back into text and falls back to hexadecimal for codes with no
 * name.
 */
#include "vocabulary/key_codes.h"

#include "vocabulary/number_value.h"
#include "vocabulary/letter_case.h"
#include "vocabulary/name_order.h"
#include "vocabulary/name_sorted_index.h"

#include <array>
#include <optional>
#include <vector>

namespace vocabulary {
namespace {

// Each value is the high byte of the matching key flag, so shifting it left by 8 gives
// key_flag::grey or key_flag::keypad.
enum Prefix : std::uint8_t { no_prefix = 0, grey_prefix = 0x80, keypad_prefix = 0x20 };

// Key numbers 0x01..0x2F and 0x5B..0x91; numbers without a row have no name.
constexpr KeyName key_rows[] = {
    {0x01, "LeftBtn", no_prefix},
    {0x02, "RightBtn", no_prefix},
    {0x03, "LeftRightBtn", no_prefix},
    {0x04, "CenterBtn", no_prefix},
    {0x05, "XButton1", no_prefix},
    {0x06, "XButton2", no_prefix},
    {0x07, "LeftCenterBtn", no_prefix},
    {0x08, "Backspace", no_prefix},
    {0x09, "Tab", no_prefix},
    {0x0A, "RightCenterBtn", no_prefix},
    {0x0B, "LeftRightCenterBtn", no_prefix},
    {0x0C, "CenterCursor", grey_prefix},
    {0x0D, "Enter", grey_prefix},
    {0x0E, "HelpLine", no_prefix},
    {0x0F, "PrtSc", no_prefix},
    {0x10, "Shift", no_prefix},
    {0x11, "Control", no_prefix},
    {0x12, "Alt", no_prefix},
    {0x13, "Pause", no_prefix},
    {0x14, "CapsLock", no_prefix},
    {0x15, "WheelUp", no_prefix},
    {0x16, "WheelDown", no_prefix},
    {0x17, "WheelLeft", no_prefix},
    {0x18, "WheelRight", no_prefix},
    {0x1B, "Escape", no_prefix},
    {0x20, "Spacebar", no_prefix},
    {0x21, "PgUp", grey_prefix},
    {0x22, "PgDn", grey_prefix},
    {0x23, "End", grey_prefix},
    {0x24, "Home", grey_prefix},
    {0x25, "CursorLeft", grey_prefix},
    {0x26, "CursorUp", grey_prefix},
    {0x27, "CursorRight", grey_prefix},
    {0x28, "CursorDown", grey_prefix},
    {0x29, "SELECT", no_prefix},
    {0x2A, "PRINT", no_prefix},
    {0x2B, "EXECUTE", no_prefix},
    {0x2C, "SNAPSHOT", no_prefix},
    {0x2D, "Ins", grey_prefix},
    {0x2E, "Del", grey_prefix},
    {0x2F, "HELP", grey_prefix},
    {0x5B, "LeftWindowsKey", no_prefix},
    {0x5C, "RightWindowsKey", no_prefix},
    {0x5D, "ApplicationsKey", no_prefix},
    {0x60, "0", keypad_prefix},
    {0x61, "1", keypad_prefix},
    {0x62, "2", keypad_prefix},
    {0x63, "3", keypad_prefix},
    {0x64, "4", keypad_prefix},
    {0x65, "5", keypad_prefix},
    {0x66, "6", keypad_prefix},
    {0x67, "7", keypad_prefix},
    {0x68, "8", keypad_prefix},
    {0x69, "9", keypad_prefix},
    {0x6A, "*", grey_prefix},
    {0x6B, "+", grey_prefix},
    {0x6C, "SEPARATOR", grey_prefix},
    {0x6D, "-", grey_prefix},
    {0x6E, ".", keypad_prefix},
    {0x6F, "/", grey_prefix},
    {0x70, "F1", no_prefix},
    {0x71, "F2", no_prefix},
    {0x72, "F3", no_prefix},
    {0x73, "F4", no_prefix},
    {0x74, "F5", no_prefix},
    {0x75, "F6", no_prefix},
    {0x76, "F7", no_prefix},
    {0x77, "F8", no_prefix},
    {0x78, "F9", no_prefix},
    {0x79, "F10", no_prefix},
    {0x7A, "F11", no_prefix},
    {0x7B, "F12", no_prefix},
    {0x7C, "F13", no_prefix},
    {0x7D, "F14", no_prefix},
    {0x7E, "F15", no_prefix},
    {0x7F, "F16", no_prefix},
    {0x80, "F17", no_prefix},
    {0x81, "F18", no_prefix},
    {0x82, "F19", no_prefix},
    {0x83, "F20", no_prefix},
    {0x84, "F21", no_prefix},
    {0x85, "F22", no_prefix},
    {0x86, "F23", no_prefix},
    {0x87, "F24", no_prefix},
    {0x90, "NumLock", no_prefix},
    {0x91, "ScrollLock", no_prefix},
};

// Indexed by the three shift bits.
constexpr std::array<std::string_view, 8> shift_names = {"",    "Shift",    "Ctrl",    "CtrlShift",
                                                         "Alt", "AltShift", "CtrlAlt", "CtrlAltShift"};

constexpr bool in_table_range(int number) {
  return (number >= 0x01 && number <= 0x2F) || (number >= 0x5B && number <= 0x91);
}

constexpr int last_key_number = 0x91;
constexpr std::int16_t no_row = -1;

// The row of each key number, or no_row.
constexpr auto row_by_number = [] {
  std::array<std::int16_t, last_key_number + 1> rows{};
  rows.fill(no_row);
  // A later row with the same number would overwrite the earlier row's entry; numbers_in_range
  // catches that because the earlier index no longer matches.
  for (std::size_t i = 0; i < std::size(key_rows); ++i)
    rows[static_cast<std::size_t>(key_rows[i].number)] = static_cast<std::int16_t>(i);
  return rows;
}();

// The rows' numbers sorted by name, for a search in any letter case.
constexpr NameSortedIndex rows_by_name{key_rows};

// Every row's number lies in the table's range and is its own, and no name
// occurs twice.
constexpr bool numbers_in_range() {
  for (std::size_t i = 0; i < std::size(key_rows); ++i)
    if (!in_table_range(key_rows[i].number) ||
        row_by_number[static_cast<std::size_t>(key_rows[i].number)] != static_cast<std::int16_t>(i))
      return false;
  return true;
}
// Compilation fails if a row lies outside the ranges, if two rows share a number, or if a name
// repeats.
static_assert(numbers_in_range() && rows_by_name.names_distinct());

const KeyName* row_of_number(int number) {
  // The range check also keeps the index inside row_by_number; gaps within the ranges, such as
  // 0x19, give nullptr through no_row.
  if (!in_table_range(number)) return nullptr;
  std::int16_t row = row_by_number[static_cast<std::size_t>(number)];
  return row == no_row ? nullptr : &key_rows[row];
}

const KeyName* row_named(std::string_view name) { return rows_by_name.find(name); }

bool starts_with_ignoring_case(std::string_view word, std::string_view prefix) {
  return word.size() >= prefix.size() && same_name(word.substr(0, prefix.size()), prefix);
}

// A character key with its shift bits; Shift alone turns a letter or an
// unshifted character into its shifted form.
KeyCode character_key(KeyCode shift_bits, char c) {
  // Ctrl or Alt folds a letter to lower case, so <Ctrl A> is 0x0261. Shift alone turns a letter
  // upper case, or a listed character into its partner, and drops the Shift bit, so Shift 1 gives
  // 0x0021. Any other character keeps the bit, so Shift ~ gives 0x017E.
  if (shift_bits & (key_flag::ctrl | key_flag::alt)) {
    c = to_lower(c);
  } else if (shift_bits == key_flag::shift) {
    std::size_t pair = unshifted_characters.find(c);
    if (is_letter(c)) {
      c = to_upper(c);
      shift_bits = 0;
    } else if (pair != std::string_view::npos) {
      c = shifted_characters[pair];
      shift_bits = 0;
    }
  }
  return static_cast<KeyCode>(shift_bits | static_cast<unsigned char>(c));
}

std::vector<std::string_view> words_of(std::string_view text) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  // The words are views into text; parse_key_text subtracts their pointers to find where the key
  // word starts.
  while (i < text.size()) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    std::size_t start = i;
    while (i < text.size() && text[i] != ' ' && text[i] != '\t') ++i;
    if (i > start) words.push_back(text.substr(start, i - start));
  }
  return words;
}

std::optional<KeyCode> shift_bits_of(std::string_view word) {
  // Index 0, the empty name, is skipped. The index bits are Shift 1, Ctrl 2 and Alt 4, so
  // CtrlShift, at index 3, gives 0x0300.
  for (std::size_t bits = 1; bits < shift_names.size(); ++bits)
    if (same_name(word, shift_names[bits])) return static_cast<KeyCode>(bits << 8);
  return std::nullopt;
}

std::string hexadecimal(KeyCode code) {
  static constexpr char digits[] = "0123456789abcdef";
  std::string text;
  // Leading zeros are skipped, but the last digit is always written: 0x00A5 gives 0xa5 and 0 gives
  // 0x0.
  for (int shift = 12; shift >= 0; shift -= 4) {
    int digit = (code >> shift) & 0xF;
    if (!text.empty() || digit != 0 || shift == 0) text.push_back(digits[digit]);
  }
  return "0x" + text;
}

}  // namespace

std::span<const KeyName> key_names() { return key_rows; }

KeyCode parse_key_word(KeyCode shift_bits, std::string_view word) {
  if (word.empty()) return no_key;
  if (word.size() == 1) return character_key(shift_bits, word[0]);
  std::uint8_t prefix = no_prefix;
  // Grey is tried before KeyPad, both in any case; a prefix the row does not allow, as in GreyF1,
  // gives no_key.
  if (starts_with_ignoring_case(word, "Grey")) {
    prefix = grey_prefix;
    word.remove_prefix(4);
  } else if (starts_with_ignoring_case(word, "KeyPad")) {
    prefix = keypad_prefix;
    word.remove_prefix(6);
  }
  const KeyName* row = row_named(word);
  if (!row || (prefix != no_prefix && !(row->prefixes & prefix))) return no_key;
  KeyCode flags = static_cast<KeyCode>(shift_bits | (prefix << 8));
  // A row with a one-character name is encoded as that character, not as a key number: KeyPad5
  // gives 0x2035 and Grey+ gives 0x802B.
  if (row->name.size() == 1) return static_cast<KeyCode>(flags | static_cast<unsigned char>(row->name[0]));
  // Spacebar goes through character_key as a space, so Shift Spacebar gives 0x0120.
  if (row->number == 0x20) return static_cast<KeyCode>((prefix << 8) | character_key(shift_bits, ' '));
  // F1 gives 0x1070, CtrlShift F1 gives 0x1370 and GreyEnter gives 0x900D.
  return static_cast<KeyCode>(flags | key_flag::key_number | row->number);
}

ParsedKey parse_key_text(std::string_view text) {
  std::vector<std::string_view> words = words_of(text);
  if (words.empty()) return {no_key, key_status::invalid};
  const char first = words[0][0];
  // A first word of two or more characters that starts with a digit is a numeric code, and any
  // later words are ignored; a single digit is parsed as a character.
  if (first >= '0' && first <= '9' && words[0].size() >= 2) {
    vocabulary::NumberValue number = vocabulary::number_value(words[0]);
    unsigned status = key_status::given_as_number | (number.complete ? 0 : key_status::invalid);
    return {static_cast<KeyCode>(number.value), status};
  }
  KeyCode shift_bits = 0;
  std::size_t key_word = 0;
  unsigned status = 0;
  char lowered = to_lower(first);
  // Every shift name starts with c, a or s. A lone shift word is also the key word, so <Shift>
  // gives 0x1110 and <Alt> gives 0x1412.
  if (lowered == 'c' || lowered == 'a' || lowered == 's') {
    if (auto bits = shift_bits_of(words[0])) {
      shift_bits = *bits;
      if (words.size() > 1) {
        key_word = 1;
        status |= key_status::shift_word_and_key_word;
      }
    }
  }
  KeyCode code = parse_key_word(shift_bits, words[key_word]);
  if (code == no_key) status |= key_status::invalid;
  // Extra words make the result invalid even when the key parsed. The offset counts from the first
  // word, not from the start of text, and keeps eight bits: Ctrl Alt x gives code 0x1212 with
  // status 0xD05.
  if (words.size() > key_word + 1 || (status & key_status::invalid)) {
    unsigned offset = static_cast<unsigned>(words[key_word].data() - words[0].data());
    status |= (offset & key_status::word_offset_mask) | key_status::invalid | key_status::report_error;
  }
  return {code, status};
}

KeyText key_code_to_text(KeyCode code) {
  // These are the codes that <Alt> and <Shift> parse to; mapping them makes them print as Alt and
  // Shift instead of Alt Alt and Shift Shift.
  if (code == 0x1412) code = 0x1012;  // Alt held with the Alt key
  if (code == 0x1110) code = 0x1010;  // Shift held with the Shift key
  unsigned high = code >> 8;
  int key_byte = code & 0xFF;
  const KeyName* row = row_of_number(key_byte);
  std::string text;
  if (unsigned bits = high & 0x07) text += std::string(shift_names[bits]) + " ";
  if (high & 0x80) {
    // Grey is dropped for a numbered key whose row does not allow it or that has no row; KeyPad is
    // written only when the grey bit is absent.
    bool grey_refused = (high & 0x10) && !(row && (row->prefixes & grey_prefix));
    if (!grey_refused) text += "Grey";
  } else if (high & 0x20) {
    text += "KeyPad";
  }
  bool by_number = (high & 0x10) || key_byte == ' ';
  if (by_number && row) return {text + std::string(row->name), true};
  // A key number inside the tables but without a name is not a character.
  bool unnamed_number = by_number && in_table_range(key_byte);
  // Key numbers outside the ranges print as characters, so 0x1041 gives A. After a prefix the
  // character is upper-cased, so 0x0261 gives Ctrl A.
  if (!unnamed_number && key_byte >= 0x20) {
    char c = static_cast<char>(key_byte);
    text.push_back(text.empty() ? c : to_upper(c));
    return {text, true};
  }
  // Key number 0 prints as Break. Any other code left over, such as 0x1019 or 0x0005, prints in
  // hexadecimal with named false.
  if (key_byte == 0 && (high & 0x10)) return {text + "Break", true};
  return {hexadecimal(code), false};
}

std::string_view shift_state_name(unsigned combination) {
  return combination < shift_names.size() ? shift_names[combination] : std::string_view();
}

// The high byte must be Ctrl alone: 0x0261 qualifies, while CtrlShift or any flag bit rules the
// code out.
bool is_ctrl_letter(KeyCode code) { return (code >> 8) == 0x02 && is_letter(static_cast<char>(code & 0xFF)); }

// Once the shift bits are masked, only HelpLine as a key number without grey or keypad remains, so
// 0x130E also matches.
bool is_help_line_key(KeyCode code) { return (code & ~key_flag::shift_bits) == 0x100E; }

}  // namespace vocabulary
