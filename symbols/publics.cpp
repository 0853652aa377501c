#include "symbols/publics.h"

#include "diagnostics/diagnostics.h"
#include "file_format/publics_table.h"
#include "platform/thread_binding.h"
#include "symbols/symbol_table.h"

#include <string_view>

namespace symbols {
namespace {

PublicsState& state() { return publics_state(); }

using file_format::PublicKind;

void add_record(std::string_view name, std::int32_t address, PublicKind kind, int& count) {
  if (state().table.size() + name.size() + file_format::public_record_overhead >= file_format::publics_area_size) {
    diagnostics::report_without_position(315, "Too many publics");
    return;
  }
  file_format::append_public_record(state().table, name, address, kind);
  ++count;
}

}  // namespace


void collect_publics(bool main_record, bool builtin_source) {
  state().table.assign(file_format::publics_head_size, 0);
  int count = 0;
  if (!builtin_source) {
    const Symbol* main = special_symbol(Special::main);
    if (main_record) add_record(file_format::main_entry_name, main->address, PublicKind::main_entry, count);
    symbol_table_state().global.for_each_in_name_order([&](Symbol& symbol) {
      if (!symbol.has(flag::public_) || &symbol == main) return;
      add_record(symbol.name, symbol.address,
                 symbol.has(flag::protected_) ? PublicKind::protected_ : PublicKind::public_, count);
    });
  }
  file_format::put_publics_head(state().table, count);
}

const std::vector<std::uint8_t>& publics_table() { return state().table; }

}  // namespace symbols
