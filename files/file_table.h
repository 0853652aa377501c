#pragma once
// The table of open files. Record 0 belongs to the map file; records 1..10
// hold the main source and its include files during compilation and the
// output files afterwards. Every operation reports its own failure as a
// fatal diagnostic, so callers see only success.
#include "diagnostics/diagnostics.h"
#include "platform/filesystem.h"
#include "platform/output_files.h"

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <vector>

namespace files {

using platform::OpenMode;
using platform::SeekFrom;

inline constexpr int record_count = 11;
inline constexpr int no_record = -1;

// A file opened in write mode is an output: it is written to a temporary
// beside the named file, which closing puts in the named file's place, or
// removes while the delete mark is set, so the named file is never partly
// written.
struct FileRecord {
  std::string path;
  bool open = false;
  platform::FileHandle handle = platform::no_file_handle;
  bool delete_mark = false;  // closing abandons the output: it is not complete yet
  bool is_output = false;
  platform::OutputFile output;
  // An editor's unsaved text read in place of the file (see source_provider.h).
  const std::string* memory = nullptr;
  std::size_t memory_next = 0;
};

// A compilation that ends without termination (a check, or one its caller
// drops) closes its files as it goes: an output not put in place is
// abandoned.
struct FileTableState {
  FileTableState() = default;
  ~FileTableState();
  FileTableState(const FileTableState&) = delete;
  FileTableState& operator=(const FileTableState&) = delete;

  std::array<FileRecord, record_count> records;
  int open_count = 0;
  std::vector<platform::FileIdentity> inputs;  // every file opened for reading
  std::vector<std::string> output_names;      // every name this run writes or may write
  std::vector<std::string> input_names;       // every name opened for reading, as it was opened
  std::vector<std::string> written_names;     // every output put in place, in that order
};

struct SourceProvider;
struct OutputState;

// Takes the next record; -1 when the system refuses, without a message. A
// file the provider holds a text for is read from that text.
int open(FileTableState& table, const SourceProvider& provider, OpenMode mode, const std::string& path);
// As open, but a refusal is fatal error 305.
int open_file(FileTableState& table, const SourceProvider& provider, OpenMode mode, const std::string& path);
// As open_file, with both a refusal and a full table (317) reported at the
// position, the place in a source that names the file.
int open_file_at(FileTableState& table, const SourceProvider& provider, OpenMode mode, const std::string& path,
                 diagnostics::SourcePosition position);
// Opens an output (write mode); a refusal is fatal error 306.
int create_file(FileTableState& table, const std::string& path);

void close(FileTableState& table, int record);
// Puts complete outputs in place as one group: each loses its delete mark
// only in its turn, so that a failure ends the run with those after it
// abandoned, and interrupts wait until the last is in place.
void close_together(FileTableState& table, std::span<const int> records);
void write(FileTableState& table, int record, const void* data, std::size_t count);
std::size_t read(FileTableState& table, int record, void* buffer, std::size_t count);
// As read, but a failure is -1 without a message.
long read_available(FileTableState& table, int record, void* buffer, std::size_t count);
long long seek(FileTableState& table, int record, long long offset, SeekFrom from);
void delete_file(const std::string& path);
void rename_file(const std::string& new_path, const std::string& old_path);
void rename_record(FileTableState& table, int record, int target_record);

// Forces what was written onto the disk, so that an output that replaces a
// file the user keeps (the editor) survives a crash once it is in place.
void flush_to_disk(FileTableState& table, int record);

// An output may never be a file this run reads (a source, an include, a
// list file): the name is refused with fatal error 306 when it is one
// already read, and any file opened for reading later is refused when it is
// this name. Opening in write mode declares its name itself.
void declare_output_name(FileTableState& table, const std::string& path);
bool is_input_file(const FileTableState& table, const std::string& path);

// The outputs a run may write, named before the first is created: two of
// them that are one file would replace each other, so the run is refused
// with fatal error 306 naming both, and nothing is written or removed.
void refuse_outputs_in_one_file(OutputState& output, const std::vector<std::string>& names);

void set_delete_mark(FileTableState& table, int record, bool on);
const std::string& record_path(const FileTableState& table, int record);

}  // namespace files
