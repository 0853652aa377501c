/*
 * Packs length-prefixed text records into one block of 4-bit codes, and unpacks such a block. The
 * block holds a 16-bit string count, the table of most frequent bytes, and then each string as a
 * length byte and nibble codes. A code is a table index, escape 14 plus the byte in two nibbles,
 * or run code 15 with a repeat count and one byte code. Writer and reader agree to fill the low
 * half of each byte first and to put a value's high nibble before its low one. Decompression
 * returns the strings and how many bytes of the block they took.
 */
#include "file_format/text_compression.h"

#include <algorithm>
#include <array>

namespace file_format {
namespace {

constexpr int escape_code = 14;
constexpr int run_code = 15;
// A run's length goes in one nibble as length minus 2, so 17 is the longest, written as 15.
constexpr std::size_t longest_run = 17;

std::vector<std::string_view> split_records(std::span<const std::uint8_t> records) {
  std::vector<std::string_view> strings;
  std::size_t at = 0;
  // A single trailing byte cannot hold a length and is ignored.
  while (at + 2 <= records.size()) {
    std::size_t length = records[at] | (static_cast<std::size_t>(records[at + 1]) << 8);
    at += 2;
    // A length beyond the end is cut to the bytes left. The string is then kept to at most
    // longest_compressed_string bytes, but reading moves past its whole stored part.
    std::size_t available = std::min(length, records.size() - at);
    std::size_t kept = std::min(available, longest_compressed_string);
    strings.emplace_back(reinterpret_cast<const char*>(records.data() + at), kept);
    at += available;
  }
  return strings;
}

class NibbleWriter {
 public:
  explicit NibbleWriter(std::vector<std::uint8_t>& out) : out_(out) {}
  void put(int nibble) {
    // A nibble on the low half starts a new byte; the next one is ORed into that byte's high half.
    if (low_half_next_) {
      out_.push_back(static_cast<std::uint8_t>(nibble & 0xF));
    } else {
      out_.back() = static_cast<std::uint8_t>(out_.back() | ((nibble & 0xF) << 4));
    }
    low_half_next_ = !low_half_next_;
  }
  void put_byte(int value) {
    // High nibble first: 0x41 on a fresh byte gives 0x14, with 4 in the low half and 1 in the high
    // half.
    put(value >> 4);
    put(value);
  }

 private:
  std::vector<std::uint8_t>& out_;
  bool low_half_next_ = true;
};

// Codes of the table bytes: index + 1, a later index replacing an earlier
// one for a value picked twice; 0 for every byte not in the table.
struct FrequencyTable {
  std::array<std::uint8_t, frequent_byte_count> bytes{};
  std::array<int, 256> code{};
};

FrequencyTable build_frequency_table(const std::vector<std::string_view>& strings) {
  std::array<std::size_t, 256> count{};
  for (std::string_view text : strings)
    for (char c : text) ++count[static_cast<std::uint8_t>(c)];
  FrequencyTable table;
  for (std::size_t index = 0; index < frequent_byte_count; ++index) {
    // The first maximum is the smallest value among equal counts; with all
    // counts 0 it is byte 0.
    std::size_t pick = static_cast<std::size_t>(std::max_element(count.begin(), count.end()) - count.begin());
    table.bytes[index] = static_cast<std::uint8_t>(pick);
    // Zeroing the count keeps the same byte from being picked again while any other count is still
    // above 0.
    count[pick] = 0;
  }
  for (std::size_t index = 0; index < frequent_byte_count; ++index)
    table.code[table.bytes[index]] = static_cast<int>(index) + 1;
  return table;
}

void put_byte_code(NibbleWriter& nibbles, const FrequencyTable& table, std::uint8_t c) {
  if (table.code[c] != 0) {
    // A table byte costs one nibble, its index in the table.
    nibbles.put(table.code[c] - 1);
    return;
  }
  // Any other byte costs three nibbles: the escape code, then the byte's high and low halves.
  nibbles.put(escape_code);
  nibbles.put_byte(c);
}

std::size_t run_length_at(std::string_view text, std::size_t i) {
  std::size_t end = i;
  while (end < text.size() && end - i < longest_run && text[end] == text[i]) ++end;
  return end - i;
}

// Frequent bytes cost one nibble each, so a run pays off from three of
// them; any other byte costs three, so from two.
bool starts_run(std::string_view text, std::size_t i, bool frequent) {
  std::size_t needed = frequent ? 3 : 2;
  // With 'a' frequent, "aaaa" becomes the run code, 2 and a's index: three nibbles instead of
  // four.
  return i + needed <= text.size() && run_length_at(text, i) >= needed;
}

void put_string(NibbleWriter& nibbles, const FrequencyTable& table, std::string_view text) {
  // The length byte holds the whole string's length, which tells the reader where the string ends.
  nibbles.put_byte(static_cast<int>(text.size()));
  std::size_t i = 0;
  while (i < text.size()) {
    auto c = static_cast<std::uint8_t>(text[i]);
    if (starts_run(text, i, table.code[c] != 0)) {
      std::size_t run = run_length_at(text, i);
      nibbles.put(run_code);
      // The run's byte code follows the count and takes one nibble or three.
      nibbles.put(static_cast<int>(run - 2));
      put_byte_code(nibbles, table, c);
      i += run;
    } else {
      put_byte_code(nibbles, table, c);
      ++i;
    }
  }
}

class NibbleReader {
 public:
  // Reading starts on a whole byte, at nibble 2*start, low half first as written.
  NibbleReader(std::span<const std::uint8_t> bytes, std::size_t start) : bytes_(bytes), next_(start * 2) {}
  // Nothing once the bytes are used up.
  std::optional<int> get() {
    if (next_ / 2 >= bytes_.size()) return std::nullopt;
    const std::uint8_t byte = bytes_[next_ / 2];
    const int nibble = next_ % 2 == 0 ? byte & 0xF : byte >> 4;
    ++next_;
    return nibble;
  }
  std::optional<int> get_byte() {
    const std::optional<int> high = get();
    const std::optional<int> low = high ? get() : std::nullopt;
    if (!low) return std::nullopt;
    return *high << 4 | *low;
  }
  // Bytes touched so far: a pending half byte counts whole.
  std::size_t bytes_used() const { return (next_ + 1) / 2; }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t next_;
};

// The byte that a code other than a run stands for.
std::optional<std::uint8_t> byte_of_code(int code, NibbleReader& nibbles, const std::uint8_t* table) {
  // Codes below 14 index the frequent-byte table straight from the block.
  if (code < escape_code) return table[code];
  // Code 15 here, such as a run code right after a run's count, makes the string unreadable.
  if (code != escape_code) return std::nullopt;
  const std::optional<int> escaped = nibbles.get_byte();
  if (!escaped) return std::nullopt;
  return static_cast<std::uint8_t>(*escaped);
}

std::optional<std::string> get_string(NibbleReader& nibbles, const std::uint8_t* table) {
  const std::optional<int> length = nibbles.get_byte();
  if (!length) return std::nullopt;
  const auto wanted = static_cast<std::size_t>(*length);
  std::string text;
  while (text.size() < wanted) {
    std::optional<int> code = nibbles.get();
    std::size_t count = 1;
    if (code == run_code) {
      const std::optional<int> repeat = nibbles.get();
      if (!repeat) return std::nullopt;
      // A repeat nibble of 2 gives a run of 4.
      count = static_cast<std::size_t>(*repeat) + 2;
      code = nibbles.get();
    }
    const std::optional<std::uint8_t> byte = code ? byte_of_code(*code, nibbles, table) : std::nullopt;
    // A missing code, an unreadable code, or a run that would pass the stated length makes the
    // whole block unreadable.
    if (!byte || text.size() + count > wanted) return std::nullopt;
    text.append(count, static_cast<char>(*byte));
  }
  return text;
}

}  // namespace

void append_text_record(std::vector<std::uint8_t>& records, std::string_view text) {
  records.push_back(static_cast<std::uint8_t>(text.size()));
  records.push_back(static_cast<std::uint8_t>(text.size() >> 8));
  records.insert(records.end(), text.begin(), text.end());
}

CompressedText compress_text_records(std::span<const std::uint8_t> records) {
  CompressedText result;
  // With no records, the block is empty and longest is 0.
  if (records.empty()) return result;
  std::vector<std::string_view> strings = split_records(records);
  FrequencyTable table = build_frequency_table(strings);
  std::vector<std::uint8_t>& out = result.block;
  out.reserve(records.size() * 2 + 1024);
  // The string count is kept to 16 bits.
  out.push_back(static_cast<std::uint8_t>(strings.size()));
  out.push_back(static_cast<std::uint8_t>(strings.size() >> 8));
  out.insert(out.end(), table.bytes.begin(), table.bytes.end());
  // The nibbles start on a fresh byte after the table, where the reader begins.
  NibbleWriter nibbles(out);
  for (std::string_view text : strings) {
    put_string(nibbles, table, text);
    // longest is measured after each string is cut, in bytes.
    result.longest = std::max(result.longest, text.size());
  }
  return result;
}

std::optional<DecompressedText> decompress_text_block(std::span<const std::uint8_t> block) {
  constexpr std::size_t head = 2 + frequent_byte_count;
  // A block too short for its count and table cannot be read.
  if (block.size() < head) return std::nullopt;
  const std::size_t count = block[0] | static_cast<std::size_t>(block[1]) << 8;
  const std::uint8_t* table = block.data() + 2;
  NibbleReader nibbles(block, head);
  DecompressedText result;
  for (std::size_t i = 0; i < count; ++i) {
    std::optional<std::string> text = get_string(nibbles, table);
    if (!text) return std::nullopt;
    result.strings.push_back(std::move(*text));
  }
  // A string that ends on a low half still uses up its whole byte, so the size counts that byte.
  result.block_size = nibbles.bytes_used();
  return result;
}

}  // namespace file_format
