#include "file_format/text_compression.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace file_format;

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes records_of(const std::vector<std::string>& texts) {
  Bytes records;
  for (const std::string& text : texts) append_text_record(records, text);
  return records;
}

// Count (16 bits), then the 14-byte table.
Bytes head(std::uint16_t count, const std::string& table) {
  Bytes bytes(2 + frequent_byte_count, 0);
  bytes[0] = static_cast<std::uint8_t>(count);
  bytes[1] = static_cast<std::uint8_t>(count >> 8);
  for (std::size_t i = 0; i < table.size(); ++i) bytes[2 + i] = static_cast<std::uint8_t>(table[i]);
  return bytes;
}

Bytes concat(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

struct CompressionCase {
  const char* what;
  std::vector<std::string> texts;
  Bytes expected;
};

// Nibbles are packed low half first: the pair (x, y) is the byte y * 16 + x.
// A string starts with its length, high nibble first; table bytes are coded
// by their index.
TEST(TextCompression, SmallTexts) {
  const CompressionCase cases[] = {
      // a, b, c once each: table a b c, then byte 0 for every empty pick.
      // Nibbles 0,3 | 0,1,2 -> 0x30 0x10 0x02.
      {"abc", {"abc"}, concat(head(1, "abc"), {0x30, 0x10, 0x02})},
      // Equal counts: the smaller byte value comes first. Nibbles 0,2 | 1,0.
      {"tie", {"ba"}, concat(head(1, "ab"), {0x20, 0x01})},
      // The more frequent byte first. Nibbles 0,3 | 1,0,0 and a 0 half.
      {"frequency", {"abb"}, concat(head(1, "ba"), {0x30, 0x01, 0x00})},
      // Four frequent a: a run (15, 4 - 2, code 0). Nibbles 0,4 | 15,2,0.
      {"run of four", {"aaaa"}, concat(head(1, "a"), {0x40, 0x2F, 0x00})},
      // Two frequent a are coded singly. Nibbles 0,2 | 0,0.
      {"two frequent", {"aa"}, concat(head(1, "a"), {0x20, 0x00})},
      // 20 a: a run of 17 (15, 15, 0) and a run of 3 (15, 1, 0).
      // Nibbles 1,4 | 15,15,0 | 15,1,0.
      {"run of twenty", {std::string(20, 'a')}, concat(head(1, "a"), {0x41, 0xFF, 0xF0, 0x01})},
      // 19 a: a run of 17 and two single codes. Nibbles 1,3 | 15,15,0 | 0,0.
      {"run of nineteen", {std::string(19, 'a')}, concat(head(1, "a"), {0x31, 0xFF, 0x00, 0x00})},
      // The second string begins in the high half of a byte.
      // Nibbles 0,1 | 0 || 0,1 | 1.
      {"two strings", {"a", "b"}, concat(head(2, "ab"), {0x10, 0x00, 0x11})},
      // Byte 0 is picked first (tie with a, smaller) and again for every
      // empty slot; its code is the last index, 13. Nibbles 0,2 | 13,1.
      {"byte zero", {std::string("\0a", 2)}, concat(head(1, std::string("\0a", 2)), {0x20, 0x1D})},
      // One empty string: the length 0,0 only.
      {"empty string", {""}, concat(head(1, ""), {0x00})},
  };
  for (const CompressionCase& c : cases) {
    Bytes records = records_of(c.texts);
    EXPECT_EQ(compress_text_records(records).block, c.expected) << c.what;
  }
}

// a..n twice each fill the table (ties go to the smaller values), so z,
// also twice, is not frequent: two z are already a run, coded as 15, 0,
// then the escape 14 and the byte 0x7A as 7, 10.
TEST(TextCompression, InfrequentPairIsARun) {
  std::string text = "abcdefghijklmnabcdefghijklmnzz";  // length 30 = 0x1E
  Bytes stream = {0xE1};                                // length nibbles 1, 14
  for (int round = 0; round < 2; ++round)               // codes 0..13 in pairs
    for (std::uint8_t pair : {0x10, 0x32, 0x54, 0x76, 0x98, 0xBA, 0xDC}) stream.push_back(pair);
  Bytes tail = {0x0F, 0x7E, 0x0A};  // 15,0 | 14,7 | 10 and a 0 half
  stream.insert(stream.end(), tail.begin(), tail.end());
  Bytes records = records_of({text});
  EXPECT_EQ(compress_text_records(records).block, concat(head(1, "abcdefghijklmn"), stream));
}

TEST(TextCompression, NoRecordsGiveNothing) {
  CompressedText result = compress_text_records({});
  EXPECT_TRUE(result.block.empty());
  EXPECT_EQ(result.longest, 0u);
}

TEST(TextCompression, LongestStringAndTheLengthLimit) {
  Bytes records = records_of({"abc", "hello"});
  EXPECT_EQ(compress_text_records(records).longest, 5u);

  // 300 x: only 255 are kept, so the length fits its two nibbles (15, 15);
  // 255 = 15 runs of 17, three nibbles each.
  records = records_of({std::string(300, 'x')});
  CompressedText result = compress_text_records(records);
  EXPECT_EQ(result.longest, 255u);
  ASSERT_EQ(result.block.size(), 2 + 14 + (2 + 15 * 3 + 1) / 2);
  EXPECT_EQ(result.block[16], 0xFF);
}

// The reader gives back every string that the compressor took in: runs of
// frequent and infrequent bytes, escapes, empty strings, a string that ends
// in the low half of a byte, and the longest length.
TEST(TextDecompression, GivesBackWhatWasCompressed) {
  const std::vector<std::vector<std::string>> lists = {
      {"a"},
      {"", "abc", ""},
      {"hello, world", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", "zz", "\x01\x02\xff"},
      {std::string(255, 'q'), "abcdefghijklmnopqrstuvwxyz0123456789"},
  };
  for (const std::vector<std::string>& texts : lists) {
    const Bytes block = compress_text_records(records_of(texts)).block;
    const std::optional<DecompressedText> read = decompress_text_block(concat(block, {0xAA, 0xBB}));
    ASSERT_TRUE(read.has_value()) << texts[0];
    EXPECT_EQ(read->strings, texts);
    EXPECT_EQ(read->block_size, block.size()) << texts[0];
  }
}

// One string "xyy" with table x y: length 0, 3; code 0 (x); a run of 0 + 2
// times code 1 (y). Nibbles 0 3 0 15 0 1 pack as 0x30, 0xF0, 0x10.
TEST(TextDecompression, ReadsAHandWrittenBlock) {
  const Bytes block = concat(head(1, "xy"), {0x30, 0xF0, 0x10});
  const std::optional<DecompressedText> read = decompress_text_block(block);
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->strings, std::vector<std::string>{"xyy"});
  EXPECT_EQ(read->block_size, 19u);
}

TEST(TextDecompression, RefusesADamagedBlock) {
  const Bytes cases[] = {
      {},                                     // no head
      Bytes(15, 0),                           // cut inside the head
      concat(head(1, "xy"), {0x30, 0xF0}),    // cut inside the run
      concat(head(1, "xy"), {0x20, 0xF0, 0x10}),  // a run of 2 where 1 byte is left (length 2)
      concat(head(1, "xy"), {0x10, 0xFF}),    // a run whose byte is coded as another run
      concat(head(2, "xy"), {0x10, 0x00}),    // a second string that is missing
  };
  int index = 0;
  for (const Bytes& block : cases) EXPECT_FALSE(decompress_text_block(block).has_value()) << index++;
}

}  // namespace
