#pragma once
// Every character belongs to one class, and each class has one way of being
// read by the lexer. The table has 257 entries: the bytes 0..255 and the
// end-of-input pseudo character 256.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace source {

inline constexpr int end_of_input_character = 256;
inline constexpr std::size_t character_count = 257;

enum class CharacterClass : std::uint8_t {
  letter,        // A..Z a..z _
  digit,         // 0..9
  quote,         // " '
  blank,         // space, tab, form feed, 0x1A
  line_end,      // carriage return, line feed
  end_of_input,  // the pseudo character 256
  invalid,       // control characters, ! % ? @ \ ` { } 0x7F and 0x80..0xFF
  // One class for each punctuation character.
  ampersand,
  equal,
  caret,
  comma,
  number_sign,
  dollar,
  period,
  greater,
  colon,
  left_bracket,
  left_parenthesis,
  less,
  minus,
  plus,
  right_bracket,
  right_parenthesis,
  semicolon,
  tilde,
  bar,
  star,
  slash,
};

inline constexpr std::size_t character_class_count = 28;

// The class of a character 0..256; anything outside that range counts as
// invalid.
CharacterClass class_of(int character);

// The token a punctuation class gives on its own (one character); none for
// the other classes.
std::optional<int> class_token_code(CharacterClass character_class);

// The first character, in character order, that belongs to the class; none
// when no byte does (end of input).
std::optional<char> first_character_of(CharacterClass character_class);

}  // namespace source
