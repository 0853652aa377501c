#pragma once
// The records of source/: the files opened, the include stack being read,
// the lexer's current token, the keywords for a while, the preprocessor's
// open blocks and what it asks of the compiler. A compilation owns one
// SourceState, which holds them all; the reader and the lexer work on it
// through Tokens.
#include "diagnostics/diagnostic_record.h"
#include "files/file_table.h"
#include "source/token.h"
#include "symbols/hash.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace source {

// A file as the debugger's information records it.
struct DebugFileRecord {
  std::string name;          // the completed full path
  std::uint16_t date = 0;    // last-write date, FAT format, local time
  std::uint16_t time = 0;    // last-write time, FAT format, local time
  int parent = 0;            // the file current when this one was opened; 0 for the main source
};

struct SourceFile {
  std::string name;  // exactly as it was opened
  // Where the #include that opened it stands; none for the main source and
  // a list file.
  std::optional<diagnostics::SourcePosition> opened_at;
  DebugFileRecord debug;
};

// Every source file opened, in opening order (source_files.h).
struct SourceFilesState {
  std::vector<SourceFile> files;
  int current = 0;  // the debugger's number of the file being read
};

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

// The include stack (source_reader.h).
struct SourceReaderState {
  ReadingState working;                 // the file being read
  std::vector<ReadingState> suspended;  // the including files, innermost last
  int open_count = 0;                   // open source files
  unsigned resumptions = 0;             // times reading went back to an including file
  bool internal_forced = false;         // -i: every file is read in internal mode
};

enum class Injection {
  none,
  number_one_next,   // the next read delivers the number 1
  saved_token_next,  // the next read delivers the saved token again
};

// The current token and an injected pair (lexer.h).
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

// The words that are keywords for a while ("defined"), built on their
// first use (keyword_table.h).
struct KeywordTableState {
  std::unique_ptr<symbols::hash::Table> table;
};

// The preprocessor's open blocks (preprocessor.h).
struct PreprocessorState {
  // Conditional blocks whose "#endif" has not been reached. A block may
  // begin in one file and end in another, so the count lives for the run.
  int open_blocks = 0;
};

// What the preprocessor asks of the compiler above it, handed over at
// start-up: the value of the constant expression that begins at the
// current token (#if, #warning), and the declaration of a constant whose
// name is the current token (#define name value).
struct PreprocessorHooks {
  std::function<std::int32_t()> constant_expression;
  std::function<void()> define_constant;
};

struct SourceState {
  SourceFilesState files;
  SourceReaderState reader;
  LexerState lexer;
  KeywordTableState keywords;
  PreprocessorState preprocessor;
  PreprocessorHooks hooks;
};

// What reading on works on: the records of source/, and the file table
// that the sources are read through and that the end of an include gives
// its record back to. Two references, passed in registers: the lexer takes
// them at every token.
struct Tokens {
  SourceState& source;
  files::FileTableState& table;
};

}  // namespace source
