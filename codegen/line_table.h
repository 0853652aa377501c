#pragma once
// The line table: which code each source line produced, for the editor's
// macro debugger. Kept only while debugger information is collected; the
// entries move with the code when jumps are shortened or frames removed.
#include <cstdint>
#include <span>
#include <vector>

namespace codegen {

struct LineItem {
  int file = 0;  // debugger source index
  std::int32_t line = 0;
  std::int32_t offset = 0;
};

struct LineTableState {
  bool collecting = false;
  std::vector<LineItem> items;
  // The body being compiled began at this position, and its items are
  // those from this one on: an item made before lies no further than the
  // body's start, so moving the body's code never moves it.
  std::int32_t body_start = 0;
  std::size_t body_first_item = 0;
};

// Starts or stops keeping lines (with -v).
void collect_lines(LineTableState& lines, bool on);
void add_line_item(LineTableState& lines, int file, std::int32_t line, std::int32_t offset);
// A body begins at the position.
void begin_body_lines(LineTableState& lines, std::int32_t start);
// Every item whose offset is greater than after moves by delta.
void shift_line_items(LineTableState& lines, std::int32_t delta, std::int32_t after);
// The items of the body being compiled, for moves past a position in it.
std::span<LineItem> body_line_items(LineTableState& lines);
// The items of code that is removed again: every item at or after offset.
void drop_line_items_from(LineTableState& lines, std::int32_t offset);
const std::vector<LineItem>& line_items(const LineTableState& lines);

}  // namespace codegen
