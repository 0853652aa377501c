/*
 * Keeps the run's open files in a fixed table of records, numbered in the order they were opened,
 * and reports each failure by its message number. Outputs are written through platform
 * temporaries. A record's delete mark, read when the record is closed, decides whether the
 * temporary replaces its target or is abandoned, and only committed names go into written_names.
 * Each file read is recorded by identity and name, and each output name is declared, so an output
 * that is also an input is refused whichever of the two is seen first. A record that the provider
 * holds a memory text for has no handle and is read from that text.
 */
#include "files/file_table.h"

#include "diagnostics/formatter.h"
#include "files/source_provider.h"
#include "files/file_names.h"

#include <algorithm>

namespace files {
namespace {

using diagnostics::format_message;
using diagnostics::report_without_position;

// The path of a number without a record, built at its first use.
const std::string& no_path() {
  // A static, so that record_path can return a reference for any number.
  static const std::string empty;
  return empty;
}

// open_count holds the last number handed out; opening stops once it reaches record_count - 1, the
// last slot.
constexpr int first_free_record_limit = record_count - 1;

constexpr std::string_view too_many_files_text = "Too many files open";

bool valid(int record) { return record >= 0 && record < record_count; }
bool record_left(const FileTableState& table) { return table.open_count < first_free_record_limit; }

// -1 and other numbers outside the table are a fault of the caller.
FileRecord* record_or_report(FileTableState& table, int record) {
  if (!valid(record)) {
    diagnostics::internal_error("Invalid file handle");
    return nullptr;
  }
  return &table.records[static_cast<std::size_t>(record)];
}

void finish_output(FileTableState& table, FileRecord& record) {
  // A marked output is dropped; a failed drop names the temporary, as the target was never
  // touched.
  if (record.delete_mark) {
    if (!platform::abandon_output_file(record.output))
      report_without_position(312, format_message("Error erasing file '%s'", {record.output.temporary}));
    return;
  }
  if (platform::commit_output_file(record.output)) {
    // Only a committed name counts as written; the dependency rule takes its targets from this
    // list.
    table.written_names.push_back(record.path);
    return;
  }
  // After a failed commit the temporary is abandoned and the target is left as it was.
  platform::abandon_output_file(record.output);
  report_without_position(311, format_message("Error renaming '%s' to '%s'",
                                                {record.output.temporary, record.output.target}));
}

void refuse_output(const std::string& path) {
  report_without_position(306, format_message("Output file '%s' is an input of this compilation", {path}));
}

bool is_input(const FileTableState& table, const std::optional<platform::FileIdentity>& identity) {
  // Files are compared by identity, so two spellings of one file match; a file whose identity is
  // unknown is never an input.
  return identity && std::find(table.inputs.begin(), table.inputs.end(), *identity) != table.inputs.end();
}

// False (after the report) when the input is a declared output.
bool note_input(FileTableState& table, platform::FileHandle handle) {
  std::optional<platform::FileIdentity> identity = platform::identity_of_open_file(handle);
  // An input without an identity cannot be compared and is let through.
  if (!identity) return true;
  // Kept before the check, so a later declare_output_name still refuses this file.
  table.inputs.push_back(*identity);
  for (const std::string& name : table.output_names) {
    if (platform::identity_of_named_file(name) == identity) {
      refuse_output(name);
      return false;
    }
  }
  return true;
}

}  // namespace

FileTableState::~FileTableState() {
  for (FileRecord& record : records) {
    // Memory records own no handle. An output still open here is abandoned, so an unfinished
    // output never replaces its target.
    if (!record.open || record.memory) continue;
    platform::close_file(record.handle);
    if (record.is_output) platform::abandon_output_file(record.output);
  }
}

namespace {

// The text that stands for the file is looked up only for a file read.
int open_record(FileTableState& table, const SourceProvider* provider, OpenMode mode, const std::string& path) {
  if (!record_left(table)) {
    report_without_position(317, too_many_files_text);
    return no_record;
  }
  // The number is taken before the open is tried, so a failed open still uses it up.
  int number = ++table.open_count;
  FileRecord& record = table.records[static_cast<std::size_t>(number)];
  // The slot is reset, so nothing of an earlier record carries over.
  record = FileRecord{};
  record.path = path;
  if (mode == OpenMode::write) {
    declare_output_name(table, path);
    record.is_output = true;
    record.output = platform::create_output_file(path);
    record.handle = record.output.handle;
  } else if ((record.memory = memory_source(*provider, path))) {
    record.open = true;
    return number;
  } else if (!provider->ordinary_files_only || platform::is_ordinary_file(path)) {
    record.handle = platform::open_file(path, mode);
  }
  if (record.handle == platform::no_file_handle) return no_record;
  record.open = true;
  if (mode == OpenMode::read) {
    // Only a file read counts as an input, and it is refused when it is a declared output.
    if (!note_input(table, record.handle)) return no_record;
    table.input_names.push_back(path);
  }
  return number;
}

}  // namespace

int open(FileTableState& table, const SourceProvider& provider, OpenMode mode, const std::string& path) {
  return open_record(table, &provider, mode, path);
}

int open_file(FileTableState& table, const SourceProvider& provider, OpenMode mode, const std::string& path) {
  int record = open(table, provider, mode, path);
  // open reports nothing of its own; open_file adds 305 for a failure.
  if (record == no_record) report_without_position(305, format_message("Error opening file '%s'", {path}));
  return record;
}

int open_file_at(FileTableState& table, const SourceProvider& provider, OpenMode mode, const std::string& path,
                 diagnostics::SourcePosition position) {
  // Checked here first so that the 317 report carries the source position; open's own check then
  // passes.
  if (!record_left(table)) {
    diagnostics::report_at(317, too_many_files_text, position);
    return no_record;
  }
  int record = open(table, provider, mode, path);
  if (record == no_record) diagnostics::report_at(305, format_message("Error opening file '%s'", {path}), position);
  return record;
}

int create_file(FileTableState& table, const std::string& path) {
  // No provider: a file written never looks up a memory text.
  int record = open_record(table, nullptr, OpenMode::write, path);
  if (record == no_record) report_without_position(306, format_message("Error creating file '%s'", {path}));
  return record;
}

void close(FileTableState& table, int number) {
  FileRecord* record = record_or_report(table, number);
  // A record already closed is left alone, so a second close does nothing more.
  if (!record || !record->open) return;
  record->open = false;
  if (record->memory) return;
  const bool closed = record->is_output ? platform::close_output_file(record->output, !record->delete_mark)
                                        : platform::close_file(record->handle);
  if (!closed) {
    // What could not be closed may not be complete.
    if (record->is_output) platform::abandon_output_file(record->output);
    report_without_position(307, format_message("Error closing file '%s'", {record->path}));
    // A failed output stops here and is never committed.
    if (record->is_output) return;
  }
  if (record->is_output) {
    // The delete mark now decides between commit and abandon.
    finish_output(table, *record);
    return;
  }
  // An input is deleted at close only when it is marked.
  if (!record->delete_mark) return;
  if (platform::delete_file(record->path)) return;
  // A failed delete is tried once more with the mark cleared; only a second failure reports 312.
  record->delete_mark = false;
  if (!platform::delete_file(record->path))
    report_without_position(312, format_message("Error erasing file '%s'", {record->path}));
}

void close_together(FileTableState& table, std::span<const int> numbers) {
  // The guard lives for the whole loop, so the closes run as one step.
  platform::InterruptsHeld held;
  for (int number : numbers) {
    // Each mark is cleared first, so every listed output is committed.
    set_delete_mark(table, number, false);
    close(table, number);
  }
}

void write(FileTableState& table, int number, const void* data, std::size_t count) {
  FileRecord* record = record_or_report(table, number);
  // A write of zero bytes never reaches the platform.
  if (!record || count == 0) return;
  long written = platform::write_file(record->handle, data, count);
  // A failure other than a full disk reports 308. A full disk, or fewer bytes written than asked,
  // reports 314: 60 of 100 bytes written gives "Disk full".
  if (written < 0 && !platform::last_error_was_disk_full())
    report_without_position(308, format_message("Error writing file '%s'", {record->path}));
  else if (written < 0 || static_cast<std::size_t>(written) < count)
    report_without_position(314, "Disk full");
}

std::size_t read(FileTableState& table, int number, void* buffer, std::size_t count) {
  FileRecord* record = record_or_report(table, number);
  if (!record) return 0;
  long got = read_available(table, number, buffer, count);
  if (got < 0) {
    report_without_position(309, format_message("Error reading file '%s'", {record->path}));
    // After the report 0 is returned, the same as at the end of the file.
    return 0;
  }
  return static_cast<std::size_t>(got);
}

long read_available(FileTableState& table, int number, void* buffer, std::size_t count) {
  FileRecord* record = record_or_report(table, number);
  if (!record) return -1;
  if (!record->memory) return platform::read_file(record->handle, buffer, count);
  // A memory text is copied from where the last read stopped: with 10 bytes, 8 already read and 5
  // asked, 2 come back, and at the end 0.
  std::size_t got = std::min(count, record->memory->size() - record->memory_next);
  std::copy_n(record->memory->data() + record->memory_next, got, static_cast<char*>(buffer));
  record->memory_next += got;
  return static_cast<long>(got);
}

long long seek(FileTableState& table, int number, long long offset, SeekFrom from) {
  FileRecord* record = record_or_report(table, number);
  if (!record) return 0;
  long long at = platform::seek_file(record->handle, offset, from);
  if (at < 0) {
    report_without_position(310, format_message("Seek error in file '%s'", {record->path}));
    // 0 after the report, which a caller cannot tell apart from the start of the file.
    return 0;
  }
  return at;
}

void delete_file(const std::string& path) {
  if (!platform::delete_file(path))
    report_without_position(312, format_message("Error erasing file '%s'", {path}));
}

void rename_file(const std::string& new_path, const std::string& old_path) {
  // The arguments come new first and old second, the reverse of the platform call.
  if (!platform::rename_file(old_path, new_path))
    report_without_position(311, format_message("Error renaming '%s' to '%s'", {old_path, new_path}));
}

void rename_record(FileTableState& table, int number, int target) {
  FileRecord* from = record_or_report(table, number);
  // The target is looked at only when the first number is valid, so one bad number gives one
  // report.
  FileRecord* to = from ? record_or_report(table, target) : nullptr;
  // The file of the first record takes the path of the second.
  if (to) rename_file(to->path, from->path);
}

void flush_to_disk(FileTableState& table, int number) {
  FileRecord* record = record_or_report(table, number);
  // A closed record is not synced.
  if (record && record->open && !platform::sync_file(record->handle))
    report_without_position(308, format_message("Error writing file '%s'", {record->path}));
}

void declare_output_name(FileTableState& table, const std::string& path) {
  // The name is refused but still recorded; opening a file for reading checks the list the other
  // way.
  if (is_input_file(table, path)) refuse_output(path);
  table.output_names.push_back(path);
}

bool is_input_file(const FileTableState& table, const std::string& path) {
  return is_input(table, platform::identity_of_named_file(path));
}

void refuse_outputs_in_one_file(OutputState& output, const std::vector<std::string>& names) {
  // Each pair is compared once. The first pair found in one file is reported and the search stops,
  // after outputs_begun is set so that termination leaves the existing files alone.
  for (std::size_t later = 1; later < names.size(); ++later) {
    for (std::size_t earlier = 0; earlier < later; ++earlier) {
      if (!platform::same_output_file(names[earlier], names[later])) continue;
      output.outputs_begun = true;
      report_without_position(306, format_message("Output files '%s' and '%s' are the same file",
                                                  {names[earlier], names[later]}));
      return;
    }
  }
}

void set_delete_mark(FileTableState& table, int number, bool on) {
  if (FileRecord* record = record_or_report(table, number)) record->delete_mark = on;
}

const std::string& record_path(const FileTableState& table, int number) {
  // An invalid number gives the empty path rather than a report.
  return valid(number) ? table.records[static_cast<std::size_t>(number)].path : no_path();
}

}  // namespace files
