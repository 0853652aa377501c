#include "source/character_classes.h"
#include "vocabulary/letter_case.h"
#include "vocabulary/name_order.h"
#include "source/token.h"

#include <gtest/gtest.h>

#include <map>

using namespace source;

namespace {

using C = CharacterClass;

std::map<C, int> class_sizes() {
  std::map<C, int> sizes;
  for (int c = 0; c <= end_of_input_character; ++c) ++sizes[class_of(c)];
  return sizes;
}

}  // namespace

// 52 letters and "_"; ten digits; two quotes; space, tab, form feed, 0x1A;
// CR and LF; the pseudo character; 21 punctuation classes of one character
// each. Invalid: 32 control characters less the five above (27), the eight
// printable characters ! % ? @ \ ` { }, 0x7F and the 128 bytes from 0x80.
TEST(CharacterClasses, EveryClassHasItsCharacters) {
  std::map<C, int> sizes = class_sizes();
  EXPECT_EQ(sizes.size(), character_class_count);
  EXPECT_EQ(sizes[C::letter], 53);
  EXPECT_EQ(sizes[C::digit], 10);
  EXPECT_EQ(sizes[C::quote], 2);
  EXPECT_EQ(sizes[C::blank], 4);
  EXPECT_EQ(sizes[C::line_end], 2);
  EXPECT_EQ(sizes[C::end_of_input], 1);
  EXPECT_EQ(sizes[C::invalid], 27 + 8 + 1 + 128);
  for (C punctuation : {C::ampersand, C::equal, C::caret, C::comma, C::number_sign, C::dollar, C::period, C::greater,
                        C::colon, C::left_bracket, C::left_parenthesis, C::less, C::minus, C::plus, C::right_bracket,
                        C::right_parenthesis, C::semicolon, C::tilde, C::bar, C::star, C::slash})
    EXPECT_EQ(sizes[punctuation], 1);
}

TEST(CharacterClasses, SampleCharacters) {
  EXPECT_EQ(class_of('_'), C::letter);
  EXPECT_EQ(class_of('z'), C::letter);
  EXPECT_EQ(class_of('\''), C::quote);
  EXPECT_EQ(class_of('\f'), C::blank);
  EXPECT_EQ(class_of(0x1A), C::blank);
  EXPECT_EQ(class_of('\v'), C::invalid);
  EXPECT_EQ(class_of(0), C::invalid);
  EXPECT_EQ(class_of('%'), C::invalid);
  EXPECT_EQ(class_of('`'), C::invalid);
  EXPECT_EQ(class_of(0x7F), C::invalid);
  EXPECT_EQ(class_of(0xFF), C::invalid);
  EXPECT_EQ(class_of(256), C::end_of_input);
  EXPECT_EQ(class_of(-1), C::invalid);
  EXPECT_EQ(class_of(257), C::invalid);
}

TEST(CharacterClasses, PunctuationClassesGiveTheirToken) {
  struct Case {
    char character;
    int code;
  };
  for (Case row : {Case{'&', 19}, {'=', 25}, {'^', 20}, {',', 26}, {'#', 102}, {'$', 100}, {'.', 98}, {'>', 13},
                   {':', 90}, {'[', 2}, {'(', 3}, {'<', 16}, {'-', 9}, {'+', 10}, {']', 96}, {')', 95}, {';', 91},
                   {'~', 4}, {'|', 21}, {'*', 8}, {'/', 7}}) {
    EXPECT_EQ(class_token_code(class_of(row.character)), row.code) << row.character;
    EXPECT_EQ(first_character_of(class_of(row.character)), row.character);
  }
  EXPECT_FALSE(class_token_code(C::letter));
  EXPECT_FALSE(class_token_code(C::invalid));
}

TEST(CharacterClasses, FirstCharacterOfAClass) {
  EXPECT_EQ(first_character_of(C::letter), 'A');
  EXPECT_EQ(first_character_of(C::blank), '\t');
  EXPECT_EQ(first_character_of(C::invalid), '\0');
  EXPECT_FALSE(first_character_of(C::end_of_input));
}

TEST(LetterCase, PlainAsciiOnly) {
  using namespace vocabulary;
  EXPECT_EQ(upper_case("endWhile_9"), "ENDWHILE_9");
  EXPECT_EQ(lower_case("EndWhile_9"), "endwhile_9");
  EXPECT_EQ(upper_case("\xe4\xc4"), "\xe4\xc4");
  EXPECT_TRUE(is_letter('q'));
  EXPECT_FALSE(is_letter('_'));
  EXPECT_FALSE(is_letter('\xe4'));
  EXPECT_TRUE(is_letter_or_digit('7'));
  EXPECT_TRUE(is_lower('a'));
  EXPECT_FALSE(is_lower('A'));
  EXPECT_TRUE(is_upper('Z'));
  EXPECT_TRUE(vocabulary::same_name("TabWidth", "TABWIDTH"));
  EXPECT_FALSE(vocabulary::same_name("\xe4", "\xc4"));
  EXPECT_FALSE(vocabulary::same_name("ab", "abc"));
}

// Names are compared in blocks of eight, four or one bytes, by length; a
// name of each length up to 20 matches itself and its other-case spelling,
// and no longer matches once any one of its bytes is a different letter.
TEST(LetterCase, SameNameAtEveryLengthAndPlace) {
  const std::string letters = "abcdefghijklmnopqrst";
  for (std::size_t size = 0; size <= letters.size(); ++size) {
    const std::string name = letters.substr(0, size);
    EXPECT_TRUE(vocabulary::same_name(name, std::string(name))) << size;
    EXPECT_TRUE(vocabulary::same_name(name, vocabulary::upper_case(name))) << size;
    for (std::size_t place = 0; place < size; ++place) {
      std::string other = name;
      other[place] = 'z';
      EXPECT_FALSE(vocabulary::same_name(name, other)) << size << " " << place;
    }
  }
}
