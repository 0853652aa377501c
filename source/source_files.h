#pragma once
// Every source file opened during the run, in opening order: numbered from 0
// (the main source) as diagnostics name them, and from 1 as the macro
// debugger's information names them, with the completed full path and
// last-write time it records. Kept for every run, also without -v: the
// tokens carry the current file's debugger number.
#include "diagnostics/diagnostic_record.h"
#include "platform/thread_binding.h"

#include <cstdint>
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

struct SourceFilesState {
  std::vector<SourceFile> files;
  int current = 0;  // the debugger's number of the file being read
};

inline SourceFilesState& source_files_state() { return platform::bound<SourceFilesState>(); }

// Appends the file, with the current file as its debugger parent, makes it
// current and returns its number (from 0).
int add_source_file(const std::string& path, std::optional<diagnostics::SourcePosition> opened_at = std::nullopt,
                    DebugFileRecord debug = {});
// The name of that number; empty for a number never given out.
const std::string& source_file_name(int number);
int source_file_count();
// The #include lines that lead to the file, innermost first.
std::vector<diagnostics::SourcePosition> include_chain(int number);

// The file that was current before the current one was opened becomes
// current again; 1 (the main source) when that was none.
void end_debug_file();
// Inline: every token records it.
inline int current_debug_file() { return source_files_state().current; }
// The debugger's records of every file, record n standing for number n + 1.
std::vector<DebugFileRecord> debug_file_records();

}  // namespace source
