#include "source/lexer.h"

#include "diagnostics/diagnostics.h"
#include "diagnostics/formatter.h"
#include "source/character_classes.h"
#include "source/source_files.h"
#include "source/keyword_table.h"
#include "source/positions.h"
#include "source/source_reader.h"
#include "symbols/hash.h"
#include "vocabulary/named_constants.h"
#include "vocabulary/number_value.h"

#include <algorithm>
#include <array>

namespace source {
namespace {

using C = CharacterClass;

// A string of 1024 characters is one too many; a key name may not reach
// 1023.
constexpr std::size_t string_store_limit = 1024;
constexpr std::size_t key_name_limit = 1023;
constexpr std::size_t raw_line_limit = 1024;

bool reports_lexical_errors(const LexerState& lexer) { return !lexer.skipping; }

char current_byte(const SourceState& source) { return static_cast<char>(current_character(source)); }

bool at_line_end_or_end_of_input(const SourceState& source) {
  return at_line_end(source) || at_end_of_input(source);
}

constexpr bool is_word_byte(unsigned char byte) {
  CharacterClass k = class_of_byte(byte);
  return k == C::letter || k == C::digit;
}

constexpr bool is_blank_byte(unsigned char byte) { return class_of_byte(byte) == C::blank; }

void append_current_and_advance(Tokens tokens, Token& token) {
  token.text += current_byte(tokens.source);
  read_character(tokens);
}

// The word characters at the start of the buffered bytes, folded into the
// hash; their count.
std::size_t scan_word(BufferedBytes bytes, std::uint32_t& hash) {
  std::size_t count = 0;
  while (count < bytes.count && is_word_byte(bytes.first[count])) {
    hash = symbols::hash::fold_into_hash_ignoring_case(hash, static_cast<char>(bytes.first[count]));
    ++count;
  }
  return count;
}

// The common word in one step: it ends before the end of the buffer and is
// no longer than kept. False, with nothing read, for any other.
bool collect_buffered_word(Tokens tokens, Token& token, std::size_t keep) {
  BufferedBytes bytes = buffered_from_current(tokens.source);
  std::uint32_t hash = symbols::hash::hash_start;
  std::size_t count = scan_word(bytes, hash);
  if (count == bytes.count || count > keep) return false;
  token.text.assign(reinterpret_cast<const char*>(bytes.first), count);
  token.name_hash = hash;
  skip_buffered(tokens, count);
  return true;
}

// Letters, digits and "_" as long as they follow; the first `keep` of them
// are kept, the rest are read and dropped. The kept text is hashed on the
// way, so that neither the keyword table nor the scopes hash it again.
void collect_word(Tokens tokens, Token& token, std::size_t keep) {
  if (collect_buffered_word(tokens, token, keep)) return;
  std::uint32_t hash = symbols::hash::hash_start;
  std::size_t length = 0;
  for (;;) {
    BufferedBytes bytes = buffered_from_current(tokens.source);
    std::size_t count = scan_word(bytes, hash);
    if (count == 0) break;
    std::size_t kept = std::min(count, keep - std::min(keep, token.text.size()));
    token.text.append(reinterpret_cast<const char*>(bytes.first), kept);
    length += count;
    skip_buffered(tokens, count);
  }
  // Only a word longer than it keeps has hashed more than its text.
  if (length > token.text.size()) hash = symbols::hash::text_hash_ignoring_case(token.text);
  token.name_hash = hash;
}

void begin_token(const SourceState& source, Token& token) {
  diagnostics::SourcePosition at = reader_position(source);
  token.text.clear();
  token.value = 0;
  token.length = 0;
  token.file = at.file;
  token.line = at.line;
  token.column = at.column;
  token.debug_file = current_debug_file(source.files);
  token.name_hash = 0;
}

void set_text_length(Token& token) { token.length = static_cast<int>(token.text.size()); }

std::string without_underscores(std::string_view word) {
  std::string name;
  for (char c : word)
    if (c != '_') name += c;
  return name;
}

// A word that begins and ends with "_" names a built-in constant and reads
// as its value; an unknown one reads as 0.
void read_underscore_word(const LexerState& lexer, Token& token) {
  std::optional<std::int32_t> value = vocabulary::named_constant_value(without_underscores(token.text));
  token.code = token_code::number;
  token.value = value.value_or(0);
  if (!value && lexer.immediate_reporting && reports_lexical_errors(lexer))
    diagnostics::report(203, diagnostics::format_message("Unknown keyword '%s'", {token.text}));
}

// A word that has been read and hashed: a keyword, a name, or a built-in
// constant's value.
inline void read_recognised_word(const SourceState& source, Token& token) {
  set_text_length(token);
  if (token.text.front() == '_' && token.text.back() == '_') {
    read_underscore_word(source.lexer, token);
    return;
  }
  token.code = source::word_token_code(source.keywords, token.text, token.name_hash);
}

bool read_word(Tokens tokens, Token& token) {
  collect_word(tokens, token, max_identifier_length);
  read_recognised_word(tokens.source, token);
  return true;
}

// The value of a number that has been read.
void read_number_value(const LexerState& lexer, Token& token) {
  token.name_hash = 0;  // only names are looked up by their hash
  vocabulary::NumberValue number = vocabulary::number_value(token.text);
  token.code = token_code::number;
  token.value = number.value;
  if (!number.complete && reports_lexical_errors(lexer)) diagnostics::report(205, "invalid number");
}

bool read_number(Tokens tokens, Token& token) {
  collect_word(tokens, token, max_number_length);
  read_number_value(tokens.source.lexer, token);
  return true;
}

void report_string_not_terminated(const LexerState& lexer) {
  if (reports_lexical_errors(lexer)) diagnostics::report(330, "String not terminated");
}

// A string ends at the next quote of the same kind; there is no escape at
// this level. A line end or the end of input ends it unterminated; the line
// end stays in the input so that the line is still counted.
bool read_string(Tokens tokens, Token& token) {
  const SourceState& source = tokens.source;
  int quote = current_character(source);
  read_character(tokens);
  std::size_t stored = 0;
  while (current_character(source) != quote) {
    if (at_line_end_or_end_of_input(source)) {
      report_string_not_terminated(source.lexer);
      break;
    }
    if (stored < string_store_limit) token.text += current_byte(source);
    ++stored;
    read_character(tokens);
    if (stored == string_store_limit && reports_lexical_errors(source.lexer)) {
      report_string_not_terminated(source.lexer);
      break;
    }
  }
  if (current_character(source) == quote) read_character(tokens);
  token.code = token_code::string_literal;
  set_text_length(token);
  return true;
}

// The text is empty when a token begins.
void deliver_punctuation(Tokens tokens, Token& token, CharacterClass character_class) {
  token.text.push_back(current_byte(tokens.source));
  token.code = class_token_code(character_class).value_or(token_code::invalid_character);
  token.length = 1;
  read_character(tokens);
}

// The code of the token of two characters that begins with a character of
// the class and goes on with `second`; -1 when there is none.
int pair_code(CharacterClass first, int second) {
  switch (first) {
    case C::equal: return second == '=' ? token_code::equal_equal : -1;
    case C::period: return second == '.' ? token_code::range : -1;
    case C::greater: return second == '=' ? token_code::greater_equal : -1;
    case C::less: return second == '=' ? token_code::less_equal : second == '>' ? token_code::not_equal : -1;
    default: return -1;
  }
}

// "=", ".", ">" and "<": alone, or with the second character that makes an
// operator of two. "<" as the first token of its line begins a key
// assignment instead.
bool read_operator(Tokens tokens, Token& token) {
  const CharacterClass first = class_of(current_character(tokens.source));
  const bool key = first == C::less && at_line_start(tokens.source);
  deliver_punctuation(tokens, token, first);
  if (key) {
    token.code = token_code::key_literal;
    return true;
  }
  const int pair = pair_code(first, current_character(tokens.source));
  if (pair < 0) return true;
  append_current_and_advance(tokens, token);
  token.code = pair;
  set_text_length(token);
  return true;
}

void skip_block_comment(Tokens tokens) {
  const SourceState& source = tokens.source;
  diagnostics::SourcePosition star = reader_position(source);
  read_character(tokens);
  bool after_star = false;
  while (!at_end_of_input(source)) {
    if (at_line_end(source)) {
      line_end(tokens);
      after_star = false;
      continue;
    }
    int c = current_character(source);
    read_character(tokens);
    if (after_star && c == '/') return;
    after_star = c == '*';
  }
  diagnostics::report_end_of_file_in("comment", star.line, star.column);
}

void skip_line_comment(Tokens tokens) {
  while (!at_line_end_or_end_of_input(tokens.source)) read_character(tokens);
}

// "/*" and "//" begin comments, which deliver no token.
bool read_slash(Tokens tokens, Token& token) {
  read_character(tokens);
  if (current_character(tokens.source) == '*') {
    skip_block_comment(tokens);
    return false;
  }
  if (current_character(tokens.source) == '/') {
    skip_line_comment(tokens);
    return false;
  }
  token.text = '/';
  token.code = token_code::slash;
  token.length = 1;
  return true;
}

bool read_single_punctuation(Tokens tokens, Token& token) {
  deliver_punctuation(tokens, token, class_of(current_character(tokens.source)));
  return true;
}

bool read_invalid(Tokens tokens, Token& token) {
  const LexerState& lexer = tokens.source.lexer;
  int c = current_character(tokens.source);
  token.text = current_byte(tokens.source);
  token.code = token_code::invalid_character;
  token.length = 1;
  if (lexer.immediate_reporting && reports_lexical_errors(lexer))
    diagnostics::report(346, diagnostics::format_message("Invalid character '%s' (0x%x)", {token.text, c}));
  read_character(tokens);
  return true;
}

// The end of input is never passed: every further read gives it again.
bool read_end_of_input(Tokens, Token& token) {
  token.code = token_code::end_of_input;
  return true;
}

bool skip_blank(Tokens tokens, Token&) {
  read_character(tokens);
  return false;
}

bool skip_line_end(Tokens tokens, Token&) {
  line_end(tokens);
  return false;
}

using Handler = bool (*)(Tokens, Token&);

constexpr std::size_t index_of(CharacterClass character_class) { return static_cast<std::size_t>(character_class); }

// One handler per character class; a handler returns false when it skipped
// something and delivered no token.
constexpr std::array<Handler, character_class_count> handlers = [] {
  std::array<Handler, character_class_count> table{};
  for (Handler& handler : table) handler = read_single_punctuation;
  table[index_of(C::letter)] = read_word;
  table[index_of(C::digit)] = read_number;
  table[index_of(C::quote)] = read_string;
  table[index_of(C::blank)] = skip_blank;
  table[index_of(C::line_end)] = skip_line_end;
  table[index_of(C::end_of_input)] = read_end_of_input;
  table[index_of(C::invalid)] = read_invalid;
  table[index_of(C::equal)] = read_operator;
  table[index_of(C::period)] = read_operator;
  table[index_of(C::greater)] = read_operator;
  table[index_of(C::less)] = read_operator;
  table[index_of(C::slash)] = read_slash;
  return table;
}();

// The token code of each class that always makes a token of its one
// character (its handler is read_single_punctuation); -1 for the others.
// These are delivered without a call.
constexpr std::array<int, character_class_count> single_character_codes = [] {
  std::array<int, character_class_count> codes{};
  for (std::size_t k = 0; k < codes.size(); ++k)
    codes[k] = handlers[k] == read_single_punctuation ? character_tables::class_tokens[k] : -1;
  return codes;
}();

void skip_blanks_and_line_ends(Tokens tokens) {
  for (;;) {
    skip_while(tokens, is_blank_byte);
    if (!at_line_end(tokens.source)) return;
    line_end(tokens);
  }
}

bool deliver_injected(LexerState& lexer) {
  switch (lexer.injection) {
    case Injection::none: return false;
    case Injection::number_one_next: {
      Token one = lexer.saved;
      one.text = '1';
      one.code = token_code::number;
      one.value = 1;
      one.length = 0;
      lexer.current = one;
      lexer.injection = Injection::saved_token_next;
      return true;
    }
    case Injection::saved_token_next:
      lexer.current = lexer.saved;
      lexer.injection = Injection::none;
      return true;
  }
  return false;
}

// A word byte's upper case (the byte the case-insensitive hash folds in);
// 0 for every other byte, as no word byte is 0.
constexpr std::array<unsigned char, 256> word_byte_upper_case = [] {
  std::array<unsigned char, 256> table{};
  for (std::size_t byte = 0; byte < table.size(); ++byte)
    if (is_word_byte(static_cast<unsigned char>(byte))) table[byte] = symbols::hash::upper_case_bytes[byte];
  return table;
}();

// The end of the word that begins at `at`, its bytes folded into the hash;
// two bytes a step. The 0 after the buffered bytes ends it, and a byte
// after a word byte is at most that 0, so reading it is safe.
const unsigned char* scan_buffered_word(const unsigned char* at, std::uint32_t& hash) {
  for (;;) {
    const std::uint32_t first = word_byte_upper_case[at[0]];
    if (first == 0) return at;
    const std::uint32_t second = word_byte_upper_case[at[1]];
    if (second == 0) {
      hash = hash * 33 + first;
      return at + 1;
    }
    hash = (hash * 33 + first) * 33 + second;
    at += 2;
  }
}

// Where the fast path has got to in the buffer: the line, and a byte of it
// whose column is known, from which the column of any later byte of the
// same line follows.
struct BufferedPlace {
  int line;
  const unsigned char* known;
  int known_column;
  bool line_start;
  int column_of(const unsigned char* at) const { return known_column + static_cast<int>(at - known); }
};

// Skips blanks and line ends inside the buffer; the first byte that is
// neither, or `end` when the buffer ends first. A CR as the last buffered
// byte ends the scan too, as an LF may follow in the next block.
const unsigned char* skip_buffered_blanks(const unsigned char* at, const unsigned char* end, BufferedPlace& place) {
  for (;;) {
    while (is_blank_byte(*at)) ++at;  // the 0 after the bytes ends it
    if (at == end) return end;
    if (*at == '\n') {
      ++at;
    } else if (*at == '\r') {
      if (at + 1 == end) return end;
      at += at[1] == '\n' ? 2 : 1;
    } else {
      return at;
    }
    ++place.line;
    place.known = at;
    place.known_column = 1;
    place.line_start = true;
  }
}

// The reader moves on to the byte at `at`, inside the buffer, as that many
// read_character and line_end calls would have left it.
void move_reader_to(ReadingState& reading, const unsigned char* at, const BufferedPlace& place) {
  reading.next = static_cast<std::size_t>(at - reading.buffer.data()) + 1;
  reading.current = *at;
  reading.line = place.line;
  reading.column = place.column_of(at);
  reading.line_start = place.line_start;
}

// The token's place, and the reader moved on past it; before the text is
// copied, so that little is kept across the copy.
[[gnu::always_inline]] inline void take_buffered_place(Token& token, SourceState& source, const unsigned char* start,
                                                       const unsigned char* stop, const BufferedPlace& place) {
  ReadingState& reading = source.reader.working;
  token.file = reading.file_number;
  token.line = place.line;
  token.column = place.column_of(start);
  move_reader_to(reading, stop, place);
  reading.line_start = false;
  token.debug_file = current_debug_file(source.files);
  token.value = 0;
}

void take_buffered_text(Token& token, const unsigned char* start, const unsigned char* stop) {
  token.text.assign(reinterpret_cast<const char*>(start), static_cast<std::size_t>(stop - start));
}


// The operators that may take a second character ("=", ".", ">", "<"),
// read in place as read_operator reads them; at least two bytes must follow
// the first. False, with nothing read, for any other character.
bool read_buffered_pair(Token& token, SourceState& source, const unsigned char* start, const BufferedPlace& place,
                        CharacterClass k) {
  if (k != C::equal && k != C::period && k != C::greater && k != C::less) return false;
  // "<" as the first token of its line begins a key assignment.
  const bool key = k == C::less && place.line_start;
  const int pair = key ? -1 : pair_code(k, start[1]);
  const unsigned char* stop = start + (pair < 0 ? 1 : 2);
  take_buffered_place(token, source, start, stop, place);
  take_buffered_text(token, start, stop);
  token.code = key ? token_code::key_literal : pair >= 0 ? pair : character_tables::class_tokens[index_of(k)];
  token.length = static_cast<int>(stop - start);
  token.name_hash = 0;
  return true;
}

// A number of decimal digits only, its value worked out as it is read (as
// number_value would, wrapping at 32 bits). False, with nothing read, when
// a letter follows the digits (another notation), when it is longer than
// kept, or when it reaches the last buffered byte.
bool read_buffered_decimal(Token& token, SourceState& source, const unsigned char* start, const unsigned char* end,
                           const BufferedPlace& place) {
  std::uint32_t value = 0;
  const unsigned char* stop = start;
  while (*stop >= '0' && *stop <= '9') value = value * 10 + static_cast<std::uint32_t>(*stop++ - '0');
  if (stop == end || word_byte_upper_case[*stop] != 0 || static_cast<std::size_t>(stop - start) > max_number_length)
    return false;
  take_buffered_place(token, source, start, stop, place);
  take_buffered_text(token, start, stop);
  token.code = token_code::number;
  token.value = static_cast<std::int32_t>(value);
  token.length = 0;
  token.name_hash = 0;
  return true;
}

// The tokens most of a source is made of, read in place: the blanks and
// line ends before them, then a word (a name, keyword or number) or a
// punctuation character that is a token on its own, with one update of the
// reader. The token must end before the last buffered byte, so that what
// follows it is known. False, with nothing read, for anything else: the
// general path then reads it, the same way, a character at a time.
bool read_buffered_token(SourceState& source, Token& token) {
  ReadingState& reading = source.reader.working;
  if (reading.current == end_of_input_character) return false;
  const unsigned char* const first = reading.buffer.data() + reading.next - 1;
  const unsigned char* const end = reading.buffer.data() + reading.filled;
  BufferedPlace place{reading.line, first, reading.column, reading.line_start};
  const unsigned char* start = skip_buffered_blanks(first, end, place);
  if (start == end) return false;
  const CharacterClass k = class_of_byte(*start);
  if (k != C::letter && k != C::digit) {
    const int code = single_character_codes[index_of(k)];
    if (code < 0) return start + 2 < end && read_buffered_pair(token, source, start, place, k);
    if (start + 1 == end) return false;
    take_buffered_place(token, source, start, start + 1, place);
    token.text.assign(1, static_cast<char>(*start));
    token.code = code;
    token.length = 1;
    token.name_hash = 0;
    return true;
  }
  if (k == C::digit && read_buffered_decimal(token, source, start, end, place)) return true;
  const std::size_t keep = k == C::letter ? max_identifier_length : max_number_length;
  std::uint32_t hash = symbols::hash::hash_start;
  const unsigned char* stop = scan_buffered_word(start, hash);
  if (stop == end || static_cast<std::size_t>(stop - start) > keep) return false;
  take_buffered_place(token, source, start, stop, place);
  take_buffered_text(token, start, stop);
  token.name_hash = hash;
  if (k == C::letter) {
    read_recognised_word(source, token);
  } else {
    token.length = 0;
    read_number_value(source.lexer, token);
  }
  return true;
}

// Apart from next_token, so that its common path keeps little on the stack.
[[gnu::noinline]] void read_token_a_character_at_a_time(Tokens tokens, Token& token) {
  for (;;) {
    skip_blanks_and_line_ends(tokens);
    begin_token(tokens.source, token);
    const std::size_t k = index_of(class_of(current_character(tokens.source)));
    if (k == index_of(C::letter)) {
      read_word(tokens, token);
      break;
    }
    if (single_character_codes[k] >= 0) {
      token.text.push_back(current_byte(tokens.source));
      token.code = single_character_codes[k];
      token.length = 1;
      read_character(tokens);
      break;
    }
    if (handlers[k](tokens, token)) break;
  }
  clear_line_start(tokens.source);
}

void report_key_not_closed(const LexerState& lexer) {
  if (reports_lexical_errors(lexer)) diagnostics::report(331, "Key not closed");
}

}  // namespace

void next_token(Tokens tokens) {
  LexerState& lexer = tokens.source.lexer;
  if (lexer.injection != Injection::none && deliver_injected(lexer)) return;
  Token& token = lexer.current;
  if (read_buffered_token(tokens.source, token)) return;
  read_token_a_character_at_a_time(tokens, token);
}

void inject_pair(Tokens tokens) {
  LexerState& lexer = tokens.source.lexer;
  lexer.saved = lexer.current;
  lexer.injection = Injection::number_one_next;
}

void read_key_name(Tokens tokens) {
  const SourceState& source = tokens.source;
  Token& token = tokens.source.lexer.current;
  std::string name = token.code == token_code::less_equal ? "=" : "";
  for (;;) {
    if (current_character(source) == '>' && !name.empty()) {
      read_character(tokens);
      break;
    }
    if (at_line_end_or_end_of_input(source)) {
      report_key_not_closed(source.lexer);
      break;
    }
    name += current_byte(source);
    read_character(tokens);
    if (name.size() == key_name_limit) {
      report_key_not_closed(source.lexer);
      break;
    }
  }
  token.text = std::move(name);
  token.code = token_code::key_literal;
  set_text_length(token);
}

void read_raw_rest_of_line(Tokens tokens) {
  Token& token = tokens.source.lexer.current;
  token.text.clear();
  if (!at_line_end_or_end_of_input(tokens.source)) read_character(tokens);
  while (token.text.size() < raw_line_limit && !at_line_end_or_end_of_input(tokens.source))
    append_current_and_advance(tokens, token);
  set_text_length(token);
}

void read_directive_name(Tokens tokens) {
  Token& token = tokens.source.lexer.current;
  begin_token(tokens.source, token);
  collect_word(tokens, token, max_identifier_length);
  token.code = token_code::identifier;
  set_text_length(token);
}

std::string read_text_line(Tokens tokens, std::size_t buffer_size) {
  std::string line;
  while (!at_line_end_or_end_of_input(tokens.source)) {
    if (line.size() + 1 < buffer_size) line += current_byte(tokens.source);
    read_character(tokens);
  }
  line_end(tokens);
  return line;
}

void set_skipping(LexerState& lexer, bool on) { lexer.skipping = on; }
bool skipping(const LexerState& lexer) { return lexer.skipping; }
void set_immediate_reporting(LexerState& lexer, bool on) { lexer.immediate_reporting = on; }
bool immediate_reporting(const LexerState& lexer) { return lexer.immediate_reporting; }

}  // namespace source
