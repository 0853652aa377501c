#pragma once
// What the map file lists: one entry per compiled unit with its code and
// frame size, and the code size per kind for the summary. Collected while
// compiling; the output writes it.
#include "compiler/context.h"
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace compiler {

enum class MapRow {
  unknown = 0,
  label = 1,
  procedure = 2,
  binary = 3,
  publics = 4,
  key_definition = 5,
  command_map = 6,
  menu = 7,
  help = 8,
  data = 9,
  variable = 10,
};

inline constexpr std::size_t map_row_count = 11;

struct MapEntry {
  MapRow row = MapRow::unknown;
  bool public_ = false;  // compiled in public mode: marked with "*"
  std::string name;
  std::int32_t code_bytes = 0;
  std::int32_t stack_bytes = 0;
};

struct MapEntriesState {
  std::vector<MapEntry> entries;
  // Code bytes per row; the entries add to them, and so do units without
  // an entry (global data).
  std::array<std::int32_t, map_row_count> totals{};
};

// An entry in the current public mode; its bytes count to the row's total.
void add_map_entry(Context& cx, std::int32_t code_bytes, std::int32_t stack_bytes, std::string_view name, MapRow row);
void add_to_map_total(Context& cx, MapRow row, std::int32_t bytes);

}  // namespace compiler
