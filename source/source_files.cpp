#include "source/source_files.h"

namespace source {
namespace {

constexpr int main_source_number = 1;

// The name of a number without a source file, built at its first use.
const std::string& no_name() {
  static const std::string empty;
  return empty;
}

}  // namespace

int add_source_file(SourceFilesState& list, const std::string& path,
                    std::optional<diagnostics::SourcePosition> opened_at, DebugFileRecord debug) {
  debug.parent = list.current;
  list.files.push_back({path, opened_at, std::move(debug)});
  list.current = source_file_count(list);
  return source_file_count(list) - 1;
}

const std::string& source_file_name(const SourceFilesState& list, int number) {
  if (number < 0 || number >= source_file_count(list)) return no_name();
  return list.files[static_cast<std::size_t>(number)].name;
}

int source_file_count(const SourceFilesState& list) { return static_cast<int>(list.files.size()); }

std::vector<diagnostics::SourcePosition> include_chain(const SourceFilesState& list, int number) {
  std::vector<diagnostics::SourcePosition> chain;
  // An including file was opened before the file it includes, so each step
  // goes to a lower number and the walk ends.
  while (number >= 0 && number < source_file_count(list)) {
    const std::optional<diagnostics::SourcePosition>& at = list.files[static_cast<std::size_t>(number)].opened_at;
    if (!at || at->file >= number) break;
    chain.push_back(*at);
    number = at->file;
  }
  return chain;
}

void end_debug_file(SourceFilesState& list) {
  const int ended = list.current;
  const int parent =
      ended >= 1 && ended <= source_file_count(list) ? list.files[static_cast<std::size_t>(ended - 1)].debug.parent : 0;
  list.current = parent == 0 ? main_source_number : parent;
}

std::vector<DebugFileRecord> debug_file_records(const SourceFilesState& list) {
  std::vector<DebugFileRecord> records;
  for (const SourceFile& file : list.files) records.push_back(file.debug);
  return records;
}

}  // namespace source
