#include "source/source_reader.h"

#include "files/file_names.h"
#include "files/file_search.h"
#include "platform/filesystem.h"
#include "source/source_files.h"
#include "vocabulary/letter_case.h"
#include "vocabulary/name_order.h"
#include "source/lexer.h"

#include <algorithm>
#include <iterator>

namespace source {
namespace {

constexpr std::string_view internal_extension = ".si";
constexpr std::string_view debugger_default_extension = ".s";

bool has_internal_extension(const std::string& path) {
  return vocabulary::same_name(files::extension_of(path), internal_extension);
}

// The debugger names files by their completed full path and last-write time;
// a file that cannot be found again gets time and date 0.
DebugFileRecord record_for_debugger(const files::RunFiles& files, const std::string& path) {
  std::string completed =
      files::complete_file_name(files.given_directories, files.provider, false, debugger_default_extension, path, path);
  files::FatStamp stamp;
  files::FileSearch search;
  if (search.find_first(completed)) stamp = search.stamp();
  return {completed, stamp.date, stamp.time};
}

// A source file, unlike other files, gives its record back when it ends, so
// that the next include file takes the same record.
void close_source_record(files::FileTableState& table, int record) {
  files::close(table, record);
  --table.open_count;
}

// A read error ends the file there, without a message.
bool refill(files::FileTableState& table, ReadingState& reading) {
  reading.next = 0;
  reading.filled = 0;
  if (reading.end_reached) return false;
  long got = files::read_available(table, reading.record, reading.buffer.data(), source_block_size);
  if (got < static_cast<long>(source_block_size)) reading.end_reached = true;
  if (got <= 0) return false;
  reading.filled = static_cast<std::size_t>(got);
  reading.buffer[reading.filled] = 0;
  return true;
}

// True when reading resumed in an including file.
bool end_of_file(Tokens tokens) {
  SourceReaderState& reader = tokens.source.reader;
  if (reader.open_count == 0) {
    diagnostics::internal_error("#include error");
    return false;
  }
  close_source_record(tokens.table, reader.working.record);
  reader.working.buffer = {};
  --reader.open_count;
  end_debug_file(tokens.source.files);
  if (reader.suspended.empty()) return false;
  reader.working = std::move(reader.suspended.back());
  reader.suspended.pop_back();
  ++reader.resumptions;
  return true;
}

// Editors that write UTF-8 may begin a file with its byte-order mark; it is
// no character of the source.
void skip_byte_order_mark(files::FileTableState& table, ReadingState& reading) {
  constexpr std::uint8_t mark[] = {0xEF, 0xBB, 0xBF};
  if (!refill(table, reading) || reading.filled < sizeof mark) return;
  if (std::equal(std::begin(mark), std::end(mark), reading.buffer.begin())) reading.next = sizeof mark;
}

void start_reading(SourceState& source, int record, int file_number) {
  ReadingState fresh;
  fresh.buffer.resize(source_buffer_size);
  fresh.record = record;
  fresh.file_number = file_number;
  source.reader.working = std::move(fresh);
  Token& token = source.lexer.current;
  token.file = file_number;
  token.line = source.reader.working.line;
  token.column = source.reader.working.column;
  token.debug_file = current_debug_file(source.files);
}

int open_source_reporting_at(SourceState& source, const files::RunFiles& files, const std::string& path,
                             const diagnostics::SourcePosition* error_position) {
  SourceReaderState& reader = source.reader;
  bool suspending = reader.open_count > 0;
  if (suspending) reader.suspended.push_back(std::move(reader.working));
  int record = error_position
                   ? files::open_file_at(files.table, files.provider, files::OpenMode::read, path, *error_position)
                   : files::open_file(files.table, files.provider, files::OpenMode::read, path);
  if (record == files::no_record) {
    // Only reached when the report did not end the run.
    if (suspending) {
      reader.working = std::move(reader.suspended.back());
      reader.suspended.pop_back();
    }
    return record;
  }
  ++reader.open_count;
  std::optional<diagnostics::SourcePosition> opened_at;
  if (error_position) opened_at = *error_position;
  start_reading(source, record, add_source_file(source.files, path, opened_at, record_for_debugger(files, path)));
  reader.working.internal_mode = has_internal_extension(path);
  skip_byte_order_mark(files.table, reader.working);
  read_character({source, files.table});
  return record;
}

}  // namespace


bool internal_mode(const SourceState& source) {
  return source.reader.internal_forced || source.reader.working.internal_mode;
}

int open_source(SourceState& source, const files::RunFiles& files, const std::string& path) {
  return open_source_reporting_at(source, files, path, nullptr);
}

int open_source(SourceState& source, const files::RunFiles& files, const std::string& path,
                diagnostics::SourcePosition error_position) {
  return open_source_reporting_at(source, files, path, &error_position);
}

void read_character_after_buffer(Tokens tokens) {
  ReadingState& reading = tokens.source.reader.working;
  if (refill(tokens.table, reading)) {
    reading.current = reading.buffer[reading.next++];
    ++reading.column;
    return;
  }
  reading.current = end_of_input_character;
  reading.end_of_input = true;
  // A resumed file goes on at its suspended character, which keeps its column.
  if (end_of_file(tokens)) return;
  ++tokens.source.reader.working.column;
}

// A CR that ends an include file does not pair with an LF of the including
// file, and the resumed file keeps its own line, column and line-start flag:
// its line end, if any, is still ahead and is counted there.
void line_end(Tokens tokens) {
  if (!at_line_end(tokens.source)) return;
  SourceReaderState& reader = tokens.source.reader;
  unsigned resumptions_before = reader.resumptions;
  auto resumed = [&] { return reader.resumptions != resumptions_before; };
  if (reader.working.current == '\r') read_character(tokens);
  if (!resumed() && reader.working.current == '\n') read_character(tokens);
  if (resumed()) return;
  ++reader.working.line;
  reader.working.line_start = true;
  reader.working.column = 1;
}


}  // namespace source
