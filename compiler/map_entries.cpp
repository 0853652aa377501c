#include "compiler/map_entries.h"

#include "compiler/compiling_state.h"
#include "platform/thread_binding.h"

namespace compiler {
namespace {

MapEntriesState& state() { return map_entries_state(); }

}  // namespace


void add_map_entry(std::int32_t code_bytes, std::int32_t stack_bytes, std::string_view name, MapRow row) {
  state().entries.push_back({row, declaration_modes().public_, std::string(name), code_bytes, stack_bytes});
  add_to_map_total(row, code_bytes);
}

void add_to_map_total(MapRow row, std::int32_t bytes) { state().totals[static_cast<std::size_t>(row)] += bytes; }

}  // namespace compiler
