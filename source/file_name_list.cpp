#include "source/file_name_list.h"

#include "platform/thread_binding.h"

namespace source {
namespace {

FileNameListState& state() { return platform::bound<FileNameListState>(); }

// The name of a number without a source file, built at its first use.
const std::string& no_name() {
  static const std::string empty;
  return empty;
}

}  // namespace

FileNameListState& file_name_list_state() { return state(); }

int add_source_file_name(const std::string& path, std::optional<diagnostics::SourcePosition> opened_at) {
  state().names.push_back(path);
  state().opened_at.push_back(opened_at);
  return static_cast<int>(state().names.size()) - 1;
}

const std::string& source_file_name(int number) {
  if (number < 0 || number >= source_file_count()) return no_name();
  return state().names[static_cast<std::size_t>(number)];
}

int source_file_count() { return static_cast<int>(state().names.size()); }

std::vector<diagnostics::SourcePosition> include_chain(int number) {
  std::vector<diagnostics::SourcePosition> chain;
  // An including file was opened before the file it includes, so each step
  // goes to a lower number and the walk ends.
  while (number >= 0 && number < source_file_count() && state().opened_at[static_cast<std::size_t>(number)]) {
    const diagnostics::SourcePosition& at = *state().opened_at[static_cast<std::size_t>(number)];
    if (at.file >= number) break;
    chain.push_back(at);
    number = at.file;
  }
  return chain;
}

}  // namespace source
