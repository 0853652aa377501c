/*
 * Appends records to a growing publics table and afterward writes its total size and record count
 * into the head words. All 16-bit values go low byte first.
 */
#include "file_format/publics_table.h"

namespace file_format {
namespace {

void put16(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
  bytes[at] = static_cast<std::uint8_t>(value & 0xFF);
  bytes[at + 1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
}

void append16(std::vector<std::uint8_t>& bytes, std::uint32_t value) {
  bytes.push_back(static_cast<std::uint8_t>(value & 0xFF));
  bytes.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

}  // namespace

void append_public_record(std::vector<std::uint8_t>& table, std::string_view name, std::int32_t address,
                          PublicKind kind) {
  std::size_t length = name.size();
  // A name "abc" at address 0x0120 gives the words 0F 00 and 20 01, then the kind, eight zeros, 03
  // and the three letters.
  append16(table, static_cast<std::uint32_t>(length + 12));
  append16(table, static_cast<std::uint32_t>(address));
  table.push_back(static_cast<std::uint8_t>(kind));
  table.insert(table.end(), 8, 0);
  table.push_back(static_cast<std::uint8_t>(length));
  table.insert(table.end(), name.begin(), name.end());
}

void put_publics_head(std::vector<std::uint8_t>& table, int count) {
  // The table must already hold the four head bytes; the size written counts them together with
  // every record.
  put16(table, 0, static_cast<std::uint32_t>(table.size()));
  put16(table, 2, static_cast<std::uint32_t>(count));
}

}  // namespace file_format
