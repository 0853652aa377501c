#pragma once
// The text compression of help texts, data blocks and description lines. A
// block is a 16-bit string count, the 14 most frequent byte values (most
// frequent first) and a stream of nibbles, two to a byte, the first in the
// low half: per string its length (high nibble first), then codes 0..13 for
// a table byte, 14 and two nibbles for any other byte, or 15, a count r and
// one byte code for r + 2 equal bytes.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace interface {

inline constexpr std::size_t frequent_byte_count = 14;
// A string's length is stored in eight bits.
inline constexpr std::size_t longest_compressed_string = 255;

// Appends one record, a 16-bit length and the bytes, as the collectors of
// lines keep them.
void append_text_record(std::vector<std::uint8_t>& records, std::string_view text);

struct CompressedText {
  std::vector<std::uint8_t> block;  // empty when there were no records
  std::size_t longest = 0;          // length of the longest string
};

// Compresses records laid out back to back. A string longer than 255 bytes
// is compressed as its first 255 bytes; a record cut short by the end of
// the input counts with the bytes that are there.
CompressedText compress_text_records(std::span<const std::uint8_t> records);

}  // namespace interface
