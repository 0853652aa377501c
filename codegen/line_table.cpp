#include "codegen/line_table.h"

namespace codegen {
namespace {

LineTableState state;

}  // namespace

LineTableState& line_table_state() { return state; }
void reset_line_table() { state = LineTableState{}; }

void collect_lines(bool on) { state.collecting = on; }

void add_line_item(int file, std::int32_t line, std::int32_t offset) {
  if (state.collecting) state.items.push_back({file, line, offset});
}

void shift_line_items(std::int32_t delta, std::int32_t after) {
  for (LineItem& item : state.items)
    if (item.offset > after) item.offset += delta;
}

void drop_line_items_from(std::int32_t offset) {
  std::erase_if(state.items, [offset](const LineItem& item) { return item.offset >= offset; });
}

const std::vector<LineItem>& line_items() { return state.items; }

}  // namespace codegen
