#pragma once
// Keys as the language writes them (<CtrlShift F1>, <Alt x>, <GreyEnter>)
// and as the compiled macro holds them: a 16-bit code of a key byte and
// shift and key-kind flags.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace vocabulary {

using KeyCode = std::uint16_t;
inline constexpr KeyCode no_key = 0xFFFF;

namespace key_flag {
inline constexpr KeyCode shift = 0x0100;
inline constexpr KeyCode ctrl = 0x0200;
inline constexpr KeyCode alt = 0x0400;
inline constexpr KeyCode shift_bits = 0x0700;
inline constexpr KeyCode key_number = 0x1000;  // the key byte is a key number, not a character
inline constexpr KeyCode keypad = 0x2000;
inline constexpr KeyCode grey = 0x8000;
}  // namespace key_flag

// Status bits of a parsed key text.
namespace key_status {
inline constexpr unsigned invalid = 0x100;
inline constexpr unsigned given_as_number = 0x200;
inline constexpr unsigned report_error = 0x400;
inline constexpr unsigned shift_word_and_key_word = 0x800;
inline constexpr unsigned word_offset_mask = 0xFF;  // with report_error: where the key word starts
}  // namespace key_status

struct ParsedKey {
  KeyCode code = no_key;
  unsigned status = 0;
};

// A key with a name: its key number and the prefixes it may be written
// with ("Grey" for the grey block, "KeyPad" for the keypad's digits and
// point).
struct KeyName {
  int number;
  std::string_view name;
  std::uint8_t prefixes;
  bool allows_grey() const { return (prefixes & (key_flag::grey >> 8)) != 0; }
  bool allows_keypad() const { return (prefixes & (key_flag::keypad >> 8)) != 0; }
};

// Every named key, by key number (0x01..0x2F and 0x5B..0x91; the numbers
// between without a row have no name).
std::span<const KeyName> key_names();

// The characters that Shift turns into others: the unshifted character at
// each place becomes the shifted one at the same place (Shift 1 is "!").
inline constexpr std::string_view unshifted_characters = "`1234567890-=\\[];',./";
inline constexpr std::string_view shifted_characters = "~!@#$%^&*()_+|{}:\"<>?";

ParsedKey parse_key_text(std::string_view text);
KeyCode parse_key_word(KeyCode shift_bits, std::string_view word);

struct KeyText {
  std::string text;
  bool named = false;  // false when the code was written as a hexadecimal number
};
KeyText key_code_to_text(KeyCode code);

// The name of a shift combination 1..7 (Shift, Ctrl, CtrlShift, Alt,
// AltShift, CtrlAlt, CtrlAltShift); empty for 0.
std::string_view shift_state_name(unsigned combination);

// Ctrl with a letter, and the help-line key in any shift state.
bool is_ctrl_letter(KeyCode code);
bool is_help_line_key(KeyCode code);

}  // namespace vocabulary
