#pragma once
// The include stack: the main source and the files it includes, read one
// character at a time through a buffer per file. Opening an include file
// suspends the including file at its current character; the end of the
// include file resumes it there, with its line and column.
#include "diagnostics/diagnostics.h"
#include "files/run_files.h"
#include "source/character_classes.h"
#include "source/source_state.h"

#include <cstddef>
#include <string>

namespace source {

inline constexpr std::size_t source_buffer_size = 4096;
inline constexpr std::size_t source_block_size = 4095;  // bytes asked for per read
inline constexpr int max_open_sources = 10;             // the main source and nine nested includes

// Pushes the file on the include stack, makes it the file being read and
// reads its first character; returns its record in the file table. A file
// that cannot be opened is fatal error 305, reported without position or at
// the given one; an eleventh open file is fatal error 317. The file is read
// from the editor's text where it gives one, and its folder is remembered
// as the name gave it.
int open_source(SourceState& source, const files::RunFiles& files, const std::string& path);
int open_source(SourceState& source, const files::RunFiles& files, const std::string& path,
                diagnostics::SourcePosition error_position);

// Refills the buffer for the next character, or ends the file when it has
// no more bytes (the slow path of read_character).
void read_character_after_buffer(Tokens tokens);

// The calls made for every character are inline, so that reading a
// character costs a few instructions.
// Advances to the next character; at the end of an include file reading
// continues in the including file, at the end of the main source the current
// character becomes end_of_input_character.
inline void read_character(Tokens tokens) {
  ReadingState& reading = tokens.source.reader.working;
  if (reading.next < reading.filled) {
    reading.current = reading.buffer[reading.next++];
    ++reading.column;
    return;
  }
  read_character_after_buffer(tokens);
}
// Consumes one line end (CR, LF or CR LF) at the current character and
// counts the line.
void line_end(Tokens tokens);

// The current character and the bytes after it that are already in the
// buffer; empty at the end of input. The lexer scans them in place, a few
// instructions a byte, and moves on with skip_buffered.
struct BufferedBytes {
  const unsigned char* first = nullptr;
  std::size_t count = 0;
};

inline BufferedBytes buffered_from_current(const SourceState& source) {
  const ReadingState& reading = source.reader.working;
  if (reading.current == end_of_input_character) return {};
  return {reading.buffer.data() + reading.next - 1, reading.filled - reading.next + 1};
}

// Advances by `count` characters, at most the count buffered_from_current
// gave: the same as that many read_character calls.
inline void skip_buffered(Tokens tokens, std::size_t count) {
  ReadingState& reading = tokens.source.reader.working;
  reading.column += static_cast<int>(count) - 1;
  reading.next += count - 1;
  read_character(tokens);
}

// Reads on while `accepts(byte)` holds for the current character. At the
// end of the buffer reading goes on through read_character, which at the
// end of an include file resumes the including file.
template <typename Accepts>
inline void skip_while(Tokens tokens, Accepts accepts) {
  for (;;) {
    BufferedBytes bytes = buffered_from_current(tokens.source);
    std::size_t count = 0;
    while (count < bytes.count && accepts(bytes.first[count])) ++count;
    if (count == 0) return;
    skip_buffered(tokens, count);
    if (count < bytes.count) return;  // stopped inside the buffer, at a character not accepted
  }
}

inline int current_character(const SourceState& source) { return source.reader.working.current; }
// The current character is CR or LF.
inline bool at_line_end(const SourceState& source) {
  const int current = current_character(source);
  return current == '\r' || current == '\n';
}
inline bool at_end_of_input(const SourceState& source) {
  return source.reader.working.current == end_of_input_character;
}
inline bool at_line_start(const SourceState& source) { return source.reader.working.line_start; }
inline void clear_line_start(SourceState& source) { source.reader.working.line_start = false; }
// Whether the file being read is read in internal mode: a ".si" file, or
// any file with -i; after the last file, the main source's.
bool internal_mode(const SourceState& source);

inline int open_source_count(const SourceState& source) { return source.reader.open_count; }

}  // namespace source
