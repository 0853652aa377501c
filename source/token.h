#pragma once
// The token codes the lexer delivers and the record of the current token.
// Parsers compare the code of the current token with these names; codes not
// listed here are never produced.
#include <cstddef>
#include <cstdint>
#include <string>

namespace source {

namespace token_code {
inline constexpr int invalid_character = 0;
inline constexpr int identifier = 1;
inline constexpr int left_bracket = 2;       // [
inline constexpr int left_parenthesis = 3;   // (
inline constexpr int tilde = 4;              // ~
inline constexpr int keyword_not = 5;
inline constexpr int keyword_mod = 6;
inline constexpr int slash = 7;              // /
inline constexpr int star = 8;               // *
inline constexpr int minus = 9;              // -
inline constexpr int plus = 10;              // +
inline constexpr int keyword_shr = 11;
inline constexpr int keyword_shl = 12;
inline constexpr int greater = 13;           // >
inline constexpr int greater_equal = 14;     // >=
inline constexpr int less_equal = 15;        // <=
inline constexpr int less = 16;              // <
inline constexpr int not_equal = 17;         // <>
inline constexpr int equal_equal = 18;       // ==
inline constexpr int ampersand = 19;         // &
inline constexpr int caret = 20;             // ^
inline constexpr int bar = 21;               // |
inline constexpr int keyword_in = 22;
inline constexpr int keyword_and = 23;
inline constexpr int keyword_or = 24;
inline constexpr int equal = 25;             // =
inline constexpr int comma = 26;             // ,

inline constexpr int keyword_by = 28;
inline constexpr int keyword_do = 29;
inline constexpr int keyword_if = 30;
inline constexpr int keyword_abs = 31;
inline constexpr int keyword_asc = 32;
inline constexpr int keyword_chr = 33;
inline constexpr int keyword_dll = 34;
inline constexpr int keyword_end = 35;
inline constexpr int keyword_for = 36;
inline constexpr int keyword_iif = 37;
inline constexpr int keyword_max = 38;
inline constexpr int keyword_min = 39;
inline constexpr int keyword_str = 40;
inline constexpr int keyword_var = 41;
inline constexpr int keyword_case = 42;
inline constexpr int keyword_else = 43;
inline constexpr int keyword_goto = 44;
inline constexpr int keyword_halt = 45;
inline constexpr int keyword_loop = 46;
inline constexpr int keyword_menu = 47;
inline constexpr int keyword_proc = 48;
inline constexpr int keyword_when = 49;
inline constexpr int keyword_break = 50;
inline constexpr int keyword_color = 51;
inline constexpr int keyword_enddo = 52;
inline constexpr int keyword_endif = 53;
inline constexpr int keyword_until = 54;
inline constexpr int keyword_while = 55;
inline constexpr int keyword_binary = 56;
inline constexpr int keyword_cfgint = 57;
inline constexpr int keyword_cfgstr = 58;
inline constexpr int keyword_chrset = 59;
inline constexpr int keyword_cmdmap = 60;
inline constexpr int keyword_config = 61;
inline constexpr int keyword_elseif = 62;
inline constexpr int keyword_endfor = 63;
inline constexpr int keyword_keydef = 64;
inline constexpr int keyword_length = 65;
inline constexpr int keyword_public = 66;
inline constexpr int keyword_repeat = 67;
inline constexpr int keyword_return = 68;
inline constexpr int keyword_sizeof = 69;
inline constexpr int keyword_string = 70;
inline constexpr int keyword_tabset = 71;
inline constexpr int keyword_datadef = 72;
inline constexpr int keyword_endcase = 73;
inline constexpr int keyword_endloop = 74;
inline constexpr int keyword_forward = 75;
inline constexpr int keyword_helpdef = 76;
inline constexpr int keyword_integer = 77;
inline constexpr int keyword_keyname = 78;
inline constexpr int keyword_menubar = 79;
inline constexpr int keyword_constant = 80;
inline constexpr int keyword_continue = 81;
inline constexpr int keyword_endwhile = 82;
inline constexpr int keyword_register = 83;
inline constexpr int keyword_endconfig = 84;
inline constexpr int keyword_otherwise = 85;
inline constexpr int keyword_protected = 86;
// A keyword only while the preprocessor evaluates an "#if" condition.
inline constexpr int keyword_defined = 87;

inline constexpr int end_of_input = 89;
inline constexpr int colon = 90;             // :
inline constexpr int semicolon = 91;         // ;
inline constexpr int key_literal = 92;       // < at the start of a line, or a key name
inline constexpr int string_literal = 93;
inline constexpr int number = 94;
inline constexpr int right_parenthesis = 95; // )
inline constexpr int right_bracket = 96;     // ]
inline constexpr int period = 98;            // .
inline constexpr int range = 99;             // ..
inline constexpr int dollar = 100;           // $
inline constexpr int number_sign = 102;      // #
}  // namespace token_code

// Text limits of the current token.
inline constexpr std::size_t max_token_text = 1024;
inline constexpr std::size_t max_identifier_length = 64;
inline constexpr std::size_t max_number_length = 33;

struct Token {
  // Identifiers and keywords as written; strings without their quotes; key
  // literals the key name; numbers the characters as written; other tokens
  // their own characters.
  std::string text;
  int code = token_code::invalid_character;
  std::int32_t value = 0;  // numbers; 0 for identifiers
  int length = 0;          // characters in the text; 0 for numbers
  int file = 0;            // number in the file name list
  int line = 0;
  int column = 0;
  int debug_file = 0;      // the debugger file list's current file when the token began
  // Identifiers and keywords: the hash of the text that the keyword table and
  // the scopes file names under (symbols::name_hash), made as it is read.
  std::uint32_t name_hash = 0;
};

}  // namespace source
