/*
 * Keeps the thread-bound chain of source files opened for the macro debugger. Adding a record
 * links it to the file current at that moment and makes it current, and ending a file returns to
 * that parent.
 */
#include "source/debug_file_list.h"

#include "platform/thread_binding.h"

namespace source {
namespace {

DebugFileListState& state() { return debug_file_list_state(); }

constexpr int main_source_number = 1;

}  // namespace

int add_debug_file(const std::string& full_path, std::uint16_t date, std::uint16_t time) {
  state().records.push_back(DebugFileRecord{full_path, date, time, state().current});
  // Numbers start at 1: the record just pushed sits at index size - 1, so its number is size.
  state().current = static_cast<int>(state().records.size());
  return state().current;
}

void end_debug_file() {
  int ended = state().current;
  int parent = ended >= 1 && ended <= static_cast<int>(state().records.size())
                   ? state().records[static_cast<std::size_t>(ended - 1)].parent
                   : 0;
  // Parent 0 means nothing was current when the ended file was opened. The main source then
  // becomes current: ending record 1 (parent 0) gives 1, and so does ending while current is 0.
  state().current = parent == 0 ? main_source_number : parent;
}

}  // namespace source
