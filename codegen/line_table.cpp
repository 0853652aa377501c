#include "codegen/line_table.h"

#include "platform/thread_binding.h"

#include <algorithm>

namespace codegen {
namespace {

LineTableState& state() { return platform::bound<LineTableState>(); }

}  // namespace

LineTableState& line_table_state() { return state(); }

void collect_lines(bool on) { state().collecting = on; }

void add_line_item(int file, std::int32_t line, std::int32_t offset) {
  if (state().collecting) state().items.push_back({file, line, offset});
}

void begin_body_lines(std::int32_t start) {
  state().body_start = start;
  state().body_first_item = state().items.size();
}

std::span<LineItem> body_line_items() {
  return std::span<LineItem>(state().items).subspan(std::min(state().body_first_item, state().items.size()));
}

void shift_line_items(std::int32_t delta, std::int32_t after) {
  std::span<LineItem> items = after >= state().body_start ? body_line_items() : std::span<LineItem>(state().items);
  for (LineItem& item : items)
    if (item.offset > after) item.offset += delta;
}

void drop_line_items_from(std::int32_t offset) {
  std::erase_if(state().items, [offset](const LineItem& item) { return item.offset >= offset; });
}

const std::vector<LineItem>& line_items() { return state().items; }

}  // namespace codegen
