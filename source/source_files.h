#pragma once
// Every source file opened during the run, in opening order: numbered from 0
// (the main source) as diagnostics name them, and from 1 as the macro
// debugger's information names them, with the completed full path and
// last-write time it records. Kept for every run, also without -v: the
// tokens carry the current file's debugger number.
#include "diagnostics/diagnostic_record.h"
#include "source/source_state.h"

#include <optional>
#include <string>
#include <vector>

namespace source {


// Appends the file, with the current file as its debugger parent, makes it
// current and returns its number (from 0).
int add_source_file(SourceFilesState& list, const std::string& path,
                    std::optional<diagnostics::SourcePosition> opened_at = std::nullopt, DebugFileRecord debug = {});
// The name of that number; empty for a number never given out.
const std::string& source_file_name(const SourceFilesState& list, int number);
int source_file_count(const SourceFilesState& list);
// The #include lines that lead to the file, innermost first.
std::vector<diagnostics::SourcePosition> include_chain(const SourceFilesState& list, int number);

// The file that was current before the current one was opened becomes
// current again; 1 (the main source) when that was none.
void end_debug_file(SourceFilesState& list);
// Inline: every token records it.
inline int current_debug_file(const SourceFilesState& list) { return list.current; }
// The debugger's records of every file, record n standing for number n + 1.
std::vector<DebugFileRecord> debug_file_records(const SourceFilesState& list);

}  // namespace source
