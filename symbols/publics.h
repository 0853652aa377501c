#pragma once
// The publics table of the compilation: a record for every public or
// protected procedure, collected in name order once the source has ended.
#include "symbols/symbol_table.h"

#include <cstdint>
#include <vector>

namespace symbols {

struct PublicsState {
  std::vector<std::uint8_t> table = {4, 0, 0, 0};
};

// main_record: a "++main++" record for Main comes first (the source had code
// or key assignments). builtin_source: in that mode no records are written.
void collect_publics(PublicsState& publics, const SymbolTableState& symbol_table, bool main_record,
                     bool builtin_source);

}  // namespace symbols
