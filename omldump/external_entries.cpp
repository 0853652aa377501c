/*
 * Reads an external procedure's entry: a flag byte of 0 or 0x20, then a 32-bit name offset. The
 * name runs from that offset to the first zero in the code, and a flag of 0 marks the procedure
 * pascal.
 */
#include "omldump/external_entries.h"

#include <algorithm>

namespace omldump {
namespace {

constexpr std::uint8_t not_pascal = 0x20;

}  // namespace

std::optional<ExternalEntry> read_external_entry(ByteView code, std::uint32_t position) {
  const std::optional<std::uint8_t> flag = code.byte(position);
  const std::optional<std::uint32_t> name_at = code.long_word(position + std::size_t{1});
  if (!flag || !name_at || (*flag != 0 && *flag != not_pascal) || *name_at >= code.size()) return std::nullopt;
  const std::span<const std::uint8_t> rest = code.slice(*name_at, code.size());
  const auto end = std::find(rest.begin(), rest.end(), 0);
  if (end == rest.end()) return std::nullopt;
  return ExternalEntry{*flag == 0, std::string(rest.begin(), end)};
}

}  // namespace omldump
