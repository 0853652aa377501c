#include "source/file_name_list.h"

namespace source {
namespace {

FileNameListState state;
const std::string no_name;

}  // namespace

FileNameListState& file_name_list_state() { return state; }
void reset_file_name_list() { state = FileNameListState{}; }

int add_source_file_name(const std::string& path) {
  state.names.push_back(path);
  return static_cast<int>(state.names.size()) - 1;
}

const std::string& source_file_name(int number) {
  if (number < 0 || number >= source_file_count()) return no_name;
  return state.names[static_cast<std::size_t>(number)];
}

int source_file_count() { return static_cast<int>(state.names.size()); }

}  // namespace source
