#pragma once
// The text compression of help texts, data blocks and description lines. A
// block is a 16-bit string count, the 14 most frequent byte values (most
// frequent first) and a stream of nibbles, two to a byte, the first in the
// low half: per string its length (high nibble first), then codes 0..13 for
// a table byte, 14 and two nibbles for any other byte, or 15, a count r and
// one byte code for r + 2 equal bytes.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace file_format {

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

struct DecompressedText {
  std::vector<std::string> strings;
  std::size_t block_size = 0;  // bytes of the input that the block occupies
};

// Reads a block back into its strings, as the editor does. Nothing when the
// block is damaged: cut short, or a run longer than what is left of its
// string. Bytes after the block are not looked at.
std::optional<DecompressedText> decompress_text_block(std::span<const std::uint8_t> block);

}  // namespace file_format
