#include "source/source_files.h"

namespace source {
namespace {

constexpr int main_source_number = 1;

SourceFilesState& state() { return source_files_state(); }

// The name of a number without a source file, built at its first use.
const std::string& no_name() {
  static const std::string empty;
  return empty;
}

}  // namespace

int add_source_file(const std::string& path, std::optional<diagnostics::SourcePosition> opened_at,
                    DebugFileRecord debug) {
  debug.parent = state().current;
  state().files.push_back({path, opened_at, std::move(debug)});
  state().current = source_file_count();
  return source_file_count() - 1;
}

const std::string& source_file_name(int number) {
  if (number < 0 || number >= source_file_count()) return no_name();
  return state().files[static_cast<std::size_t>(number)].name;
}

int source_file_count() { return static_cast<int>(state().files.size()); }

std::vector<diagnostics::SourcePosition> include_chain(int number) {
  std::vector<diagnostics::SourcePosition> chain;
  // An including file was opened before the file it includes, so each step
  // goes to a lower number and the walk ends.
  while (number >= 0 && number < source_file_count()) {
    const std::optional<diagnostics::SourcePosition>& at = state().files[static_cast<std::size_t>(number)].opened_at;
    if (!at || at->file >= number) break;
    chain.push_back(*at);
    number = at->file;
  }
  return chain;
}

void end_debug_file() {
  const int ended = state().current;
  const int parent =
      ended >= 1 && ended <= source_file_count() ? state().files[static_cast<std::size_t>(ended - 1)].debug.parent : 0;
  state().current = parent == 0 ? main_source_number : parent;
}

std::vector<DebugFileRecord> debug_file_records() {
  std::vector<DebugFileRecord> records;
  for (const SourceFile& file : state().files) records.push_back(file.debug);
  return records;
}

}  // namespace source
