#pragma once
// Every character belongs to one class, and each class has one way of being
// read by the lexer. The table has 257 entries: the bytes 0..255 and the
// end-of-input pseudo character 256. The lexer looks classes up for every
// character, so the tables are built at compile time.
#include "source/token.h"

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

namespace character_tables {

using C = CharacterClass;

struct Punctuation {
  char character;
  CharacterClass character_class;
  int code;
};

inline constexpr std::array<Punctuation, 21> punctuation = {{
    {'&', C::ampersand, token_code::ampersand},
    {'=', C::equal, token_code::equal},
    {'^', C::caret, token_code::caret},
    {',', C::comma, token_code::comma},
    {'#', C::number_sign, token_code::number_sign},
    {'$', C::dollar, token_code::dollar},
    {'.', C::period, token_code::period},
    {'>', C::greater, token_code::greater},
    {':', C::colon, token_code::colon},
    {'[', C::left_bracket, token_code::left_bracket},
    {'(', C::left_parenthesis, token_code::left_parenthesis},
    {'<', C::less, token_code::less},
    {'-', C::minus, token_code::minus},
    {'+', C::plus, token_code::plus},
    {']', C::right_bracket, token_code::right_bracket},
    {')', C::right_parenthesis, token_code::right_parenthesis},
    {';', C::semicolon, token_code::semicolon},
    {'~', C::tilde, token_code::tilde},
    {'|', C::bar, token_code::bar},
    {'*', C::star, token_code::star},
    {'/', C::slash, token_code::slash},
}};

// Everything not named below is invalid: the remaining control characters,
// the printable characters the language has no use for, 0x7F and all bytes
// from 0x80 up.
constexpr std::array<CharacterClass, character_count> build_class_table() {
  std::array<CharacterClass, character_count> table{};
  for (CharacterClass& entry : table) entry = C::invalid;
  for (int c = 'A'; c <= 'Z'; ++c) table[c] = C::letter;
  for (int c = 'a'; c <= 'z'; ++c) table[c] = C::letter;
  table['_'] = C::letter;
  for (int c = '0'; c <= '9'; ++c) table[c] = C::digit;
  table['"'] = C::quote;
  table['\''] = C::quote;
  for (int c : {' ', '\t', '\f', '\x1A'}) table[c] = C::blank;
  table['\r'] = C::line_end;
  table['\n'] = C::line_end;
  table[end_of_input_character] = C::end_of_input;
  for (const Punctuation& row : punctuation) table[static_cast<unsigned char>(row.character)] = row.character_class;
  return table;
}

inline constexpr std::array<CharacterClass, character_count> class_table = build_class_table();

// The token of each punctuation class; -1 for the other classes.
constexpr std::array<int, character_class_count> build_class_tokens() {
  std::array<int, character_class_count> tokens{};
  for (int& token : tokens) token = -1;
  for (const Punctuation& row : punctuation) tokens[static_cast<std::size_t>(row.character_class)] = row.code;
  return tokens;
}

inline constexpr std::array<int, character_class_count> class_tokens = build_class_tokens();

}  // namespace character_tables

// The class of a character 0..256; anything outside that range counts as
// invalid.
constexpr CharacterClass class_of(int character) {
  if (character < 0 || character >= static_cast<int>(character_count)) return CharacterClass::invalid;
  return character_tables::class_table[static_cast<std::size_t>(character)];
}

// The same for a byte, which needs no range check.
constexpr CharacterClass class_of_byte(unsigned char byte) { return character_tables::class_table[byte]; }

// The token a punctuation class gives on its own (one character); none for
// the other classes.
constexpr std::optional<int> class_token_code(CharacterClass character_class) {
  int token = character_tables::class_tokens[static_cast<std::size_t>(character_class)];
  if (token < 0) return std::nullopt;
  return token;
}

// The first character, in character order, that belongs to the class; none
// when no byte does (end of input).
std::optional<char> first_character_of(CharacterClass character_class);

}  // namespace source
