#include "symbols/publics.h"

#include "diagnostics/diagnostics.h"
#include "symbols/symbol_table.h"

#include <string_view>

namespace symbols {
namespace {

PublicsState state;

constexpr std::size_t record_overhead = 14;

void put16(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
  bytes[at] = static_cast<std::uint8_t>(value & 0xFF);
  bytes[at + 1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
}

void append16(std::vector<std::uint8_t>& bytes, std::uint32_t value) {
  bytes.push_back(static_cast<std::uint8_t>(value & 0xFF));
  bytes.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

void add_record(std::string_view name, std::int32_t address, PublicKind kind, int& count) {
  // Names are at most 64 characters, so the length fits its byte.
  std::size_t length = name.size();
  if (state.table.size() + length + record_overhead >= publics_area_size) {
    diagnostics::report_without_position(315, "Too many publics");
    return;
  }
  append16(state.table, static_cast<std::uint32_t>(length + 12));
  append16(state.table, static_cast<std::uint32_t>(address));
  state.table.push_back(static_cast<std::uint8_t>(kind));
  state.table.insert(state.table.end(), 8, 0);
  state.table.push_back(static_cast<std::uint8_t>(length));
  state.table.insert(state.table.end(), name.begin(), name.end());
  ++count;
}

}  // namespace

PublicsState& publics_state() { return state; }
void reset_publics() { state = PublicsState{}; }

void collect_publics(bool main_record, bool builtin_source) {
  state.table.assign(4, 0);
  int count = 0;
  if (!builtin_source) {
    const Symbol* main = special_symbol(Special::main);
    if (main_record) add_record(main_entry_name, main->address, PublicKind::main_entry, count);
    symbol_table_state().global.for_each_in_name_order([&](Symbol& symbol) {
      if (!symbol.has(flag::public_) || &symbol == main) return;
      add_record(symbol.name, symbol.address,
                 symbol.has(flag::protected_) ? PublicKind::protected_ : PublicKind::public_, count);
    });
  }
  put16(state.table, 0, static_cast<std::uint32_t>(state.table.size()));
  put16(state.table, 2, static_cast<std::uint32_t>(count));
}

const std::vector<std::uint8_t>& publics_table() { return state.table; }

}  // namespace symbols
