#pragma once
// The helpers with which parsers demand a particular token, and the report
// for a token that fits nowhere. A helper reads past the token it expects;
// when the token is not there it reports at the current token (fatal) and
// does not advance.
#include <string_view>

namespace source {

// "%s expected" with the description.
bool expect_token(int code, std::string_view description);
// An identifier; the description gets " identifier" appended ("variable
// identifier expected").
bool expect_identifier(std::string_view description);
// "%s expected" with the punctuation character in single quotes.
bool expect_punctuation(int code);
// As expect_punctuation, but leaves the token current: for a token after
// which the reader must stand still.
bool require_punctuation(int code);
bool expect_left_parenthesis();
bool expect_right_parenthesis();
bool expect_left_bracket();
bool expect_right_bracket();
bool expect_comma();
bool expect_equal();
// "'%s' keyword expected" with the expected keyword; a code that belongs to
// no keyword is an internal error.
bool expect_keyword(int code);

// The current token cannot begin anything here: an invalid character is
// reported as such, the end of input as "Unexpected end-of-file", anything
// else as "syntax error". All three are fatal.
void report_unexpected_token();

}  // namespace source
