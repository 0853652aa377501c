/*
 * Builds the fatal "expected" reports for the parser helpers. Each is reported under number 336
 * and returns false, so a helper can chain it after its token test with ||. Punctuation is spelled
 * by searching the character classes for one whose own token has the code, then a table of
 * two-character operators. The report for an unexpected token picks its message from the current
 * token's code.
 */
#include "source/expect.h"

#include "diagnostics/diagnostics.h"
#include "diagnostics/formatter.h"
#include "source/character_classes.h"
#include "source/keyword_table.h"
#include "source/lexer.h"

#include <array>
#include <string>

namespace source {
namespace {

using diagnostics::format_message;

constexpr int expected_number = 336;

struct PairSpelling {
  int code;
  std::string_view text;
};

// Tokens of two characters belong to no class of their own.
constexpr std::array<PairSpelling, 5> pair_spellings = {{
    {token_code::greater_equal, ">="},
    {token_code::less_equal, "<="},
    {token_code::not_equal, "<>"},
    {token_code::equal_equal, "=="},
    {token_code::range, ".."},
}};

// The first character of the class whose own token has the code.
std::string punctuation_spelling(int code) {
  // The first class whose token code matches and that has a first character wins. A code that no
  // class or pair owns gives an empty spelling, and the message then reads "'' expected".
  for (std::size_t k = 0; k < character_class_count; ++k) {
    auto character_class = static_cast<CharacterClass>(k);
    if (class_token_code(character_class) != code) continue;
    if (std::optional<char> first = first_character_of(character_class)) return std::string(1, *first);
  }
  for (const PairSpelling& pair : pair_spellings)
    if (pair.code == code) return std::string(pair.text);
  return {};
}

}  // namespace

bool report_token_expected(std::string_view description) {
  diagnostics::report(expected_number, format_message("%s expected", {description}));
  return false;
}

bool report_identifier_expected(std::string_view description) {
  diagnostics::report(expected_number, format_message("%s identifier expected", {description}));
  return false;
}

bool report_punctuation_expected(int code) {
  diagnostics::report(expected_number, format_message("%s expected", {"'" + punctuation_spelling(code) + "'"}));
  return false;
}

bool report_keyword_expected(int code) {
  std::optional<std::string_view> name = source::keyword_name(code);
  if (!name) {
    diagnostics::internal_error("Unknown keyword");
    return false;
  }
  diagnostics::report(expected_number, format_message("'%s' keyword expected", {*name}));
  return false;
}

void report_unexpected_token(Tokens tokens) {
  const Token& token = current_token(tokens);
  if (token.code == token_code::invalid_character) {
    // The first byte is widened as unsigned, so a byte above 0x7F prints as, for example, 0xe9
    // rather than a negative number; empty text shows 0.
    int code = token.text.empty() ? 0 : static_cast<unsigned char>(token.text[0]);
    diagnostics::report(346, format_message("Invalid character '%s' (0x%x)", {token.text, code}));
  } else if (token.code == token_code::end_of_input) {
    diagnostics::report(326, "Unexpected end-of-file");
  } else {
    diagnostics::report(333, "syntax error");
  }
}

}  // namespace source
