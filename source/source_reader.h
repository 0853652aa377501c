#pragma once
// The include stack: the main source and the files it includes, read one
// character at a time through a buffer per file. Opening an include file
// suspends the including file at its current character; the end of the
// include file resumes it there, with its line and column.
#include "diagnostics/diagnostics.h"
#include "files/file_table.h"
#include "platform/thread_binding.h"
#include "source/character_classes.h"

#include <cstddef>
#include <string>
#include <vector>

namespace source {

inline constexpr std::size_t source_buffer_size = 4096;
inline constexpr std::size_t source_block_size = 4095;  // bytes asked for per read
inline constexpr int max_open_sources = 10;             // the main source and nine nested includes

struct ReadingState {
  std::vector<unsigned char> buffer;
  std::size_t next = 0;       // position of the next byte in the buffer
  // Bytes the last read delivered, followed by a 0 (there is room for it,
  // as a read asks for one byte less than the buffer holds). No word,
  // number or blank run goes on with a 0, so the lexer's scans stop there
  // without testing for the end of the bytes.
  std::size_t filled = 0;
  bool end_reached = false;   // a read delivered fewer bytes than asked for
  int current = 0;            // 0..255, or end_of_input_character; a byte is buffer[next - 1]
  bool end_of_input = false;
  int file_number = 0;        // number in the file name list
  int line = 1;
  int column = 0;             // of the current character; every byte counts one
  bool line_start = true;     // no token read since the start of the file or the last line end
  bool internal_mode = false;  // the file is read in internal mode (a ".si" file)
  int record = files::no_record;
};

struct SourceReaderState {
  ReadingState working;                 // the file being read
  std::vector<ReadingState> suspended;  // the including files, innermost last
  int open_count = 0;                   // open source files
  unsigned resumptions = 0;             // times reading went back to an including file
};

// The calls made for every character are inline below, so that reading a
// character costs a few instructions.
inline SourceReaderState& source_reader_state() { return platform::bound<SourceReaderState>(); }

// Pushes the file on the include stack, makes it the file being read and
// reads its first character; returns its record in the file table. A file
// that cannot be opened is fatal error 305, reported without position or at
// the given one; an eleventh open file is fatal error 317.
int open_source(const std::string& path);
int open_source(const std::string& path, diagnostics::SourcePosition error_position);

// Refills the buffer for the next character, or ends the file when it has
// no more bytes (the slow path of read_character).
void read_character_after_buffer();

// Advances to the next character; at the end of an include file reading
// continues in the including file, at the end of the main source the current
// character becomes end_of_input_character.
inline void read_character() {
  ReadingState& reading = source_reader_state().working;
  if (reading.next < reading.filled) {
    reading.current = reading.buffer[reading.next++];
    ++reading.column;
    return;
  }
  read_character_after_buffer();
}
// Consumes one line end (CR, LF or CR LF) at the current character and
// counts the line.
void line_end();

// The current character and the bytes after it that are already in the
// buffer; empty at the end of input. The lexer scans them in place, a few
// instructions a byte, and moves on with skip_buffered.
struct BufferedBytes {
  const unsigned char* first = nullptr;
  std::size_t count = 0;
};

inline BufferedBytes buffered_from_current() {
  const ReadingState& reading = source_reader_state().working;
  if (reading.current == end_of_input_character) return {};
  return {reading.buffer.data() + reading.next - 1, reading.filled - reading.next + 1};
}

// Advances by `count` characters, at most the count buffered_from_current
// gave: the same as that many read_character calls.
inline void skip_buffered(std::size_t count) {
  ReadingState& reading = source_reader_state().working;
  reading.column += static_cast<int>(count) - 1;
  reading.next += count - 1;
  read_character();
}

// Reads on while `accepts(byte)` holds for the current character. At the
// end of the buffer reading goes on through read_character, which at the
// end of an include file resumes the including file.
template <typename Accepts>
inline void skip_while(Accepts accepts) {
  for (;;) {
    BufferedBytes bytes = buffered_from_current();
    std::size_t count = 0;
    while (count < bytes.count && accepts(bytes.first[count])) ++count;
    if (count == 0) return;
    skip_buffered(count);
    if (count < bytes.count) return;  // stopped inside the buffer, at a character not accepted
  }
}

inline int current_character() { return source_reader_state().working.current; }
// The current character is CR or LF.
inline bool at_line_end() {
  const int current = current_character();
  return current == '\r' || current == '\n';
}
inline bool at_end_of_input() { return source_reader_state().working.current == end_of_input_character; }
inline bool at_line_start() { return source_reader_state().working.line_start; }
inline void clear_line_start() { source_reader_state().working.line_start = false; }
// Whether the file being read is read in internal mode: a ".si" file, or
// any file with -i; after the last file, the main source's.
bool internal_mode();

inline int open_source_count() { return source_reader_state().open_count; }

}  // namespace source
