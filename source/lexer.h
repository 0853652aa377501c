#pragma once
// The lexer: turns the characters of the current source file into tokens.
// There is exactly one current token, which the parsers inspect and advance
// themselves; beyond it only one injected pair can be pending.
#include "platform/thread_binding.h"
#include "source/token.h"

#include <cstddef>
#include <string>

namespace source {

enum class Injection {
  none,
  number_one_next,   // the next read delivers the number 1
  saved_token_next,  // the next read delivers the saved token again
};

struct LexerState {
  Token current;
  Token saved;
  Injection injection = Injection::none;
  // Set while the preprocessor skips a false branch: no lexical errors are
  // reported, strings end at line ends, overlong texts are cut.
  bool skipping = false;
  // Off during the conditions of the preprocessor: invalid characters and
  // unknown underscore words then pass without a report.
  bool immediate_reporting = true;
};

// In the header, so that the parsers' many looks at the current token are
// inline.
inline LexerState& lexer_state() { return platform::bound<LexerState>(); }

inline Token& current_token() { return lexer_state().current; }
// Reads the next token into the current token. After the end of the main
// source every read gives the end-of-input token.
void next_token();

// Saves the current token; the next read delivers the number 1 and the read
// after it the saved token. The caller then sets the current code itself.
void inject_pair();

// After a key literal "<", a "<" or a "<=" token: reads the key name up to
// its closing ">" into the current token, which becomes a key literal. After
// "<=" the "=" is the first character of the name; a ">" as the first
// character is part of the name.
void read_key_name();

// After "$": skips the one character that follows it (not a line end) and
// takes the rest of the line, at most 1024 characters, uninterpreted, as the
// current token's text. Characters beyond those stay in the input.
void read_raw_rest_of_line();

// After "#": reads the directive name straight from the characters that
// follow, without skipping blanks, into the current token as an identifier
// (letters, digits and "_", the first 64 kept). A blank after the "#" gives
// an empty name.
void read_directive_name();

// The current line, at most buffer_size - 1 characters of it (the rest of a
// longer line is dropped); consumes the line end.
std::string read_text_line(std::size_t buffer_size);

void set_skipping(bool on);
bool skipping();
void set_immediate_reporting(bool on);
bool immediate_reporting();

}  // namespace source
