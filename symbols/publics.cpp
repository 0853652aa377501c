/*
 * Builds the publics table as bytes: the head area is first reserved as zeros, then records for
 * Main and for every public or protected global symbol are appended in name order, and the head is
 * written last because it carries the record count, which is known only after every record has
 * been tried.
 */
#include "symbols/publics.h"

#include "diagnostics/diagnostics.h"
#include "file_format/publics_table.h"
#include "symbols/symbol_table.h"

#include <string_view>

namespace symbols {
namespace {

using file_format::PublicKind;

void add_record(PublicsState& publics, std::string_view name, std::int32_t address, PublicKind kind, int& count) {
  // A record that would reach the area's size is refused with error 315 and not counted, but the
  // walk goes on, so a later, shorter name may still fit.
  if (publics.table.size() + name.size() + file_format::public_record_overhead >= file_format::publics_area_size) {
    diagnostics::report_without_position(315, "Too many publics");
    return;
  }
  file_format::append_public_record(publics.table, name, address, kind);
  ++count;
}

}  // namespace


void collect_publics(PublicsState& publics, const SymbolTableState& symbol_table, bool main_record,
                     bool builtin_source) {
  publics.table.assign(file_format::publics_head_size, 0);
  int count = 0;
  if (!builtin_source) {
    // Main is one of the special symbols, so enter_predefined_symbols must have run before this;
    // the loop skips it so that it is never listed twice.
    const Symbol* main = special_symbol(symbol_table, Special::main);
    if (main_record) add_record(publics, file_format::main_entry_name, main->address, PublicKind::main_entry, count);
    symbol_table.global.for_each_in_name_order([&](Symbol& symbol) {
      if (!symbol.has(flag::public_) || &symbol == main) return;
      add_record(publics, symbol.name, symbol.address,
                 symbol.has(flag::protected_) ? PublicKind::protected_ : PublicKind::public_, count);
    });
  }
  file_format::put_publics_head(publics.table, count);
}

}  // namespace symbols
