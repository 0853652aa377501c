#pragma once
// The map file: one line per compiled unit with its code and frame size,
// then a summary of the code size per kind. Written while compiling, for
// people to read.
#include <array>
#include <cstdint>
#include <string_view>

namespace output {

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

struct MapFileState {
  std::array<std::int32_t, map_row_count> totals{};
};

MapFileState& map_file_state();
void reset_map_file();

// Each does nothing unless a map file is being written.
void write_map_header();
void add_map_entry(std::int32_t code_bytes, std::int32_t stack_bytes, std::string_view name, MapRow row);
void add_to_map_total(MapRow row, std::int32_t bytes);
void set_map_total(MapRow row, std::int32_t bytes);
void write_map_summary();

}  // namespace output
