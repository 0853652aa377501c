#pragma once
// The publics table: the entry points that the editor can call by name.
// Two 16-bit head words (total bytes, record count), then one record per
// public or protected procedure in name order: a 16-bit length (the name's
// plus 12), the 16-bit address, the kind, 8 zero bytes, the name's length
// byte and the name.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace file_format {

inline constexpr std::size_t publics_area_size = 8000;
inline constexpr std::size_t publics_head_size = 4;
// A record's bytes besides its name, with room for one more byte.
inline constexpr std::size_t public_record_overhead = 14;
inline constexpr std::string_view main_entry_name = "++main++";

enum class PublicKind : std::uint8_t { public_ = 0, main_entry = 1, protected_ = 2 };

// Names are at most 64 characters, so the length fits its byte.
void append_public_record(std::vector<std::uint8_t>& table, std::string_view name, std::int32_t address,
                          PublicKind kind);

// Fills in the head of a table whose records are appended.
void put_publics_head(std::vector<std::uint8_t>& table, int count);

}  // namespace file_format
