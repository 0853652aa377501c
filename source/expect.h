#pragma once
// The helpers with which parsers demand a particular token, and the report
// for a token that fits nowhere. A helper reads past the token it expects;
// when the token is not there it reports at the current token (fatal) and
// does not advance. The test and the read are inline: a parser demands a
// token at nearly every step, and it is nearly always there.
#include "source/lexer.h"
#include "source/source_state.h"
#include "source/token.h"

#include <string_view>

namespace source {

// The reports of the helpers below; each returns false.
bool report_token_expected(std::string_view description);
bool report_identifier_expected(std::string_view description);
bool report_punctuation_expected(int code);
bool report_keyword_expected(int code);

// Reads past the current token when it has the code.
inline bool advance_if(Tokens tokens, int code) {
  if (current_token(tokens).code != code) return false;
  next_token(tokens);
  return true;
}

// "%s expected" with the description.
inline bool expect_token(Tokens tokens, int code, std::string_view description) {
  return advance_if(tokens, code) || report_token_expected(description);
}
// An identifier; the description gets " identifier" appended ("variable
// identifier expected"). The message is made only when it is reported.
inline bool expect_identifier(Tokens tokens, std::string_view description) {
  return advance_if(tokens, token_code::identifier) || report_identifier_expected(description);
}
// As expect_punctuation, but leaves the token current: for a token after
// which the reader must stand still.
inline bool require_punctuation(Tokens tokens, int code) {
  return current_token(tokens).code == code || report_punctuation_expected(code);
}
// "%s expected" with the punctuation character in single quotes.
inline bool expect_punctuation(Tokens tokens, int code) {
  return advance_if(tokens, code) || report_punctuation_expected(code);
}
inline bool expect_left_parenthesis(Tokens tokens) { return expect_punctuation(tokens, token_code::left_parenthesis); }
inline bool expect_right_parenthesis(Tokens tokens) { return expect_punctuation(tokens, token_code::right_parenthesis); }
inline bool expect_left_bracket(Tokens tokens) { return expect_punctuation(tokens, token_code::left_bracket); }
inline bool expect_right_bracket(Tokens tokens) { return expect_punctuation(tokens, token_code::right_bracket); }
inline bool expect_comma(Tokens tokens) { return expect_punctuation(tokens, token_code::comma); }
inline bool expect_equal(Tokens tokens) { return expect_punctuation(tokens, token_code::equal); }
// "'%s' keyword expected" with the expected keyword; a code that belongs to
// no keyword is an internal error.
inline bool expect_keyword(Tokens tokens, int code) {
  return advance_if(tokens, code) || report_keyword_expected(code);
}

// The current token cannot begin anything here: an invalid character is
// reported as such, the end of input as "Unexpected end-of-file", anything
// else as "syntax error". All three are fatal.
void report_unexpected_token(Tokens tokens);

}  // namespace source
