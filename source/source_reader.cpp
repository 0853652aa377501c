#include "source/source_reader.h"

#include "files/file_names.h"
#include "files/file_search.h"
#include "files/options.h"
#include "files/source_provider.h"
#include "platform/filesystem.h"
#include "source/source_files.h"
#include "vocabulary/letter_case.h"
#include "vocabulary/name_order.h"
#include "source/lexer.h"

#include <algorithm>
#include <iterator>

namespace source {
namespace {

SourceReaderState& state() { return source_reader_state(); }

constexpr std::string_view internal_extension = ".si";
constexpr std::string_view debugger_default_extension = ".s";

bool has_internal_extension(const std::string& path) {
  return vocabulary::same_name(files::extension_of(path), internal_extension);
}

// The debugger names files by their completed full path and last-write time;
// a file that cannot be found again gets time and date 0.
DebugFileRecord record_for_debugger(const std::string& path) {
  std::string completed =
      files::complete_file_name(platform::bound<files::GivenDirectories>(), platform::bound<files::SourceProvider>(),
                                false, debugger_default_extension, path, path);
  files::FatStamp stamp;
  files::FileSearch search;
  if (search.find_first(completed)) stamp = search.stamp();
  return {completed, stamp.date, stamp.time};
}

// A source file, unlike other files, gives its record back when it ends, so
// that the next include file takes the same record.
void close_source_record(int record) {
  files::close(platform::bound<files::FileTableState>(), record);
  --platform::bound<files::FileTableState>().open_count;
}

// A read error ends the file there, without a message.
bool refill(ReadingState& reading) {
  reading.next = 0;
  reading.filled = 0;
  if (reading.end_reached) return false;
  long got = files::read_available(platform::bound<files::FileTableState>(), reading.record, reading.buffer.data(), source_block_size);
  if (got < static_cast<long>(source_block_size)) reading.end_reached = true;
  if (got <= 0) return false;
  reading.filled = static_cast<std::size_t>(got);
  reading.buffer[reading.filled] = 0;
  return true;
}

// True when reading resumed in an including file.
bool end_of_file() {
  if (state().open_count == 0) {
    diagnostics::internal_error("#include error");
    return false;
  }
  close_source_record(state().working.record);
  state().working.buffer = {};
  --state().open_count;
  end_debug_file();
  if (state().suspended.empty()) return false;
  state().working = std::move(state().suspended.back());
  state().suspended.pop_back();
  ++state().resumptions;
  return true;
}

// Editors that write UTF-8 may begin a file with its byte-order mark; it is
// no character of the source.
void skip_byte_order_mark(ReadingState& reading) {
  constexpr std::uint8_t mark[] = {0xEF, 0xBB, 0xBF};
  if (!refill(reading) || reading.filled < sizeof mark) return;
  if (std::equal(std::begin(mark), std::end(mark), reading.buffer.begin())) reading.next = sizeof mark;
}

void start_reading(int record, int file_number) {
  ReadingState fresh;
  fresh.buffer.resize(source_buffer_size);
  fresh.record = record;
  fresh.file_number = file_number;
  state().working = std::move(fresh);
  Token& token = current_token();
  token.file = file_number;
  token.line = state().working.line;
  token.column = state().working.column;
  token.debug_file = current_debug_file();
}

int open_source_reporting_at(const std::string& path, const diagnostics::SourcePosition* error_position) {
  bool suspending = state().open_count > 0;
  if (suspending) state().suspended.push_back(std::move(state().working));
  files::FileTableState& table = platform::bound<files::FileTableState>();
  const files::SourceProvider& provider = platform::bound<files::SourceProvider>();
  int record = error_position ? files::open_file_at(table, provider, files::OpenMode::read, path, *error_position)
                              : files::open_file(table, provider, files::OpenMode::read, path);
  if (record == files::no_record) {
    // Only reached when the report did not end the run.
    if (suspending) {
      state().working = std::move(state().suspended.back());
      state().suspended.pop_back();
    }
    return record;
  }
  ++state().open_count;
  std::optional<diagnostics::SourcePosition> opened_at;
  if (error_position) opened_at = *error_position;
  start_reading(record, add_source_file(path, opened_at, record_for_debugger(path)));
  state().working.internal_mode = has_internal_extension(path);
  skip_byte_order_mark(state().working);
  read_character();
  return record;
}

}  // namespace


bool internal_mode() { return files::options().internal_forced || state().working.internal_mode; }

int open_source(const std::string& path) { return open_source_reporting_at(path, nullptr); }

int open_source(const std::string& path, diagnostics::SourcePosition error_position) {
  return open_source_reporting_at(path, &error_position);
}

void read_character_after_buffer() {
  ReadingState& reading = state().working;
  if (refill(reading)) {
    reading.current = reading.buffer[reading.next++];
    ++reading.column;
    return;
  }
  reading.current = end_of_input_character;
  reading.end_of_input = true;
  // A resumed file goes on at its suspended character, which keeps its column.
  if (end_of_file()) return;
  ++state().working.column;
}

// A CR that ends an include file does not pair with an LF of the including
// file, and the resumed file keeps its own line, column and line-start flag:
// its line end, if any, is still ahead and is counted there.
void line_end() {
  if (!at_line_end()) return;
  unsigned resumptions_before = state().resumptions;
  auto resumed = [&] { return state().resumptions != resumptions_before; };
  if (state().working.current == '\r') read_character();
  if (!resumed() && state().working.current == '\n') read_character();
  if (resumed()) return;
  ++state().working.line;
  state().working.line_start = true;
  state().working.column = 1;
}


}  // namespace source
