/*
 * Collects map-file entries and per-row code-byte totals in the context; each entry's bytes also
 * count to its row's total.
 */
#include "compiler/map_entries.h"

#include "compiler/compiling_state.h"

namespace compiler {
namespace {

}  // namespace


void add_map_entry(Context& cx, std::int32_t code_bytes, std::int32_t stack_bytes, std::string_view name, MapRow row) {
  cx.map_entries.entries.push_back({row, cx.compiling.block.modes.public_, std::string(name), code_bytes, stack_bytes});
  add_to_map_total(cx, row, code_bytes);
}

void add_to_map_total(Context& cx, MapRow row, std::int32_t bytes) {
  // Each MapRow value indexes totals directly.
  cx.map_entries.totals[static_cast<std::size_t>(row)] += bytes;
}

}  // namespace compiler
