#pragma once
// The publics table: the entry points that the editor can call by name.
// Two 16-bit header words (total bytes, record count), then one record per
// public or protected procedure in name order.
#include <cstdint>
#include <string_view>
#include <vector>

namespace symbols {

inline constexpr std::size_t publics_area_size = 8000;
inline constexpr std::string_view main_entry_name = "++main++";

enum class PublicKind : std::uint8_t { public_ = 0, main_entry = 1, protected_ = 2 };

struct PublicsState {
  std::vector<std::uint8_t> table = {4, 0, 0, 0};
};

PublicsState& publics_state();
void reset_publics();

// main_record: a "++main++" record for Main comes first (the source had code
// or key assignments). builtin_source: in that mode no records are written.
void collect_publics(bool main_record, bool builtin_source);

const std::vector<std::uint8_t>& publics_table();

}  // namespace symbols
