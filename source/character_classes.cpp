#include "source/character_classes.h"

#include "source/token.h"

namespace source {
namespace {

using C = CharacterClass;

struct Punctuation {
  char character;
  CharacterClass character_class;
  int code;
};

constexpr std::array<Punctuation, 21> punctuation = {{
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

constexpr std::array<CharacterClass, character_count> class_table = build_class_table();

}  // namespace

CharacterClass class_of(int character) {
  if (character < 0 || character >= static_cast<int>(character_count)) return C::invalid;
  return class_table[static_cast<std::size_t>(character)];
}

std::optional<int> class_token_code(CharacterClass character_class) {
  for (const Punctuation& row : punctuation)
    if (row.character_class == character_class) return row.code;
  return std::nullopt;
}

std::optional<char> first_character_of(CharacterClass character_class) {
  for (int c = 0; c < end_of_input_character; ++c)
    if (class_table[static_cast<std::size_t>(c)] == character_class) return static_cast<char>(c);
  return std::nullopt;
}

}  // namespace source
