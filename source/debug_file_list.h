#pragma once
// The record of every source file opened for reading, kept for the macro
// debugger's information (written with the compiled macro file). Kept for
// every run, also without -v: the tokens carry the current file's number.
#include "platform/thread_binding.h"

#include <cstdint>
#include <string>
#include <vector>

namespace source {

struct DebugFileRecord {
  std::string name;          // the completed full path
  std::uint16_t date = 0;    // last-write date, FAT format, local time
  std::uint16_t time = 0;    // last-write time, FAT format, local time
  int parent = 0;            // the file current when this one was opened; 0 for the main source
};

struct DebugFileListState {
  std::vector<DebugFileRecord> records;  // record n is number n + 1
  int current = 0;
};

inline DebugFileListState& debug_file_list_state() { return platform::bound<DebugFileListState>(); }

// Appends the record, with the current file as its parent, and makes it
// current; returns its number (from 1).
int add_debug_file(const std::string& full_path, std::uint16_t date, std::uint16_t time);
// The file that was current before the current one was opened becomes
// current again; 1 (the main source) when that was none.
void end_debug_file();
// Inline: every token records it.
inline int current_debug_file() { return debug_file_list_state().current; }

}  // namespace source
