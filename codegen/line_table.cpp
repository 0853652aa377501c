/*
 * Keeps the items that map source lines to code offsets for the debugger, and moves or drops them
 * as the code under them is moved or removed.
 */
#include "codegen/line_table.h"

#include <algorithm>

namespace codegen {

void collect_lines(LineTableState& lines, bool on) { lines.collecting = on; }

void add_line_item(LineTableState& lines, int file, std::int32_t line, std::int32_t offset) {
  // Items offered while not collecting are discarded, not queued.
  if (lines.collecting) lines.items.push_back({file, line, offset});
}

void begin_body_lines(LineTableState& lines, std::int32_t start) {
  lines.body_start = start;
  lines.body_first_item = lines.items.size();
}

std::span<LineItem> body_line_items(LineTableState& lines) {
  return std::span<LineItem>(lines.items).subspan(std::min(lines.body_first_item, lines.items.size()));
}

void shift_line_items(LineTableState& lines, std::int32_t delta, std::int32_t after) {
  // Items made before the body lie at or below its start, so when after is inside the body only
  // the body's items can move.
  std::span<LineItem> items = after >= lines.body_start ? body_line_items(lines) : std::span<LineItem>(lines.items);
  for (LineItem& item : items)
    if (item.offset > after) item.offset += delta;
}

void drop_line_items_from(LineTableState& lines, std::int32_t offset) {
  std::erase_if(lines.items, [offset](const LineItem& item) { return item.offset >= offset; });
}

const std::vector<LineItem>& line_items(const LineTableState& lines) { return lines.items; }

}  // namespace codegen
