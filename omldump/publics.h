#pragma once
// The publics table: the procedures the editor can call by name.
#include "file_format/publics_table.h"
#include "omldump/faults.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace omldump {

inline constexpr std::string_view main_entry_name = file_format::main_entry_name;

struct PublicRecord {
  std::size_t position = 0;  // inside the table
  std::uint16_t address = 0;
  std::uint8_t kind = 0;     // 0 public, 1 main entry, 2 protected
  std::string name;
};

struct PublicsTable {
  std::uint16_t total_size = 0;
  std::uint16_t count = 0;
  std::vector<PublicRecord> records;
};

// Reads the records up to the table's end; what does not fit the table's
// own sizes, the code, Main's entry point or the name order is a fault.
PublicsTable read_publics(std::span<const std::uint8_t> table, std::size_t code_size, std::int32_t main_entry,
                          Faults& faults);

std::string_view public_kind_name(std::uint8_t kind);

}  // namespace omldump
