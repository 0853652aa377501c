#pragma once
// The line table: which code each source line produced, for the editor's
// macro debugger. Kept only while debugger information is collected; the
// entries move with the code when jumps are shortened or frames removed.
#include <cstdint>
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
};

LineTableState& line_table_state();
void reset_line_table();

// Starts or stops keeping lines (with -v).
void collect_lines(bool on);
void add_line_item(int file, std::int32_t line, std::int32_t offset);
// Every item whose offset is greater than after moves by delta.
void shift_line_items(std::int32_t delta, std::int32_t after);
// The items of code that is removed again: every item at or after offset.
void drop_line_items_from(std::int32_t offset);
const std::vector<LineItem>& line_items();

}  // namespace codegen
