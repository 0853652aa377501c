#pragma once
// The lexer: turns the characters of the current source file into tokens.
// There is exactly one current token, which the parsers inspect and advance
// themselves; beyond it only one injected pair can be pending.
#include "source/source_state.h"
#include "source/token.h"

#include <cstddef>
#include <string>

namespace source {

// In the header, so that the parsers' many looks at the current token are
// inline.
inline Token& current_token(Tokens tokens) { return tokens.source.lexer.current; }
// Reads the next token into the current token. After the end of the main
// source every read gives the end-of-input token.
void next_token(Tokens tokens);

// Saves the current token; the next read delivers the number 1 and the read
// after it the saved token. The caller then sets the current code itself.
void inject_pair(Tokens tokens);

// After a key literal "<", a "<" or a "<=" token: reads the key name up to
// its closing ">" into the current token, which becomes a key literal. After
// "<=" the "=" is the first character of the name; a ">" as the first
// character is part of the name.
void read_key_name(Tokens tokens);

// After "$": skips the one character that follows it (not a line end) and
// takes the rest of the line, at most 1024 characters, uninterpreted, as the
// current token's text. Characters beyond those stay in the input.
void read_raw_rest_of_line(Tokens tokens);

// After "#": reads the directive name straight from the characters that
// follow, without skipping blanks, into the current token as an identifier
// (letters, digits and "_", the first 64 kept). A blank after the "#" gives
// an empty name.
void read_directive_name(Tokens tokens);

// The current line, at most buffer_size - 1 characters of it (the rest of a
// longer line is dropped); consumes the line end.
std::string read_text_line(Tokens tokens, std::size_t buffer_size);

void set_skipping(LexerState& lexer, bool on);
bool skipping(const LexerState& lexer);
void set_immediate_reporting(LexerState& lexer, bool on);
bool immediate_reporting(const LexerState& lexer);

}  // namespace source
