/*
 * Packs a menu header into its 10 bytes, with the three 16-bit fields low byte first.
 */
#include "file_format/menu_records.h"

namespace file_format {
namespace {

void put_word(std::array<std::uint8_t, menu_header_size>& bytes, std::size_t at, std::uint16_t value) {
  // Flags 0x0120 become byte 1 = 0x20 and byte 2 = 0x01.
  bytes[at] = static_cast<std::uint8_t>(value);
  bytes[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

}  // namespace

std::array<std::uint8_t, menu_header_size> header_bytes(const MenuHeader& header) {
  std::array<std::uint8_t, menu_header_size> bytes{};
  bytes[0] = header.mark;
  put_word(bytes, 1, header.flags);
  bytes[3] = header.count;
  bytes[4] = header.width;
  bytes[5] = header.history;
  put_word(bytes, 6, header.x);
  put_word(bytes, 8, header.y);
  return bytes;
}

}  // namespace file_format
